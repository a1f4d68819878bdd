#include "engine/io/gestures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/graphics/window_views.h"
#include "engine/io/clock.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/input_state.h"
#include "engine/room/gui_space.h"
#include "engine/run/current_event.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "engine/support/platform_services.h"

namespace {

constexpr int kRingSize = 64;

struct Sample {
    int64_t time = 0;
    int32_t x = 0, y = 0;  // window pixels
    float ix = 0, iy = 0;  // inches
    float vx = 0, vy = 0;  // inches per second
};

// Inches need a positive resolution; a display that reports none counts as 96 dpi.
float Dpi(bool horizontal) {
    const double dpi = display_dpi_direct(horizontal);
    return dpi > 0 ? float(dpi) : 96.0f;
}
float DpiX() {
    return Dpi(true);
}
float DpiY() {
    return Dpi(false);
}

// The length of a window-pixel move in inches.
float Inches(float dx, float dy) {
    const float x = dx / DpiX(), y = dy / DpiY();
    return std::sqrt(x * x + y * y);
}

bool Down(int device) {
    return IO_MouseButtonDown(1, device);
}
int32_t RawX(int device) {
    return g_InputState.rawX[device];
}
int32_t RawY(int device) {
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

std::vector<std::unique_ptr<TouchTracker>> g_trackers;
int32_t g_next_tracker = 0;
int32_t g_next_gesture = 0;

struct GestureEvent {
    int32_t code;
    int32_t map;
    std::vector<int32_t> instances;
};
std::vector<GestureEvent> g_events;

const InputDispatchHooks& Hooks() {
    return input_dispatch_hooks();
}

// Adds the instances under a window point having the event, without duplicates.
void AddUnder(std::vector<int32_t>& list, int32_t window_x, int32_t window_y, int32_t code) {
    if (Hooks().instancesUnder == nullptr) return;
    int room_x = 0, room_y = 0;
    window_to_room_coords(window_x, window_y, &room_x, &room_y);
    Hooks().instancesUnder(room_x, room_y, kGestureEventType, code, &list);
}

// A window point in GUI space.
void Gui(int32_t x, int32_t y, float* gx, float* gy) {
    float m[16], g[16], sx, sy, ox, oy;
    build_gui_transform(m, g, &sx, &sy, &ox, &oy);
    *gx = std::floor(g[0] * float(x) + g[4] * float(y) + g[12]);
    *gy = std::floor(g[1] * float(x) + g[5] * float(y) + g[13]);
}

void Room(int view, int32_t x, int32_t y, float* rx, float* ry) {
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

std::vector<std::unique_ptr<CGesture>> g_gestures;
// Recognisers made during the update pass join the list after it.
std::vector<std::unique_ptr<CGesture>> g_born;

class CSingleFingerGesture : public CGesture {
public:
    CSingleFingerGesture(int32_t kind_code, int device_index, int32_t x, int32_t y, int64_t now)
        : CGesture(kind_code), device(device_index), cx(x), cy(y), px(x), py(y), sx(x), sy(y) {
        state = 0;
        start_time = now;
        last_update = now;
    }
    bool UsesDevice(int d) const override { return d == device; }

    void Follow() {
        if (view == -2) view = view_index_at_window_point(sx, sy);
        if (!Down(device)) return;
        px = cx;
        py = cy;
        cx = RawX(device);
        cy = RawY(device);
        mx = cx - px;
        my = cy - py;
    }
    bool MovedPastDrag(int64_t now) const {
        return now - start_time > gesture_settings().drag_time ||
               Inches(float(mx), float(my)) > gesture_settings().drag_distance;
    }

    // Raises a single-finger event with the current and previous positions given.
    void Raise(int32_t code, int32_t x, int32_t y, int32_t prev_x, int32_t prev_y,
               const char* extra_key = nullptr, double extra = 0,
               const std::vector<int32_t>* list = nullptr) {
        float rx, ry, rpx, rpy, gx, gy, gpx, gpy;
        Room(view, x, y, &rx, &ry);
        Room(view, prev_x, prev_y, &rpx, &rpy);
        Gui(x, y, &gx, &gy);
        Gui(prev_x, prev_y, &gpx, &gpy);
        DsPair pairs[15] = {{"gesture", double(id), nullptr},
                            {"touch", double(device), nullptr},
                            {"posX", rx, nullptr},
                            {"posY", ry, nullptr},
                            {"rawposX", double(x), nullptr},
                            {"rawposY", double(y), nullptr},
                            {"guiposX", gx, nullptr},
                            {"guiposY", gy, nullptr},
                            {"diffX", rx - rpx, nullptr},
                            {"diffY", ry - rpy, nullptr},
                            {"rawdiffX", double(x - prev_x), nullptr},
                            {"rawdiffY", double(y - prev_y), nullptr},
                            {"guidiffX", gx - gpx, nullptr},
                            {"guidiffY", gy - gpy, nullptr},
                            {extra_key, extra, nullptr}};
        GestureEvent event{code, ds_map_from_pairs(pairs, extra_key != nullptr ? 15 : 14), {}};
        if (list != nullptr) {
            event.instances = *list;
        } else {
            AddUnder(event.instances, x, y, code);
        }
        g_events.push_back(std::move(event));
    }

    int device;
    int view = -2;  // fixed at the first update
    int32_t cx, cy, px, py, sx, sy;
    int32_t mx = 0, my = 0;
};

class CGestureDrag : public CSingleFingerGesture {
public:
    CGestureDrag(int d, int32_t x, int32_t y, int64_t now) : CSingleFingerGesture(3, d, x, y, now) {}
    void Update(int64_t now) override {
        Follow();
        if (state == 0) {
            AddUnder(instances, sx, sy, kGestureDragStart);
            for (int32_t code : {kGestureDragging, kGestureDragEnd, kGestureFlick})
                AddUnder(instances, sx, sy, code);
            Raise(kGestureDragStart, sx, sy, sx, sy, nullptr, 0, &instances);
            state = 1;
            return;
        }
        if (Down(device)) {
            if (mx != 0 || my != 0) Raise(kGestureDragging, cx, cy, px, py, nullptr, 0, &instances);
            return;
        }
        const float seconds = float(now - last_update) / 1000000.0f;
        const float release = seconds > 0 ? Inches(float(mx), float(my)) / seconds : 0.0f;
        const bool flick = release > gesture_settings().flick_speed;
        Raise(kGestureDragEnd, cx, cy, px, py, "isflick", flick ? 1 : 0, &instances);
        if (flick) {
            std::vector<int32_t> list = instances;
            AddUnder(list, cx, cy, kGestureFlick);
            Raise(kGestureFlick, cx, cy, px, py, nullptr, 0, &list);
        }
        state = -1;
    }
};

class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int d, int32_t x, int32_t y, int64_t now, int32_t kind_code = 1)
        : CSingleFingerGesture(kind_code, d, x, y, now) {}
    void Update(int64_t now) override;
    int32_t taps = 0;

protected:
    bool WithinDoubleTapDistance() const {
        return Inches(float(cx - sx), float(cy - sy)) < gesture_settings().double_tap_distance;
    }
};

class CGestureDoubleTap : public CGestureTap {
public:
    CGestureDoubleTap(int d, int32_t x, int32_t y, int64_t now) : CGestureTap(d, x, y, now, 2) {}
    void Update(int64_t now) override {
        Follow();
        if (Down(device)) {
            if (!MovedPastDrag(now)) return;
            if (!gesture_settings().tap_count) {
                g_born.push_back(std::make_unique<CGestureDrag>(device, sx, sy, now));
                Raise(kGestureTap, sx, sy, sx, sy, "tapcount", 1);
            }
            state = -1;
            return;
        }
        Raise(kGestureDoubleTap, cx, cy, px, py);
        state = -1;
    }
};

void CGestureTap::Update(int64_t now) {
    Follow();
    const GestureSettings& s = gesture_settings();
    if (!s.tap_count) {
        if (now - start_time <= s.double_tap_time) {
            if (!Down(device)) return;
            if (WithinDoubleTapDistance()) {
                g_born.push_back(std::make_unique<CGestureDoubleTap>(device, cx, cy, now));
                state = -1;
                return;
            }
        }
        Raise(kGestureTap, cx, cy, px, py, "tapcount", 1);
        state = -1;
        return;
    }
    switch (state) {
        case 0:
            taps = 1;
            Raise(kGestureTap, cx, cy, px, py, "tapcount", 1);
            start_time = now;
            state = 1;
            return;
        case 1:
            if (now - start_time > s.double_tap_time) {
                state = -1;
                return;
            }
            if (!Down(device)) return;
            if (!WithinDoubleTapDistance()) {
                state = -1;
                return;
            }
            start_time = now;
            state = 2;
            if (taps == 1) g_born.push_back(std::make_unique<CGestureDoubleTap>(device, cx, cy, now));
            return;
        case 2:
            if (Down(device)) {
                if (MovedPastDrag(now)) {
                    g_born.push_back(std::make_unique<CGestureDrag>(device, sx, sy, now));
                    state = -1;
                }
                return;
            }
            ++taps;
            Raise(kGestureTap, cx, cy, px, py, "tapcount", taps);
            start_time = now;
            state = 1;
            return;
        default:
            return;
    }
}

class CGestureUnknown : public CSingleFingerGesture {
public:
    CGestureUnknown(int d, int32_t x, int32_t y, int64_t now) : CSingleFingerGesture(0, d, x, y, now) {}
    void Update(int64_t now) override {
        Follow();
        if (Down(device)) {
            if (!MovedPastDrag(now)) return;
            g_born.push_back(std::make_unique<CGestureDrag>(device, sx, sy, now));
        } else {
            auto tap = std::make_unique<CGestureTap>(device, sx, sy, now);
            tap->cx = cx;
            tap->cy = cy;
            g_born.push_back(std::move(tap));
        }
        state = -1;
    }
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.2957763671875;

TouchTracker* FindTracker(int32_t id) {
    for (auto& t : g_trackers)
        if (t->id == id) return t.get();
    return nullptr;
}

// The angle of the line from a to b in inches, 0 .. 2 pi (0 for a line of no length).
double LineAngle(const Sample& a, const Sample& b) {
    const double dx = double(b.ix) - a.ix, dy = double(b.iy) - a.iy;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return 0;
    const double angle = std::acos(std::clamp(dx / length, -1.0, 1.0));
    return dy < 0 ? 2 * kPi - angle : angle;
}

// A change of angle taken the short way round, -pi .. pi.
double WrapAngle(double change) {
    while (change > kPi) change -= 2 * kPi;
    while (change < -kPi) change += 2 * kPi;
    return change;
}

double SampleDistance(const Sample& a, const Sample& b) {
    const double dx = double(b.ix) - a.ix, dy = double(b.iy) - a.iy;
    return std::sqrt(dx * dx + dy * dy);
}

// Two fingers, each followed through its tracker; the last samples stay known after a finger lifts.
class CTwoFingerGesture : public CGesture {
public:
    CTwoFingerGesture(int32_t kind_code, const TouchTracker& a, const TouchTracker& b, int64_t now)
        : CGesture(kind_code), tracker{a.id, b.id}, device{a.device, b.device}, last{a.Latest(), b.Latest()} {
        state = 0;
        start_time = now;
        last_update = now;
    }
    bool UsesDevice(int d) const override { return d == device[0] || d == device[1]; }
    bool UsesTracker(int32_t id) const override { return id == tracker[0] || id == tracker[1]; }
    int FingerCount() const override { return 2; }

protected:
    // Takes the fingers' latest samples; false when either tracker is gone or ended.
    bool Follow(bool* moved) {
        *moved = false;
        bool present = true;
        for (int f = 0; f < 2; ++f) {
            const TouchTracker* t = FindTracker(tracker[f]);
            if (t == nullptr || t->ended) {
                present = false;
                continue;
            }
            last[f] = t->Latest();
            if (t->count > 1 && (t->Back(1).x != last[f].x || t->Back(1).y != last[f].y)) *moved = true;
        }
        return present;
    }
    void Midpoint(int32_t* x, int32_t* y) const {
        *x = (last[0].x + last[1].x) / 2;
        *y = (last[0].y + last[1].y) / 2;
    }
    // The fingers' keys, then the six keys of the centre point, then two values.
    void Raise(int32_t code, const char* const (&keys)[6], int32_t cx, int32_t cy, const char* key1,
               double value1, const char* key2, double value2) {
        float rx[3], ry[3], gx[3], gy[3];
        const int32_t wx[3] = {last[0].x, last[1].x, cx}, wy[3] = {last[0].y, last[1].y, cy};
        for (int p = 0; p < 3; ++p) {
            Room(view, wx[p], wy[p], &rx[p], &ry[p]);
            Gui(wx[p], wy[p], &gx[p], &gy[p]);
        }
        const DsPair pairs[23] = {{"gesture", double(id), nullptr},
                                  {"touch1", double(device[0]), nullptr},
                                  {"touch2", double(device[1]), nullptr},
                                  {"posX1", rx[0], nullptr},
                                  {"posY1", ry[0], nullptr},
                                  {"rawposX1", double(wx[0]), nullptr},
                                  {"rawposY1", double(wy[0]), nullptr},
                                  {"guiposX1", gx[0], nullptr},
                                  {"guiposY1", gy[0], nullptr},
                                  {"posX2", rx[1], nullptr},
                                  {"posY2", ry[1], nullptr},
                                  {"rawposX2", double(wx[1]), nullptr},
                                  {"rawposY2", double(wy[1]), nullptr},
                                  {"guiposX2", gx[1], nullptr},
                                  {"guiposY2", gy[1], nullptr},
                                  {keys[0], rx[2], nullptr},
                                  {keys[1], ry[2], nullptr},
                                  {keys[2], double(wx[2]), nullptr},
                                  {keys[3], double(wy[2]), nullptr},
                                  {keys[4], gx[2], nullptr},
                                  {keys[5], gy[2], nullptr},
                                  {key1, value1, nullptr},
                                  {key2, value2, nullptr}};
        g_events.push_back({code, ds_map_from_pairs(pairs, 23), instances});
    }
    // The instances under a window point having the first event, then those having the others.
    void CollectInstances(int32_t x, int32_t y, std::initializer_list<int32_t> codes) {
        for (int32_t code : codes) AddUnder(instances, x, y, code);
    }

    int32_t tracker[2];
    int device[2];
    Sample last[2];
    int view = -1;
};

class CGesturePinch : public CTwoFingerGesture {
public:
    CGesturePinch(const TouchTracker& a, const TouchTracker& b, int64_t now)
        : CTwoFingerGesture(4, a, b, now) {}
    void Update(int64_t) override {
        bool moved = false;
        const bool present = Follow(&moved);
        if (state == 0) {
            Midpoint(&mid_x, &mid_y);
            CollectInstances(mid_x, mid_y,
                             {kGesturePinchIn, kGesturePinchOut, kGesturePinchStart, kGesturePinchEnd});
            start_distance = last_distance = SampleDistance(last[0], last[1]);
            view = view_index_at_window_point(mid_x, mid_y);
            RaiseScales(kGesturePinchStart, 1, 1);
            state = 1;
            return;
        }
        if (!present) {
            RaiseScales(kGesturePinchEnd, 1, 1);
            state = -1;
            return;
        }
        if (!moved) return;
        const double distance = SampleDistance(last[0], last[1]);
        const double absolute = Scale(distance, start_distance), relative = Scale(distance, last_distance);
        last_distance = distance;
        if (relative > 1)
            RaiseScales(kGesturePinchOut, relative, absolute);
        else if (relative < 1)
            RaiseScales(kGesturePinchIn, relative, absolute);
    }

private:
    // Fingers that met at one point give no scale against that distance.
    static double Scale(double distance, double from) { return from > 0 ? distance / from : 1.0; }
    void RaiseScales(int32_t code, double relative, double absolute) {
        static const char* const kKeys[6] = {"midpointX",    "midpointY",    "rawmidpointX",
                                             "rawmidpointY", "guimidpointX", "guimidpointY"};
        Raise(code, kKeys, mid_x, mid_y, "relativescale", relative, "absolutescale", absolute);
    }
    int32_t mid_x = 0, mid_y = 0;
    double start_distance = 0, last_distance = 0;
};

class CGestureRotate : public CTwoFingerGesture {
public:
    CGestureRotate(const TouchTracker& a, const TouchTracker& b, int64_t now)
        : CTwoFingerGesture(5, a, b, now) {}
    void Update(int64_t) override {
        bool moved = false;
        const bool present = Follow(&moved);
        if (state == 0) {
            Midpoint(&pivot_x, &pivot_y);
            CollectInstances(pivot_x, pivot_y, {kGestureRotating, kGestureRotateStart, kGestureRotateEnd});
            start_angle = last_angle = LineAngle(last[0], last[1]);
            view = view_index_at_window_point(pivot_x, pivot_y);
            RaiseAngles(kGestureRotateStart, 0, 0);
            state = 1;
            return;
        }
        if (!present) {
            RaiseAngles(kGestureRotateEnd, 0, total);
            state = -1;
            return;
        }
        const double angle = LineAngle(last[0], last[1]);
        if (angle == last_angle) return;
        const double change = WrapAngle(angle - last_angle);
        total += change;
        last_angle = angle;
        RaiseAngles(kGestureRotating, change, total);
    }

private:
    void RaiseAngles(int32_t code, double relative, double absolute) {
        static const char* const kKeys[6] = {"pivotX",    "pivotY",    "rawpivotX",
                                             "rawpivotY", "guipivotX", "guipivotY"};
        Raise(code, kKeys, pivot_x, pivot_y, "relativeangle", relative * kDegreesPerRadian, "absoluteangle",
              absolute * kDegreesPerRadian);
    }
    int32_t pivot_x = 0, pivot_y = 0;
    double start_angle = 0, last_angle = 0, total = 0;
};

// A pair is taken when a recogniser of the kind holds both its fingers, or any two-finger
// recogniser holds just one of them.
bool PairTaken(const TouchTracker& a, const TouchTracker& b, int32_t kind) {
    for (const auto& g : g_gestures) {
        if (g->FingerCount() != 2) continue;
        const bool uses_a = g->UsesTracker(a.id), uses_b = g->UsesTracker(b.id);
        if (uses_a != uses_b || (uses_a && g->kind == kind)) return true;
    }
    return false;
}

// Calls the visitor with every pair of live trackers, earlier first.
template <typename Visit>
void ForEachPair(Visit visit) {
    for (size_t i = 0; i < g_trackers.size(); ++i)
        for (size_t j = i + 1; j < g_trackers.size(); ++j)
            if (!g_trackers[i]->ended && !g_trackers[j]->ended) visit(*g_trackers[i], *g_trackers[j]);
}

// Whether a finger's movement points along the direction within the pinch angles.
void Heading(double mx, double my, double length, double dx, double dy, bool* towards, bool* away) {
    const GestureSettings& s = gesture_settings();
    const double cosine = length > 0 ? (mx * dx + my * dy) / length : 0;
    *towards = length > 0 && cosine > std::cos(s.pinch_angle_towards / kDegreesPerRadian);
    *away = length > 0 && cosine < -std::cos(s.pinch_angle_away / kDegreesPerRadian);
}

bool PinchStarts(const TouchTracker& a, const TouchTracker& b) {
    constexpr double kStill = 0.001;  // inches
    const double m1x = double(a.Latest().ix) - a.first.ix, m1y = double(a.Latest().iy) - a.first.iy;
    const double m2x = double(b.Latest().ix) - b.first.ix, m2y = double(b.Latest().iy) - b.first.iy;
    const double l1 = std::sqrt(m1x * m1x + m1y * m1y), l2 = std::sqrt(m2x * m2x + m2y * m2y);
    const double limit = gesture_settings().pinch_distance;
    if (l1 <= limit && l2 <= limit) return false;
    const double span = SampleDistance(a.Latest(), b.Latest());
    if (span <= 0) return false;
    const double dx = (double(b.Latest().ix) - a.Latest().ix) / span;
    const double dy = (double(b.Latest().iy) - a.Latest().iy) / span;
    bool towards1, away1, towards2, away2;
    Heading(m1x, m1y, l1, dx, dy, &towards1, &away1);
    Heading(m2x, m2y, l2, -dx, -dy, &towards2, &away2);
    const bool along1 = towards1 || away1, along2 = towards2 || away2;
    if (l2 < kStill) return along1;
    if (l1 < kStill) return along2;
    const double opposed = (m1x * m2x + m1y * m2y) / (l1 * l2);
    return opposed < -std::cos(kPi / 4) && (along1 || along2);
}

// Walks both histories back together through the rotate time, summing the line's turns until
// they change direction; the turn must exceed the rotate angle over at least the rotate time.
bool RotationStarts(const TouchTracker& a, const TouchTracker& b, int64_t now) {
    const GestureSettings& s = gesture_settings();
    int i = 0, j = 0;
    double previous = LineAngle(a.Back(0), b.Back(0)), sum = 0;
    int64_t reached = std::min(a.Back(0).time, b.Back(0).time);
    while (now - a.Back(i).time <= s.rotate_time || now - b.Back(j).time <= s.rotate_time) {
        const int64_t ta = a.Back(i).time, tb = b.Back(j).time;
        if (ta >= tb) ++i;
        if (tb >= ta) ++j;
        if (i >= a.count || j >= b.count) break;
        const double angle = LineAngle(a.Back(i), b.Back(j));
        const double change = WrapAngle(angle - previous);
        if ((sum > 0 && sum + change < 0) || (sum < 0 && sum + change > 0)) break;
        sum += change;
        previous = angle;
        reached = std::min(a.Back(i).time, b.Back(j).time);
    }
    return now - reached >= s.rotate_time && std::fabs(sum) * kDegreesPerRadian > s.rotate_angle;
}

void StartTwoFingerGestures(int64_t now) {
    ForEachPair([&](const TouchTracker& a, const TouchTracker& b) {
        if (!PairTaken(a, b, 4) && PinchStarts(a, b))
            g_gestures.push_back(std::make_unique<CGesturePinch>(a, b, now));
    });
    ForEachPair([&](const TouchTracker& a, const TouchTracker& b) {
        if (!PairTaken(a, b, 5) && RotationStarts(a, b, now))
            g_gestures.push_back(std::make_unique<CGestureRotate>(a, b, now));
    });
}

bool DeviceInUse(int device) {
    for (const auto& g : g_gestures)
        if (g->UsesDevice(device)) return true;
    return false;
}

void UpdateTrackers(int64_t now) {
    std::erase_if(g_trackers, [](const std::unique_ptr<TouchTracker>& t) { return t->ended; });
    for (auto& t : g_trackers) {
        if (Down(t->device)) {
            t->Add(now);
        } else {
            t->ended = true;
            t->end_time = now;
        }
    }
    for (int d = 0; d < kMouseDeviceCount; ++d) {
        if (!Down(d)) continue;
        bool tracked = false;
        for (const auto& t : g_trackers) tracked = tracked || (t->device == d && !t->ended);
        if (tracked) continue;
        auto t = std::make_unique<TouchTracker>();
        t->device = d;
        t->id = g_next_tracker++;
        t->Add(now);
        g_trackers.push_back(std::move(t));
    }
}

void Dispatch() {
    for (const GestureEvent& event : g_events) {
        g_eventDataMap = event.map;
        if (Hooks().performOnInstance != nullptr)
            for (int32_t id : event.instances) Hooks().performOnInstance(id, kGestureEventType, event.code);
        if (Hooks().raiseAll != nullptr) Hooks().raiseAll(kGestureEventType, 64 + event.code);
        g_eventDataMap = -1;
    }
}

void DropEvents() {
    DsLock lock;
    for (const GestureEvent& event : g_events) ds_map_free_slot(event.map);
    g_events.clear();
}

}  // namespace

GestureSettings& gesture_settings() {
    static GestureSettings settings;
    return settings;
}

void gesture_process_frame() {
    DropEvents();
    const int64_t now = time_microseconds();
    UpdateTrackers(now);
    for (auto& g : g_gestures) {
        g->Update(now);
        g->last_update = now;
    }
    Dispatch();
    std::erase_if(g_gestures, [](const std::unique_ptr<CGesture>& g) { return g->state == -1; });
    for (auto& g : g_born) g_gestures.push_back(std::move(g));
    g_born.clear();
    for (int d = 0; d < kMouseDeviceCount; ++d)
        if (Down(d) && !DeviceInUse(d))
            g_gestures.push_back(std::make_unique<CGestureUnknown>(d, RawX(d), RawY(d), now));
    StartTwoFingerGestures(now);
}

void gesture_reset() {
    DropEvents();
    g_trackers.clear();
    g_gestures.clear();
    g_born.clear();
    gesture_settings() = GestureSettings{};
}
