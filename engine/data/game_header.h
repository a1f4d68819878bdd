#pragma once
// Values taken from the game header (GEN8) that the rest of the engine reads.

#include <cstdint>
#include <string>

struct GameHeaderValues {
    const uint8_t* header = nullptr;  // the GEN8 chunk data
    uint32_t headerLength = 0;
    int version = 0;
    bool layerMode = false;    // major version 2 or more
    bool newBytecode = false;  // version 15 or more
    int generation = 800;      // 700 for GEN7 and GENL
    uint8_t debuggerOff = 0;
    int32_t gameId = 0;
    uint8_t identifier[16] = {};
    std::string configName;
    std::string projectName;
    std::string displayName;
    std::string fileName;
    int32_t windowWidth = 0, windowHeight = 0;
    int32_t initialWidth = 0, initialHeight = 0;
    uint32_t infoFlags = 0;
    bool externalCallsOff = false;
    bool scriptObjectMode = false;
    uint64_t featureMask = ~uint64_t(0);
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    float gameSpeed = 0;
};

GameHeaderValues& GameHeader();
void GameHeader_Clear();
