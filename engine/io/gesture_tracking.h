#pragma once
// What the gesture recognisers share: the touch trackers with their sample rings, the frame's
// pending events, the running recognisers, and the conversions of window points. Used only by
// engine/io/gestures*.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/gui_space.h"
#include "engine/graphics/window_views.h"
#include "engine/io/gestures.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/input_state.h"
#include "engine/support/platform_services.h"

namespace gesture_internal {

constexpr int kRingSize = 64;

struct Sample {
    int64_t time = 0;
    int32_t x = 0, y = 0;  // window pixels
    float ix = 0, iy = 0;  // inches
    float vx = 0, vy = 0;  // inches per second
};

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
    return g_InputState.rawX[device];
}
inline int32_t RawY(int device) {
    return g_InputState.rawY[device];
}

struct TouchTracker {
    int device;
    int32_t id;
    Sample first;
    Sample ring[kRingSize];
    int count = 0, write = 0;
    bool ended = false;
    int64_t end_time = 0;

    void Add(int64_t now) {
        Sample s;
        s.time = now;
        s.x = RawX(device);
        s.y = RawY(device);
        s.ix = float(s.x) / DpiX();
        s.iy = float(s.y) / DpiY();
        if (count > 0) {
            const Sample& last = Latest();
            const float seconds = float(now - last.time) / 1000000.0f;
            if (seconds > 0) {
                s.vx = (s.ix - last.ix) / seconds;
                s.vy = (s.iy - last.iy) / seconds;
            }
        } else {
            first = s;
        }
        ring[write] = s;
        write = (write + 1) % kRingSize;
        count = std::min(count + 1, kRingSize);
    }
    const Sample& Latest() const { return ring[(write + kRingSize - 1) % kRingSize]; }
    // The n-th newest sample (0 the latest); n below count.
    const Sample& Back(int n) const { return ring[(write + 2 * kRingSize - 1 - n) % kRingSize]; }
};

inline std::vector<std::unique_ptr<TouchTracker>> g_trackers;
inline int32_t g_next_tracker = 0;
inline int32_t g_next_gesture = 0;

struct GestureEvent {
    int32_t code;
    int32_t map;
    std::vector<int32_t> instances;
};
inline std::vector<GestureEvent> g_events;

inline const InputDispatchHooks& Hooks() {
    return input_dispatch_hooks();
}

// Adds the instances under a window point having the event, without duplicates.
inline void AddUnder(std::vector<int32_t>& list, int32_t window_x, int32_t window_y, int32_t code) {
    if (Hooks().instancesUnder == nullptr) return;
    int room_x = 0, room_y = 0;
    window_to_room_coords(window_x, window_y, &room_x, &room_y);
    Hooks().instancesUnder(room_x, room_y, kGestureEventType, code, &list);
}

// A window point in GUI space.
inline void Gui(int32_t x, int32_t y, float* gx, float* gy) {
    float m[16], g[16], sx, sy, ox, oy;
    build_gui_transform(m, g, &sx, &sy, &ox, &oy);
    *gx = std::floor(g[0] * float(x) + g[4] * float(y) + g[12]);
    *gy = std::floor(g[1] * float(x) + g[5] * float(y) + g[13]);
}

inline void Room(int view, int32_t x, int32_t y, float* rx, float* ry) {
    int a = 0, b = 0;
    if (view >= 0)
        window_to_room_in_view(view, x, y, &a, &b);
    else
        window_to_room_coords(x, y, &a, &b);
    *rx = float(a);
    *ry = float(b);
}

class CGesture {
public:
    explicit CGesture(int32_t kind_code) : id(g_next_gesture++), kind(kind_code) {}
    virtual ~CGesture() = default;
    virtual void Update(int64_t now) = 0;
    virtual bool UsesDevice(int) const { return false; }
    virtual bool UsesTracker(int32_t) const { return false; }
    virtual int FingerCount() const { return 1; }

    int32_t id;
    int32_t kind;
    std::vector<int32_t> instances;
    int32_t state = -2;
    int64_t start_time = 0;
    int64_t last_update = 0;
};

inline std::vector<std::unique_ptr<CGesture>> g_gestures;
// Recognisers made during the update pass join the list after it.
inline std::vector<std::unique_ptr<CGesture>> g_born;

// Starts the pinches, then the rotations, that the live trackers' pairs show.
void StartTwoFingerGestures(int64_t now);

}  // namespace gesture_internal
