#pragma once
// The frame-rate statistics the overlay keeps and reports, with `fps_real`: the rate the latest
// frame's work time would allow.

#include <cstdint>

#include "engine/graphics/device_types.h"

// Takes one frame's work and present times (microseconds) into the statistics and `fps_real`.
void frame_rate_record(int64_t frame_us, int64_t present_us);
// Clears the per-frame statistics counters.
void frame_rate_clear_statistics();
const FrameRateStats& frame_rate_stats();
void frame_rate_stats_set(const FrameRateStats& stats);
float frame_rate_real();
