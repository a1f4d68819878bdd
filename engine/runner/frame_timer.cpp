/*
 * Holds one target rate shared by the whole program, stored unchecked and returned unchanged.
 */
#include "engine/runner/frame_timer.h"

namespace {
double g_fps = 0;
}

void Timer_SetFps(double fps) {
    g_fps = fps;
}

double Timer_GetFps() {
    return g_fps;
}
