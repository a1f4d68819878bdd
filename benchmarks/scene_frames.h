#pragma once
// The frames a scene benchmark runs: its own count, or BENCH_FRAMES when that is set, so that
// count_instructions.sh can run a scene at two counts and take the difference.

#include <cstdint>
#include <cstdlib>

inline int64_t scene_frames(int64_t count) {
    const char* text = std::getenv("BENCH_FRAMES");
    if (text == nullptr) return count;
    const long long frames = std::atoll(text);
    return frames > 0 ? int64_t(frames) : count;
}
