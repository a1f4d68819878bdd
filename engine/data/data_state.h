#pragma once
// The data area's mutable state in one record: the values read from the game header and the
// game options.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/game_header.h"

// Game options of the OPTN chunk.
struct GameOptionSettings {
    bool fullScreen = false;
    bool newAudio = false;
    bool showCursor = true;
    int32_t scale = 100;
    uint32_t windowColour = 0xFFFFFF;
    bool displayMode = false;
    int32_t colourDepth = 0, resolution = 0, frequency = 0;
    bool altEnter = true;
    bool freezeWhenInactive = false;
    bool abortOnError = false;
    bool variableErrors = false;
    bool spatialCollisions = false;
    bool oldBoundingBoxes = false;
    uint32_t drawColour = 0xFFFFFFFF;
    int32_t versionMajor = 0, versionMinor = 0;
    // Every pair but the runner's own, in chunk order: the game's named constants.
    std::vector<std::pair<std::string, std::string>> constants;
};

struct DataState {
    GameHeaderValues header;
    GameOptionSettings options;
};
extern DataState g_data;

void data_state_reset();
