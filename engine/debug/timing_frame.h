#pragma once
// One frame of the overlay's timing bar: the markers opened and closed during the frame.

#include <cstdint>

constexpr int kTimingMarkerMax = 1024;
constexpr int kTimingStackMax = 20;

struct TimingMarker {
    int64_t start, end;
    uint32_t colour;  // engine colour 0xAABBGGRR
    const char* name;
};

struct TimingFrame {
    TimingMarker markers[kTimingMarkerMax];
    int count;
    int stack[kTimingStackMax];
    int depth;
    bool begun;
    int64_t frame_start;
    float scale;  // microseconds per full window width
};
