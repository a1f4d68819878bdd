#pragma once
// What the gesture recognisers share: the touch trackers with their sample rings, the frame's
// pending events, the running recognisers, and the conversions of window points. Used only by
// engine/io/gestures*.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/io/display_hooks.h"
#include "engine/io/gesture_records.h"
#include "engine/io/gestures.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/support/platform_services.h"

namespace gesture_internal {

// Inches need a positive resolution; a display that reports none counts as 96 dpi.
inline float Dpi(bool horizontal) {
    const double dpi = display_dpi_direct(horizontal);
    return dpi > 0 ? float(dpi) : 96.0f;
}
inline float DpiX() {
    return Dpi(true);
}
inline float DpiY() {
    return Dpi(false);
}

// The length of a window-pixel move in inches.
inline float Inches(float dx, float dy) {
    const float x = dx / DpiX(), y = dy / DpiY();
    return std::sqrt(x * x + y * y);
}

inline bool Down(int device) {
    return IO_MouseButtonDown(1, device);
}
inline int32_t RawX(int device) {
    return g_io.input.state.raw_x[device];
}
inline int32_t RawY(int device) {
    return g_io.input.state.raw_y[device];
}

inline const InputDispatchHooks& Hooks() {
    return input_dispatch_hooks();
}

// Adds the instances under a window point having the event, without duplicates.
inline void AddUnder(std::vector<int32_t>& list, int32_t window_x, int32_t window_y, int32_t code) {
    if (Hooks().instances_under == nullptr) return;
    int room_x = 0, room_y = 0;
    display_window_to_room(window_x, window_y, &room_x, &room_y);
    Hooks().instances_under(room_x, room_y, kGestureEventType, code, &list);
}

// A window point in GUI space.
inline void Gui(int32_t x, int32_t y, float* gx, float* gy) {
    float m[16], g[16], sx, sy, ox, oy;
    display_build_gui_transform(m, g, &sx, &sy, &ox, &oy);
    *gx = std::floor(g[0] * float(x) + g[4] * float(y) + g[12]);
    *gy = std::floor(g[1] * float(x) + g[5] * float(y) + g[13]);
}

inline void Room(int view, int32_t x, int32_t y, float* rx, float* ry) {
    int a = 0, b = 0;
    if (view >= 0)
        display_window_to_room_in_view(view, x, y, &a, &b);
    else
        display_window_to_room(x, y, &a, &b);
    *rx = float(a);
    *ry = float(b);
}

// Starts the pinches, then the rotations, that the live trackers' pairs show.
void start_two_finger_gestures(int64_t now);

}  // namespace gesture_internal
