#pragma once
// Values taken from the game header (GEN8) that the rest of the engine reads.

#include <cstdint>
#include <string>

struct GameHeaderValues {
    const uint8_t* header = nullptr;  // the GEN8 chunk data
    uint32_t header_length = 0;
    int version = 0;
    bool layer_mode = false;    // major version 2 or more
    bool new_bytecode = false;  // version 15 or more
    int generation = 800;       // 700 for GEN7 and GENL
    uint8_t debugger_off = 0;
    int32_t game_id = 0;
    uint8_t identifier[16] = {};
    std::string config_name;
    std::string project_name;
    std::string display_name;
    std::string file_name;
    int32_t window_width = 0, window_height = 0;
    int32_t initial_width = 0, initial_height = 0;
    uint32_t info_flags = 0;
    bool external_calls_off = false;
    bool script_object_mode = false;
    uint64_t feature_mask = ~uint64_t(0);
    int32_t last_instance_id = 0;
    int32_t last_tile_id = 0;
    float game_speed = 0;
};

GameHeaderValues& GameHeader();
void GameHeader_Clear();
