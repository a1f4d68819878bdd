/*
 * Follows each pressed pointer device and turns its touches into tap, double tap, drag and flick
 * events. gesture_process_frame drives it: trackers sample the devices, each recogniser's Update
 * moves its state on and queues events, and Dispatch then runs the handlers. A touch starts as
 * CGestureUnknown, which gives way to a tap or a drag; recognisers hand over through the born list
 * and leave by setting state to -1. Trackers, recognisers, events and settings all live in
 * g_io.gestures.
 */
#include "engine/io/gestures.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/code/current_event.h"
#include "engine/io/clock.h"
#include "engine/io/gesture_tracking.h"
#include "engine/io/io_state.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace gesture_internal {

// Speeds come from the step since the last sample: 0.1 inches in 20000 microseconds gives 5 inches
// per second. They stay 0 for the first sample and when the clock has not moved, which would
// otherwise divide by zero.
void TouchTracker::Add(int64_t now) {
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
        // Kept apart from the ring, which overwrites its oldest sample after 64, so the touch's
        // starting point stays known for the pinch test.
        first = s;
    }
    ring[write] = s;
    // write is the next slot to fill, so Latest looks one behind it; count stops at 64 while write
    // goes on round.
    write = (write + 1) % kRingSize;
    count = std::min(count + 1, kRingSize);
}

CGesture::CGesture(int32_t kind_code) : id(g_io.gestures.next_gesture++), kind(kind_code) {}

}  // namespace gesture_internal

namespace {

class CSingleFingerGesture : public gesture_internal::CGesture {
public:
    CSingleFingerGesture(int32_t kind_code, int device_index, int32_t x, int32_t y, int64_t now)
        : CGesture(kind_code), device(device_index), cx(x), cy(y), px(x), py(y), sx(x), sy(y) {
        state = 0;
        start_time = now;
        last_update = now;
    }
    bool UsesDevice(int d) const override { return d == device; }

    // Must run before Raise, which needs the view. The view is looked up once from the start
    // point, so a finger sliding into another view still reports in the first one's room space.
    // After a lift the points and the step keep their last held values, from which a drag works
    // out its release speed.
    void Follow() {
        if (view == -2) view = display_view_at_window_point(sx, sy);
        if (!gesture_internal::Down(device)) return;
        px = cx;
        py = cy;
        cx = gesture_internal::RawX(device);
        cy = gesture_internal::RawY(device);
        mx = cx - px;
        my = cy - py;
    }
    // Either test is enough: held longer than the drag time, or a step longer than the drag
    // distance. mx and my are one frame's step, not the distance from the start.
    bool moved_past_drag(int64_t now) const {
        return now - start_time > gesture_settings().drag_time ||
               gesture_internal::Inches(float(mx), float(my)) > gesture_settings().drag_distance;
    }

    // Raises a single-finger event with the current and previous positions given.
    void Raise(int32_t code, int32_t x, int32_t y, int32_t prev_x, int32_t prev_y,
               const char* extra_key = nullptr, double extra = 0,
               const std::vector<int32_t>* list = nullptr) {
        float rx, ry, rpx, rpy, gx, gy, gpx, gpy;
        gesture_internal::Room(view, x, y, &rx, &ry);
        gesture_internal::Room(view, prev_x, prev_y, &rpx, &rpy);
        gesture_internal::Gui(x, y, &gx, &gy);
        gesture_internal::Gui(prev_x, prev_y, &gpx, &gpy);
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
        // The fifteenth pair counts only when a key was given. The new map stays with the event
        // until drop_events frees it.
        gesture_internal::GestureEvent event{
            code, ds_map_from_pairs(pairs, extra_key != nullptr ? 15 : 14), {}};
        if (list != nullptr) {
            event.instances = *list;
        } else {
            gesture_internal::AddUnder(event.instances, x, y, code);
        }
        g_io.gestures.events.push_back(std::move(event));
    }

    int device;
    int view = -2;  // fixed at the first update
    int32_t cx, cy, px, py, sx, sy;
    int32_t mx = 0, my = 0;
};

// Raises the start, moves and end of a drag, and a flick after a fast release. The instances found
// at the start point are kept for the whole drag, so they go on getting its events after the
// finger has left them.
class CGestureDrag : public CSingleFingerGesture {
public:
    CGestureDrag(int d, int32_t x, int32_t y, int64_t now) : CSingleFingerGesture(3, d, x, y, now) {}
    void Update(int64_t now) override {
        Follow();
        if (state == 0) {
            gesture_internal::AddUnder(instances, sx, sy, kGestureDragStart);
            for (int32_t code : {kGestureDragging, kGestureDragEnd, kGestureFlick})
                gesture_internal::AddUnder(instances, sx, sy, code);
            Raise(kGestureDragStart, sx, sy, sx, sy, nullptr, 0, &instances);
            state = 1;
            return;
        }
        if (gesture_internal::Down(device)) {
            if (mx != 0 || my != 0) Raise(kGestureDragging, cx, cy, px, py, nullptr, 0, &instances);
            return;
        }
        // last_update is still the previous frame's time here, and mx, my the last held step: 0.05
        // inches over 16000 microseconds is about 3.1 inches per second, a flick at the default
        // limit of 2.
        const float seconds = float(now - last_update) / 1000000.0f;
        const float release = seconds > 0 ? gesture_internal::Inches(float(mx), float(my)) / seconds : 0.0f;
        const bool flick = release > gesture_settings().flick_speed;
        Raise(kGestureDragEnd, cx, cy, px, py, "isflick", flick ? 1 : 0, &instances);
        if (flick) {
            // The flick also reaches instances under the release point, besides those held since
            // the start.
            std::vector<int32_t> list = instances;
            gesture_internal::AddUnder(list, cx, cy, kGestureFlick);
            Raise(kGestureFlick, cx, cy, px, py, nullptr, 0, &list);
        }
        state = -1;
    }
};

// Takes over once a touch has lifted. Until it ends it holds the device, so the next touch comes
// here and not to a new CGestureUnknown.
class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int d, int32_t x, int32_t y, int64_t now, int32_t kind_code = 1)
        : CSingleFingerGesture(kind_code, d, x, y, now) {}
    void Update(int64_t now) override;
    int32_t taps = 0;

protected:
    // Measured from the first touch of the series, not from the tap before.
    bool within_double_tap_distance() const {
        return gesture_internal::Inches(float(cx - sx), float(cy - sy)) <
               gesture_settings().double_tap_distance;
    }
};

class CGestureDoubleTap : public CGestureTap {
public:
    CGestureDoubleTap(int d, int32_t x, int32_t y, int64_t now) : CGestureTap(d, x, y, now, 2) {}
    void Update(int64_t now) override {
        Follow();
        if (gesture_internal::Down(device)) {
            if (!moved_past_drag(now)) return;
            // With tap counting on this just ends, because the CGestureTap following the same
            // finger starts the drag itself. With it off that tap has already ended, so both the
            // drag and the held-back single tap are made here.
            if (!gesture_settings().tap_count) {
                g_io.gestures.born.push_back(std::make_unique<CGestureDrag>(device, sx, sy, now));
                Raise(kGestureTap, sx, sy, sx, sy, "tapcount", 1);
            }
            state = -1;
            return;
        }
        Raise(kGestureDoubleTap, cx, cy, px, py);
        state = -1;
    }
};

// With tap counting off, a single tap waits until the double-tap time has passed or a second touch
// lands too far away. With it on, state 0 raises the first tap, 1 waits for another touch and 2
// for its lift. Three quick taps then raise tapcount 1, 2 and 3, and one double tap.
void CGestureTap::Update(int64_t now) {
    Follow();
    const GestureSettings& s = gesture_settings();
    if (!s.tap_count) {
        if (now - start_time <= s.double_tap_time) {
            if (!gesture_internal::Down(device)) return;
            if (within_double_tap_distance()) {
                g_io.gestures.born.push_back(std::make_unique<CGestureDoubleTap>(device, cx, cy, now));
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
            if (!gesture_internal::Down(device)) return;
            if (!within_double_tap_distance()) {
                state = -1;
                return;
            }
            start_time = now;
            state = 2;
            // Only the second touch of a series starts a double tap; by the third, taps is already
            // 2.
            if (taps == 1)
                g_io.gestures.born.push_back(std::make_unique<CGestureDoubleTap>(device, cx, cy, now));
            return;
        case 2:
            if (gesture_internal::Down(device)) {
                if (moved_past_drag(now)) {
                    g_io.gestures.born.push_back(std::make_unique<CGestureDrag>(device, sx, sy, now));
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

// Holds a new touch until it shows what it is: past the drag limits it becomes a drag from the
// start point, and lifted sooner it becomes a tap.
class CGestureUnknown : public CSingleFingerGesture {
public:
    CGestureUnknown(int d, int32_t x, int32_t y, int64_t now) : CSingleFingerGesture(0, d, x, y, now) {}
    void Update(int64_t now) override {
        Follow();
        if (gesture_internal::Down(device)) {
            if (!moved_past_drag(now)) return;
            g_io.gestures.born.push_back(std::make_unique<CGestureDrag>(device, sx, sy, now));
        } else {
            auto tap = std::make_unique<CGestureTap>(device, sx, sy, now);
            // The tap keeps the touch point as its start, for the double-tap distance, and takes
            // the lift point as its current one.
            tap->cx = cx;
            tap->cy = cy;
            g_io.gestures.born.push_back(std::move(tap));
        }
        state = -1;
    }
};

// Two-finger recognisers count too, so a finger in a pinch starts no new one-finger gesture.
bool device_in_use(int device) {
    for (const auto& g : g_io.gestures.gestures)
        if (g->UsesDevice(device)) return true;
    return false;
}

// A lifted tracker stays for one frame marked as ended and is dropped at the next call.
void update_trackers(int64_t now) {
    std::erase_if(g_io.gestures.trackers,
                  [](const std::unique_ptr<gesture_internal::TouchTracker>& t) { return t->ended; });
    for (auto& t : g_io.gestures.trackers) {
        if (gesture_internal::Down(t->device)) {
            t->Add(now);
        } else {
            t->ended = true;
            t->end_time = now;
        }
    }
    for (int d = 0; d < kMouseDeviceCount; ++d) {
        if (!gesture_internal::Down(d)) continue;
        bool tracked = false;
        for (const auto& t : g_io.gestures.trackers) tracked = tracked || (t->device == d && !t->ended);
        if (tracked) continue;
        auto t = std::make_unique<gesture_internal::TouchTracker>();
        t->device = d;
        // A new touch gets a new id even on the same device, so a pinch that holds the old id
        // cannot pick it up.
        t->id = g_io.gestures.next_tracker++;
        t->Add(now);
        g_io.gestures.trackers.push_back(std::move(t));
    }
}

// The map is current only while its event's handlers run. Instances come first, then the global
// event, numbered 64 higher: a flick, 5, is raised as 69.
void Dispatch() {
    for (const gesture_internal::GestureEvent& event : g_io.gestures.events) {
        event_data_map_set(event.map);
        if (gesture_internal::Hooks().perform_on_instance != nullptr)
            for (int32_t id : event.instances)
                gesture_internal::Hooks().perform_on_instance(id, kGestureEventType, event.code);
        if (gesture_internal::Hooks().raise_all != nullptr)
            gesture_internal::Hooks().raise_all(kGestureEventType, 64 + event.code);
        event_data_map_set(-1);
    }
}

// Clearing the list alone would leave the maps' slots in use, so each is freed first, under the
// lock.
void drop_events() {
    DsLock lock;
    for (const gesture_internal::GestureEvent& event : g_io.gestures.events) ds_map_free_slot(event.map);
    g_io.gestures.events.clear();
}

}  // namespace

GestureSettings& gesture_settings() {
    return g_io.gestures.settings;
}

// The order matters. Trackers are sampled before the updates, since two-finger recognisers read
// them. Finished recognisers go before the device check, or they would still hold their finger and
// keep a new touch from being recognised.
void gesture_process_frame() {
    drop_events();
    const int64_t now = time_microseconds();
    update_trackers(now);
    for (auto& g : g_io.gestures.gestures) {
        g->Update(now);
        g->last_update = now;
    }
    Dispatch();
    std::erase_if(g_io.gestures.gestures,
                  [](const std::unique_ptr<gesture_internal::CGesture>& g) { return g->state == -1; });
    // Updates add to born because growing the gestures vector inside the loop above would
    // invalidate its iterators. Newcomers join before the device check, so a fresh drag already
    // holds its finger, and get their first Update next frame.
    for (auto& g : g_io.gestures.born) g_io.gestures.gestures.push_back(std::move(g));
    g_io.gestures.born.clear();
    for (int d = 0; d < kMouseDeviceCount; ++d)
        if (gesture_internal::Down(d) && !device_in_use(d))
            g_io.gestures.gestures.push_back(std::make_unique<CGestureUnknown>(
                d, gesture_internal::RawX(d), gesture_internal::RawY(d), now));
    gesture_internal::start_two_finger_gestures(now);
}

// Pending events go through drop_events so that their maps are freed. The id counters run on, so
// later gestures do not reuse earlier ids.
void gesture_reset() {
    drop_events();
    g_io.gestures.trackers.clear();
    g_io.gestures.gestures.clear();
    g_io.gestures.born.clear();
    gesture_settings() = GestureSettings{};
}
