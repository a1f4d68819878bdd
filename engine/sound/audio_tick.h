#pragma once
// The audio work of one pass of the main loop, and the audio debug switches.

struct CAudioVoice;

void SoundTick();
void Audio_Tick();
// Unqueues the buffers the voice's source has finished and reports them for a play queue.
void Audio_DrainQueue(CAudioVoice* voice, int queueId, bool shutdown);

constexpr unsigned kAudioDebugSources = 16;
constexpr unsigned kAudioDebugStreams = 32;
void audio_debug_direct(bool on);
void audio_sync_group_debug_direct(int group);
