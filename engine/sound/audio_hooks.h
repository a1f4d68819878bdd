#pragma once
// What the audio system needs from other areas: the step rate that turns fade times into frames
// (installed by the run), and the asynchronous-result road (audio groups, recording, play queues),
// which posts onto the asynchronous request list unless a poster is set in its place.

#include "engine/sound/audio_hooks_types.h"

// Null restores the default: 30 steps per second.
void Audio_SetStepRateSource(AudioStepRateSource source);
int Audio_StepRate();
// Fade time in milliseconds to frames at the current step rate: at least 1.
int Audio_MillisecondsToFrames(int milliseconds);

// Without a poster the result map goes onto the asynchronous request list.
void Audio_SetAsyncPoster(AudioAsyncPoster poster);
void Audio_PostAsync(int subtype, const AudioAsyncField* fields, int count);

// Without a poster the result goes onto the list, and the buffer is freed after its event.
void Audio_SetAsyncBufferPoster(AudioAsyncBufferPoster poster);
void Audio_PostAsyncWithBuffer(int subtype, const AudioAsyncField* fields, int count, int buffer);
