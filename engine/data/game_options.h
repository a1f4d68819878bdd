#pragma once
// Game options of the OPTN chunk.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct GameOptionSettings {
    bool full_screen = false;
    bool new_audio = false;
    bool show_cursor = true;
    int32_t scale = 100;
    uint32_t window_colour = 0xFFFFFF;
    bool display_mode = false;
    int32_t colour_depth = 0, resolution = 0, frequency = 0;
    bool alt_enter = true;
    bool freeze_when_inactive = false;
    bool abort_on_error = false;
    bool variable_errors = false;
    bool old_bounding_boxes = false;
    uint32_t draw_colour = 0xFFFFFFFF;
    int32_t version_major = 0, version_minor = 0;
    // Every pair but the runner's own, in chunk order: the game's named constants.
    std::vector<std::pair<std::string, std::string>> constants;
};

// The one options record of the running game.
GameOptionSettings& GameOptions_Get();
