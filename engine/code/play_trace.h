#pragma once
// The engine's single points for instance creation and destruction, room starts, sound starts and
// error reports report to the play trace ("-tracefile") through these; with no trace each costs
// one test. The play harness sets the writers when it opens the trace.

#include <cstdint>

class CInstance;

// Set while a trace file is open.
extern bool g_playTraceOn;

// The trace's writers, one a line kind.
struct PlayTraceWriters {
    void (*instance_created)(const CInstance* instance);
    void (*instance_destroyed)(const CInstance* instance);
    void (*room_started)(int32_t room);
    // A sound asset of the audio system, or of the legacy sound system.
    void (*sound_started)(int32_t sound, bool legacy);
    // The first line of an error's message.
    void (*error)(const char* message);
};
extern PlayTraceWriters g_playTraceWriters;

inline void play_trace_instance_created(const CInstance* instance) {
    if (g_playTraceOn) g_playTraceWriters.instance_created(instance);
}
inline void play_trace_instance_destroyed(const CInstance* instance) {
    if (g_playTraceOn) g_playTraceWriters.instance_destroyed(instance);
}
inline void play_trace_room_started(int32_t room) {
    if (g_playTraceOn) g_playTraceWriters.room_started(room);
}
inline void play_trace_sound_started(int32_t sound, bool legacy) {
    if (g_playTraceOn) g_playTraceWriters.sound_started(sound, legacy);
}
inline void play_trace_error(const char* message) {
    if (g_playTraceOn) g_playTraceWriters.error(message);
}
