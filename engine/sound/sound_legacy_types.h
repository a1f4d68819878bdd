#pragma once
// The legacy sound system's slots, as the sound record holds them.

#include <cstdint>

struct SoundHardwareSample;

struct SoundSlot {
    bool in_use = false;
    // 1: the music player; other values: a sample.
    int32_t kind = 0;
    SoundHardwareSample* sample = nullptr;
};
