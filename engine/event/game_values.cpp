/*
 * Keeps the game values in the event area's record, with captions that share counted texts. The
 * setters of lives and health also send events.
 */
#include "engine/event/game_values.h"

#include "engine/event/event_dispatch.h"

void game_caption_hold(SharedText** caption, SharedText* text) {
    if (text != nullptr) ++text->ref_count;  // first: the text may be the caption's own
    text_release(*caption);
    *caption = text;
}

const char* game_caption_text(const SharedText* caption) {
    return caption != nullptr && caption->text != nullptr ? caption->text : "";
}

void Startup_ResetGameGlobals() {
    // The captions are replaced through game_caption_hold(), so this may run again without losing
    // references.
    GameValues& g = game_values();
    game_caption_hold(&g.caption_score, nullptr);
    game_caption_hold(&g.caption_lives, nullptr);
    const ScriptValue health("Health: ");
    game_caption_hold(&g.caption_health, health.text);
    g.score = 0;
    g.lives = -1;
    g.health = 100.0;
    g.show_score = g.show_lives = g.show_health = false;
    g.caption_set = false;
    g.cursor_sprite = -1;
    transition_kind_set(0);
}

// Health, the show flags and the captions keep their values.
void game_values_start_game() {
    GameValues& g = game_values();
    g.score = 0;
    g.lives = -1;
    g.cursor_sprite = -1;
    g.caption_set = false;
    transition_kind_set(0);
}

void game_set_lives(int32_t lives) {
    // Stored before the event, so handlers read the new value. 3 to 0 sends it; 0 to -1, or the
    // starting -1 to 0, does not.
    const int32_t old = game_values().lives;
    game_values().lives = lives;
    if (old > 0 && lives <= 0) perform_event_all(EV_OTHER, 6);
}

void game_set_health(double health) {
    const double old = game_values().health;
    game_values().health = health;
    if (old > 0 && health <= 0) perform_event_all(EV_OTHER, 9);
}
