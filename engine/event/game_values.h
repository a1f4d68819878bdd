#pragma once
// The engine's game values behind built-in variables: score, lives and health with their display
// flags and captions, the cursor sprite and the view being drawn. (The transition kind is with
// the run state.)

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/event/game_values_types.h"

// The running game's values.
GameValues& game_values();

// Lives and health to a new value; crossing from above 0 to 0 or less sends the no-more-lives
// (other 6) or no-more-health (other 9) event to every instance.
void game_set_lives(int32_t lives);
void game_set_health(double health);

// The caption takes a new reference to the text (null: no text) and drops the previous one.
void game_caption_hold(SharedText** caption, SharedText* text);
// The caption's text, "" without one.
const char* game_caption_text(const SharedText* caption);

// Early start-up: captions (score and lives without text, health "Health: "), score 0, health 100
// and the other values at their start values.
void Startup_ResetGameGlobals();
// Game start: score 0, lives -1, cursor sprite -1, the caption-set flag cleared, transition kind 0.
void game_values_start_game();
