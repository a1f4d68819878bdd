#pragma once

#include <cstdint>

class CInstance;

// The play trace's writers, one a line kind.
struct PlayTraceWriters {
    void (*instance_created)(const CInstance* instance);
    void (*instance_destroyed)(const CInstance* instance);
    void (*room_started)(int32_t room);
    // A sound asset of the audio system, or of the legacy sound system.
    void (*sound_started)(int32_t sound, bool legacy);
    // The first line of an error's message.
    void (*error)(const char* message);
};
