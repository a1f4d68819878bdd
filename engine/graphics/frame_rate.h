#pragma once
// The frame-rate statistics the overlay keeps and reports, with `fps_real`: the rate the latest
// frame's work time would allow.

#include <cstdint>

struct FrameRateStats {
    int64_t frames;
    int32_t minimum, maximum, average;
    int32_t last;  // the integral rate of the latest frame
    int32_t statistics[11];
};
extern float fps_real;
