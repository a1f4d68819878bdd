#include "engine/base/frame_timer.h"

#include "engine/base/base_state.h"

void Timer_SetClock(int64_t (*now_us)()) {
    g_base.frame_timer.now = now_us;
}

void Timer_Reset() {
    g_base.frame_timer.accumulated = 0;
    g_base.frame_timer.paused = false;
    g_base.frame_timer.last_delta = 0;
    g_base.frame_timer.last_time = g_base.frame_timer.target_rate > 0 ? g_base.frame_timer.now() : 0;
}

void Timer_Tick() {
    const int64_t now =
        g_base.frame_timer.target_rate > 0
            ? g_base.frame_timer.last_time + int64_t(1000000.0 / g_base.frame_timer.target_rate)
            : g_base.frame_timer.now();
    g_base.frame_timer.last_delta = now - g_base.frame_timer.last_time;
    if (!g_base.frame_timer.paused) g_base.frame_timer.accumulated += g_base.frame_timer.last_delta;
    g_base.frame_timer.last_time = now;
}

void Timer_SetFps(double fps) {
    g_base.frame_timer.target_rate = fps;
    Timer_Reset();
}

double Timer_GetFps() {
    if (g_base.frame_timer.target_rate > 0) return g_base.frame_timer.target_rate;
    if (g_base.frame_timer.last_delta > 0) return 1000000.0 / double(g_base.frame_timer.last_delta);
    return 30;
}

double Timer_TargetFps() {
    return g_base.frame_timer.target_rate;
}

void Timer_SetPaused(bool paused) {
    g_base.frame_timer.paused = paused;
}

int64_t Timer_Accumulated() {
    return g_base.frame_timer.accumulated;
}

int64_t Timer_LastDelta() {
    return g_base.frame_timer.last_delta;
}
