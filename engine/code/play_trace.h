#pragma once
// The engine's single points for instance creation and destruction, room starts, sound starts and
// error reports report to the play trace ("-tracefile") through these; with no trace each costs
// one test. The play harness sets the writers when it opens the trace.

#include <cstdint>

#include "engine/code/play_trace_writers.h"

void play_trace_instance_created(const CInstance* instance);
void play_trace_instance_destroyed(const CInstance* instance);
void play_trace_room_started(int32_t room);
void play_trace_sound_started(int32_t sound, bool legacy);
void play_trace_error(const char* message);

// The trace opened with its writers, and closed.
void play_trace_start(const PlayTraceWriters& writers);
void play_trace_stop();
bool play_trace_on();
