#pragma once

#include <cstddef>
#include <cstdint>

struct GameDescriptor;
class IniFile;

// Orientations of "options.ini" (kept for os_lock_orientation).
struct OrientationSettings {
    bool landscape = true, landscape_flipped = true, portrait = true, portrait_flipped = true;
};

// The debug side file's chunks.
struct DebugSideFile {
    const uint8_t* dbgi = nullptr;
    const uint8_t* scpt = nullptr;
    const uint8_t* inst = nullptr;
    uint32_t inst_count = 0;
};
