#pragma once
// The gesture recognisers' settings and the records they keep: touch trackers with their sample rings,
// pending events and the recognisers' common part.

#include <cstdint>
#include <vector>

// The recognisers' settings (gesture_settings()).
struct GestureSettings {
    int64_t drag_time = 160000;  // microseconds
    float drag_distance = 0.1f;  // inches
    float flick_speed = 2.0f;    // inches per second
    int64_t double_tap_time = 100000;
    float double_tap_distance = 0.1f;
    float pinch_distance = 0.1f;
    float pinch_angle_towards = 45.0f;  // degrees
    float pinch_angle_away = 45.0f;
    int64_t rotate_time = 160000;
    float rotate_angle = 5.0f;
    bool tap_count = true;
};

namespace gesture_internal {

constexpr int kRingSize = 64;

struct Sample {
    int64_t time = 0;
    int32_t x = 0, y = 0;  // window pixels
    float ix = 0, iy = 0;  // inches
    float vx = 0, vy = 0;  // inches per second
};

struct TouchTracker {
    int device;
    int32_t id;
    Sample first;
    Sample ring[kRingSize];
    int count = 0, write = 0;
    bool ended = false;
    int64_t end_time = 0;

    // Takes the device's position as the newest sample.
    void Add(int64_t now);
    const Sample& Latest() const { return ring[(write + kRingSize - 1) % kRingSize]; }
    // The n-th newest sample (0 the latest); n below count.
    const Sample& Back(int n) const { return ring[(write + 2 * kRingSize - 1 - n) % kRingSize]; }
};

struct GestureEvent {
    int32_t code;
    int32_t map;
    std::vector<int32_t> instances;
};

class CGesture {
public:
    explicit CGesture(int32_t kind_code);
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

}  // namespace gesture_internal
