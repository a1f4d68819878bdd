#pragma once
// The engine's game values behind built-in variables, as the event area's record holds them.

#include <cstdint>

struct SharedText;

struct GameValues {
    int32_t score = 0;
    int32_t lives = -1;
    double health = 100.0;
    bool show_score = false, show_lives = false, show_health = false;
    // Set once the game sets show_score (kept in game saves).
    bool caption_set = false;
    // Shared caption texts, each holding one reference; null when a caption has no text.
    SharedText* caption_score = nullptr;
    SharedText* caption_lives = nullptr;
    SharedText* caption_health = nullptr;
    int32_t cursor_sprite = -1;
};
