#pragma once
// Game options of the OPTN chunk.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// The one options record of the running game.
extern GameOptionSettings g_gameOptions;

inline GameOptionSettings& GameOptions_Get() {
    return g_gameOptions;
}
