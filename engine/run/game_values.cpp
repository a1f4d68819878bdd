/*
 * Resets the game-wide values at two depths, both writing to one shared record and to the
 * transition kind kept outside it.
 */
#include "engine/run/game_values.h"

#include "engine/run/run_state.h"

GameValues g_gameValues;

void Startup_ResetGameGlobals() {
    GameValues& g = g_gameValues;
    value_set_undefined(&g.caption_score);
    value_set_undefined(&g.caption_lives);
    text_set(&g.caption_health, "Health: ");
    g.score = 0;
    g.lives = -1;
    g.health = 100.0;
    g.show_score = g.show_lives = g.show_health = false;
    g.caption_set = false;
    g.cursor_sprite = -1;
    g.view_current = 0;
    g_transitionKind = 0;
}

// Health, the show flags, the caption texts and the current view keep the values they had.
void game_values_start_game() {
    GameValues& g = g_gameValues;
    g.score = 0;
    g.lives = -1;
    g.cursor_sprite = -1;
    g.caption_set = false;
    g_transitionKind = 0;
}
