#pragma once
// The engine's single points for instance creation and destruction, room starts, sound starts and
// error reports report to the play trace ("-tracefile") through these; with no trace each costs
// one test. The play harness sets the writers when it opens the trace.

#include <cstdint>

#include "engine/code/code_state.h"

inline void play_trace_instance_created(const CInstance* instance) {
    if (g_code.play_trace.on) g_code.play_trace.writers.instance_created(instance);
}
inline void play_trace_instance_destroyed(const CInstance* instance) {
    if (g_code.play_trace.on) g_code.play_trace.writers.instance_destroyed(instance);
}
inline void play_trace_room_started(int32_t room) {
    if (g_code.play_trace.on) g_code.play_trace.writers.room_started(room);
}
inline void play_trace_sound_started(int32_t sound, bool legacy) {
    if (g_code.play_trace.on) g_code.play_trace.writers.sound_started(sound, legacy);
}
inline void play_trace_error(const char* message) {
    if (g_code.play_trace.on) g_code.play_trace.writers.error(message);
}
