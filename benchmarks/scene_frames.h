#pragma once
// The frames a scene benchmark runs: its own count, or BENCH_FRAMES when that is set, so that
// count_instructions.sh can run a scene at two counts and take the difference. Beside the mean the
// benchmark reports, a scene reports its median and its worst frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

inline int64_t scene_frames(int64_t count) {
    const char* text = std::getenv("BENCH_FRAMES");
    if (text == nullptr) return count;
    const long long frames = std::atoll(text);
    return frames > 0 ? int64_t(frames) : count;
}

// The time of each frame of a scene's timed loop, kept in room made before it.
class FrameTimes {
public:
    explicit FrameTimes(const benchmark::State& state) { ms_.reserve(size_t(state.max_iterations)); }
    template <class Frame>
    void time(Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The median and the worst frame, in ms, as the scene's counters.
    void report(benchmark::State& state) {
        if (ms_.empty()) return;
        std::sort(ms_.begin(), ms_.end());
        state.counters["median_frame_ms"] = ms_[(ms_.size() - 1) / 2];
        state.counters["worst_frame_ms"] = ms_.back();
    }

private:
    std::vector<double> ms_;
};
