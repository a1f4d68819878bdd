#include "engine/sound/audio_hooks.h"

namespace {
AudioStepRateSource g_stepRate = nullptr;
AudioAsyncPoster g_poster = nullptr;
}  // namespace

void Audio_SetStepRateSource(AudioStepRateSource source) {
    g_stepRate = source;
}

int Audio_StepRate() {
    return g_stepRate ? g_stepRate() : 30;
}

int Audio_MillisecondsToFrames(int milliseconds) {
    int rate = Audio_StepRate();
    int frameLength = rate > 0 ? 1000 / rate : 1000;
    if (frameLength < 1) frameLength = 1;
    int frames = milliseconds / frameLength;
    return frames < 1 ? 1 : frames;
}

void Audio_SetAsyncPoster(AudioAsyncPoster poster) {
    g_poster = poster;
}

void Audio_PostAsync(int subtype, const AudioAsyncField* fields, int count) {
    if (g_poster) g_poster(subtype, fields, count);
}
