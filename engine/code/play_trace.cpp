/*
 * Forwards engine events to the stored writer functions while the trace is on. The event functions
 * test that switch but not the pointers, so every writer must be set when the trace starts.
 */
#include "engine/code/play_trace.h"

#include "engine/code/code_state.h"

void play_trace_instance_created(const CInstance* instance) {
    if (g_code.play_trace.on) g_code.play_trace.writers.instance_created(instance);
}
void play_trace_instance_destroyed(const CInstance* instance) {
    if (g_code.play_trace.on) g_code.play_trace.writers.instance_destroyed(instance);
}
void play_trace_room_started(int32_t room) {
    if (g_code.play_trace.on) g_code.play_trace.writers.room_started(room);
}
void play_trace_sound_started(int32_t sound, bool legacy) {
    if (g_code.play_trace.on) g_code.play_trace.writers.sound_started(sound, legacy);
}
void play_trace_error(const char* message) {
    if (g_code.play_trace.on) g_code.play_trace.writers.error(message);
}

void play_trace_start(const PlayTraceWriters& writers) {
    // Stored before the switch goes on, so no event meets unset writers.
    g_code.play_trace.writers = writers;
    g_code.play_trace.on = true;
}

void play_trace_stop() {
    g_code.play_trace.on = false;
}

bool play_trace_on() {
    return g_code.play_trace.on;
}
