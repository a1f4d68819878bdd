#pragma once
// What the audio system needs from areas that are not wired to it yet: the step rate that turns
// fade times into frames, and the asynchronous-result road (audio groups, recording, play queues).

// One key of an asynchronous result map: a text when text is not null, else the number.
struct AudioAsyncField {
    const char* key;
    double number;
    const char* text;
};

using AudioStepRateSource = int (*)();
using AudioAsyncPoster = void (*)(int subtype, const AudioAsyncField* fields, int count);

// Null restores the default: 30 steps per second.
void Audio_SetStepRateSource(AudioStepRateSource source);
int Audio_StepRate();
// Fade time in milliseconds to frames at the current step rate: at least 1.
int Audio_MillisecondsToFrames(int milliseconds);

// Without a poster the results are dropped.
void Audio_SetAsyncPoster(AudioAsyncPoster poster);
void Audio_PostAsync(int subtype, const AudioAsyncField* fields, int count);
