/*
 * Turns each frame's work and present times into the rates kept in g_graphics. With 10000 and 6667
 * microseconds, last is 59 because it counts both, while fps_real is 100 because it counts work
 * alone.
 */
#include "engine/graphics/frame_rate.h"

#include <cstring>

#include "engine/graphics/graphics_state.h"

void frame_rate_record(int64_t frame_us, int64_t present_us) {
    FrameRateStats& s = g_graphics.frame_rate;
    const int64_t total = frame_us + present_us;
    // A zero-length frame would divide by zero: it counts as one microsecond.
    s.last = int32_t(1000000 / (total > 0 ? total : 1));
    g_graphics.fps_real = float(1000000.0 / double(frame_us > 0 ? frame_us : 1));
    // Start-up frames are kept out of the extremes and the average.
    if (s.frames > 100) {
        if (s.last < s.minimum) s.minimum = s.last;
        if (s.last > s.maximum) s.maximum = s.last;
        // A running average in which the newest frame weighs half: 60 followed by 30 gives 45.
        s.average = int32_t((int64_t(s.last) + s.average) / 2);
    }
    ++s.frames;
}

void frame_rate_clear_statistics() {
    std::memset(g_graphics.frame_rate.statistics, 0, sizeof g_graphics.frame_rate.statistics);
}

const FrameRateStats& frame_rate_stats() {
    return g_graphics.frame_rate;
}

void frame_rate_stats_set(const FrameRateStats& stats) {
    g_graphics.frame_rate = stats;
}

float frame_rate_real() {
    return g_graphics.fps_real;
}
