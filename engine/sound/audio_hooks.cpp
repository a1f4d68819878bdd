#include "engine/sound/audio_hooks.h"

#include <array>

#include "engine/buffer/buffer_async_result.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/io/async_request.h"
#include "engine/support/ds_tables.h"

namespace {
AudioStepRateSource g_stepRate = nullptr;
AudioAsyncPoster g_poster = nullptr;
AudioAsyncBufferPoster g_bufferPoster = nullptr;

constexpr int kMaxFields = 8;

// The result map of an asynchronous audio event; -1 when the fields do not fit.
int32_t result_map(const AudioAsyncField* fields, int count) {
    if (count < 0 || count > kMaxFields) return -1;
    std::array<DsPair, kMaxFields> pairs;
    for (int i = 0; i < count; ++i) pairs[size_t(i)] = {fields[i].key, fields[i].number, fields[i].text};
    return ds_map_from_pairs(pairs.data(), count);
}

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
    if (g_poster) {
        g_poster(subtype, fields, count);
        return;
    }
    const int32_t map = result_map(fields, count);
    if (map >= 0) post_async_result(map, subtype);
}

void Audio_SetAsyncBufferPoster(AudioAsyncBufferPoster poster) {
    g_bufferPoster = poster;
}

void Audio_PostAsyncWithBuffer(int subtype, const AudioAsyncField* fields, int count, int buffer) {
    if (g_bufferPoster) {
        g_bufferPoster(subtype, fields, count, buffer);
        return;
    }
    const int32_t map = result_map(fields, count);
    if (map >= 0)
        post_async_result_with_buffer(map, buffer, subtype);
    else
        buffer_free(buffer);
}
