#pragma once
// The engine's single points for instance creation and destruction, room starts, sound starts and
// error reports report to the play trace ("-tracefile") through these; with no trace each costs
// one test.

#include <cstdint>

class CInstance;

// Set while a trace file is open.
extern bool g_playTraceOn;

void PlayTrace_InstanceCreated(const CInstance* instance);
void PlayTrace_InstanceDestroyed(const CInstance* instance);
void PlayTrace_RoomStarted(int32_t room);
// A sound asset of the audio system, or of the legacy sound system.
void PlayTrace_SoundStarted(int32_t sound, bool legacy);
// The first line of an error's message.
void PlayTrace_Error(const char* message);

inline void play_trace_instance_created(const CInstance* instance) {
    if (g_playTraceOn) PlayTrace_InstanceCreated(instance);
}
inline void play_trace_instance_destroyed(const CInstance* instance) {
    if (g_playTraceOn) PlayTrace_InstanceDestroyed(instance);
}
inline void play_trace_room_started(int32_t room) {
    if (g_playTraceOn) PlayTrace_RoomStarted(room);
}
inline void play_trace_sound_started(int32_t sound, bool legacy) {
    if (g_playTraceOn) PlayTrace_SoundStarted(sound, legacy);
}
inline void play_trace_error(const char* message) {
    if (g_playTraceOn) PlayTrace_Error(message);
}
