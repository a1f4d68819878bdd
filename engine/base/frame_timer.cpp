#include "engine/base/frame_timer.h"

#include "engine/base/steady_clock.h"

namespace {

int64_t (*g_now)() = steady_microseconds;

struct FrameTimer {
    int64_t accumulated = 0;
    int64_t last_time = 0;
    bool paused = false;
    double target_rate = 0;
    int64_t last_delta = 0;
};
FrameTimer g_timer;

}  // namespace

void Timer_SetClock(int64_t (*now_us)()) {
    g_now = now_us;
}

void Timer_Reset() {
    g_timer.accumulated = 0;
    g_timer.paused = false;
    g_timer.last_delta = 0;
    g_timer.last_time = g_timer.target_rate > 0 ? g_now() : 0;
}

void Timer_Tick() {
    const int64_t now =
        g_timer.target_rate > 0 ? g_timer.last_time + int64_t(1000000.0 / g_timer.target_rate) : g_now();
    g_timer.last_delta = now - g_timer.last_time;
    if (!g_timer.paused) g_timer.accumulated += g_timer.last_delta;
    g_timer.last_time = now;
}

void Timer_SetFps(double fps) {
    g_timer.target_rate = fps;
    Timer_Reset();
}

double Timer_GetFps() {
    if (g_timer.target_rate > 0) return g_timer.target_rate;
    if (g_timer.last_delta > 0) return 1000000.0 / double(g_timer.last_delta);
    return 30;
}

double Timer_TargetFps() {
    return g_timer.target_rate;
}

void Timer_SetPaused(bool paused) {
    g_timer.paused = paused;
}

int64_t Timer_Accumulated() {
    return g_timer.accumulated;
}

int64_t Timer_LastDelta() {
    return g_timer.last_delta;
}
