#pragma once
// The sound and audio chunks' records, as the sound record holds them.

#include <cstdint>
#include <string>

struct SoundRecord {
    bool present = false;
    std::string name;
    int32_t kind = 0;
    std::string type;
    std::string file;
    uint32_t effects = 0;
    float volume = 1, pitch = 1;
    int32_t group = 0;
    int32_t audio_index = -1;
};

struct AudioData {
    const uint8_t* data = nullptr;  // into the game data
    uint32_t size = 0;
};
