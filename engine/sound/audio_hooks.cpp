/*
 * Routes the step rate and asynchronous results between the audio system and the rest of the
 * engine, through function pointers kept in g_sound.hooks. An installed poster gets a result as
 * raw fields; without one the fields become a ds_map on the request list. Plain results and
 * results with a buffer have separate posters, so setting one leaves the other as it was.
 */
#include "engine/sound/audio_hooks.h"

#include <array>

#include "engine/buffer/buffer_async_result.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/io/async_request.h"
#include "engine/sound/sound_state.h"
#include "engine/support/ds_tables.h"

namespace {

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
    g_sound.hooks.step_rate = source;
}

int Audio_StepRate() {
    return g_sound.hooks.step_rate ? g_sound.hooks.step_rate() : 30;
}

// Divides in whole numbers twice: at 30 steps a frame is 1000 / 30 = 33 ms, so 500 ms gives 15
// frames. Rates above 1000 are held to 1 ms frames, which keeps the divisor from being 0.
int Audio_MillisecondsToFrames(int milliseconds) {
    int rate = Audio_StepRate();
    int frameLength = rate > 0 ? 1000 / rate : 1000;
    if (frameLength < 1) frameLength = 1;
    int frames = milliseconds / frameLength;
    return frames < 1 ? 1 : frames;
}

void Audio_SetAsyncPoster(AudioAsyncPoster poster) {
    g_sound.hooks.poster = poster;
}

void Audio_PostAsync(int subtype, const AudioAsyncField* fields, int count) {
    if (g_sound.hooks.poster) {
        g_sound.hooks.poster(subtype, fields, count);
        return;
    }
    const int32_t map = result_map(fields, count);
    if (map >= 0) post_async_result(map, subtype);
}

void Audio_SetAsyncBufferPoster(AudioAsyncBufferPoster poster) {
    g_sound.hooks.buffer_poster = poster;
}

void Audio_PostAsyncWithBuffer(int subtype, const AudioAsyncField* fields, int count, int buffer) {
    if (g_sound.hooks.buffer_poster) {
        g_sound.hooks.buffer_poster(subtype, fields, count, buffer);
        return;
    }
    // The buffer belongs to this call by now, so it is freed here when no map could be made to
    // carry it.
    const int32_t map = result_map(fields, count);
    if (map >= 0)
        post_async_result_with_buffer(map, buffer, subtype);
    else
        buffer_free(buffer);
}
