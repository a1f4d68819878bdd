/*
 * Recognises pinches and rotations from pairs of live touch trackers and queues their events. Once
 * a frame start_two_finger_gestures tests the pairs' sample histories and adds a recogniser for
 * those that qualify; from the next frame its Update raises a start, then changes, then an end
 * once either finger has lifted. Centre point, view and instances are fixed at the first update,
 * while the finger positions stay current. One pair may pinch and rotate at the same time, but a
 * finger held in one pair cannot join another.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/io/gesture_tracking.h"
#include "engine/support/ds_tables.h"

namespace gesture_internal {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Slightly below 180 / pi, so a half turn of kPi comes out just under 180 degrees. Multiplying
// gives degrees, dividing gives radians.
constexpr double kDegreesPerRadian = 57.2957763671875;

// Null once the tracker has been dropped. One that has just ended is still found, so callers must
// check ended as well.
TouchTracker* find_tracker(int32_t id) {
    for (auto& t : g_io.gestures.trackers)
        if (t->id == id) return t.get();
    return nullptr;
}

// The angle of the line from a to b in inches, 0 .. 2 pi (0 for a line of no length).
double line_angle(const Sample& a, const Sample& b) {
    const double dx = double(b.ix) - a.ix, dy = double(b.iy) - a.iy;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return 0;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. acos covers
    // only 0 to pi, so the sign of dy picks the other half: for dx 0 and dy -1 it gives pi / 2,
    // returned as 3 pi / 2.
    const double angle = std::acos(std::clamp(dx / length, -1.0, 1.0));
    return dy < 0 ? 2 * kPi - angle : angle;
}

// A change of angle taken the short way round, -pi .. pi.
double WrapAngle(double change) {
    while (change > kPi) change -= 2 * kPi;
    while (change < -kPi) change += 2 * kPi;
    // A line going from 350 to 10 degrees changes by -340, which comes out as 20, so crossing zero
    // counts as a small turn.
    return change;
}

double sample_distance(const Sample& a, const Sample& b) {
    const double dx = double(b.ix) - a.ix, dy = double(b.iy) - a.iy;
    return std::sqrt(dx * dx + dy * dy);
}

// Two fingers, each followed through its tracker; the last samples stay known after a finger lifts.
class CTwoFingerGesture : public CGesture {
public:
    // Keeps ids and copies of the samples, not pointers, because the trackers are deleted soon
    // after their fingers lift.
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
            const TouchTracker* t = find_tracker(tracker[f]);
            if (t == nullptr || t->ended) {
                // last[f] is left alone, so the end event can still report where this finger was.
                // The loop goes on to bring the other finger up to date.
                present = false;
                continue;
            }
            last[f] = t->Latest();
            // Back(1) is filled only once there are two samples. Movement is judged in whole
            // window pixels between the two newest.
            if (t->count > 1 && (t->Back(1).x != last[f].x || t->Back(1).y != last[f].y)) *moved = true;
        }
        return present;
    }
    // Integer division drops the half pixel: 101 and 200 give 150.
    void Midpoint(int32_t* x, int32_t* y) const {
        *x = (last[0].x + last[1].x) / 2;
        *y = (last[0].y + last[1].y) / 2;
    }
    // The fingers' keys, then the six keys of the centre point, then two values.
    void Raise(int32_t code, const char* const (&keys)[6], int32_t cx, int32_t cy, const char* key1,
               double value1, const char* key2, double value2) {
        // Slots 0 and 1 are the fingers and slot 2 is the centre point, each converted to room and
        // GUI space.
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
        g_io.gestures.events.push_back({code, ds_map_from_pairs(pairs, 23), instances});
    }
    // The instances under a window point having the first event, then those having the others.
    void collect_instances(int32_t x, int32_t y, std::initializer_list<int32_t> codes) {
        // AddUnder skips instances already listed, so the order of the codes also sets the order
        // in which instances get the events.
        for (int32_t code : codes) AddUnder(instances, x, y, code);
    }

    int32_t tracker[2];
    int device[2];
    Sample last[2];
    int view = -1;
};

// Reports the changing distance between two fingers as scales, relative to the last change and
// absolute against the start.
class CGesturePinch : public CTwoFingerGesture {
public:
    CGesturePinch(const TouchTracker& a, const TouchTracker& b, int64_t now)
        : CTwoFingerGesture(4, a, b, now) {}
    void Update(int64_t) override {
        bool moved = false;
        const bool present = Follow(&moved);
        // The start is raised even if a finger has lifted by now; the end then follows at the next
        // update.
        if (state == 0) {
            Midpoint(&mid_x, &mid_y);
            collect_instances(mid_x, mid_y,
                              {kGesturePinchIn, kGesturePinchOut, kGesturePinchStart, kGesturePinchEnd});
            start_distance = last_distance = sample_distance(last[0], last[1]);
            view = display_view_at_window_point(mid_x, mid_y);
            raise_scales(kGesturePinchStart, 1, 1);
            state = 1;
            return;
        }
        if (!present) {
            raise_scales(kGesturePinchEnd, 1, 1);
            state = -1;
            return;
        }
        if (!moved) return;
        const double distance = sample_distance(last[0], last[1]);
        // With a start of 2 inches, a last distance of 2.5 and 3 now, relative is 1.2 and absolute
        // 1.5, raised as a pinch out. Fingers moving side by side at the same distance give 1 and
        // raise nothing.
        const double absolute = Scale(distance, start_distance), relative = Scale(distance, last_distance);
        last_distance = distance;
        if (relative > 1)
            raise_scales(kGesturePinchOut, relative, absolute);
        else if (relative < 1)
            raise_scales(kGesturePinchIn, relative, absolute);
    }

private:
    // Fingers that met at one point give no scale against that distance.
    static double Scale(double distance, double from) { return from > 0 ? distance / from : 1.0; }
    void raise_scales(int32_t code, double relative, double absolute) {
        static const char* const kKeys[6] = {"midpointX",    "midpointY",    "rawmidpointX",
                                             "rawmidpointY", "guimidpointX", "guimidpointY"};
        Raise(code, kKeys, mid_x, mid_y, "relativescale", relative, "absolutescale", absolute);
    }
    int32_t mid_x = 0, mid_y = 0;
    double start_distance = 0, last_distance = 0;
};

// Reports the turning of the line between two fingers about a pivot fixed at the first update.
class CGestureRotate : public CTwoFingerGesture {
public:
    CGestureRotate(const TouchTracker& a, const TouchTracker& b, int64_t now)
        : CTwoFingerGesture(5, a, b, now) {}
    void Update(int64_t) override {
        bool moved = false;
        const bool present = Follow(&moved);
        if (state == 0) {
            Midpoint(&pivot_x, &pivot_y);
            collect_instances(pivot_x, pivot_y, {kGestureRotating, kGestureRotateStart, kGestureRotateEnd});
            start_angle = last_angle = line_angle(last[0], last[1]);
            view = display_view_at_window_point(pivot_x, pivot_y);
            raise_angles(kGestureRotateStart, 0, 0);
            state = 1;
            return;
        }
        if (!present) {
            // The end carries no change of its own, but repeats the whole turn so far.
            raise_angles(kGestureRotateEnd, 0, total);
            state = -1;
            return;
        }
        const double angle = line_angle(last[0], last[1]);
        if (angle == last_angle) return;
        const double change = WrapAngle(angle - last_angle);
        // Summing the wrapped changes lets the absolute angle pass a full turn: four quarter turns
        // the same way give 360 degrees, not 0.
        total += change;
        last_angle = angle;
        raise_angles(kGestureRotating, change, total);
    }

private:
    // Angles are held in radians and turned into degrees only here, for the event.
    void raise_angles(int32_t code, double relative, double absolute) {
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
bool pair_taken(const TouchTracker& a, const TouchTracker& b, int32_t kind) {
    for (const auto& g : g_io.gestures.gestures) {
        if (g->FingerCount() != 2) continue;
        const bool uses_a = g->UsesTracker(a.id), uses_b = g->UsesTracker(b.id);
        // With fingers A and B in a pinch, A and C are refused for both kinds, while A and B are
        // refused another pinch but may still start a rotation.
        if (uses_a != uses_b || (uses_a && g->kind == kind)) return true;
    }
    return false;
}

// Calls the visitor with every pair of live trackers, earlier first.
template <typename Visit>
void for_each_pair(Visit visit) {
    // The visitors add to the gestures list and not to the trackers, so the references passed on
    // stay valid.
    for (size_t i = 0; i < g_io.gestures.trackers.size(); ++i)
        for (size_t j = i + 1; j < g_io.gestures.trackers.size(); ++j)
            if (!g_io.gestures.trackers[i]->ended && !g_io.gestures.trackers[j]->ended)
                visit(*g_io.gestures.trackers[i], *g_io.gestures.trackers[j]);
}

// Whether a finger's movement points along the direction within the pinch angles.
void Heading(double mx, double my, double length, double dx, double dy, bool* towards, bool* away) {
    const GestureSettings& s = gesture_settings();
    // dx, dy must have length 1, which makes this the cosine of the angle between the two. At the
    // default 45 degrees the limit is about 0.707: a move of (1, 0.5) along (1, 0) gives 0.894 and
    // counts as towards. A finger that has not moved counts as neither.
    const double cosine = length > 0 ? (mx * dx + my * dy) / length : 0;
    *towards = length > 0 && cosine > std::cos(s.pinch_angle_towards / kDegreesPerRadian);
    *away = length > 0 && cosine < -std::cos(s.pinch_angle_away / kDegreesPerRadian);
}

bool pinch_starts(const TouchTracker& a, const TouchTracker& b) {
    constexpr double kStill = 0.001;  // inches
    // Each finger's move is the straight line from its first touch to its latest sample, however
    // long ago the touch began. At least one must be longer than the pinch distance.
    const double m1x = double(a.Latest().ix) - a.first.ix, m1y = double(a.Latest().iy) - a.first.iy;
    const double m2x = double(b.Latest().ix) - b.first.ix, m2y = double(b.Latest().iy) - b.first.iy;
    const double l1 = std::sqrt(m1x * m1x + m1y * m1y), l2 = std::sqrt(m2x * m2x + m2y * m2y);
    const double limit = gesture_settings().pinch_distance;
    if (l1 <= limit && l2 <= limit) return false;
    const double span = sample_distance(a.Latest(), b.Latest());
    // Fingers at one point give no direction to compare with, and would divide by zero below.
    if (span <= 0) return false;
    const double dx = (double(b.Latest().ix) - a.Latest().ix) / span;
    const double dy = (double(b.Latest().iy) - a.Latest().iy) / span;
    bool towards1, away1, towards2, away2;
    Heading(m1x, m1y, l1, dx, dy, &towards1, &away1);
    // The direction is reversed for the second finger, so that towards means towards the other
    // finger for both.
    Heading(m2x, m2y, l2, -dx, -dy, &towards2, &away2);
    const bool along1 = towards1 || away1, along2 = towards2 || away2;
    // With one finger resting, the other alone decides by moving along the line between them.
    // These returns also keep a zero length out of the division below.
    if (l2 < kStill) return along1;
    if (l1 < kStill) return along2;
    // The moves must point more than 135 degrees apart, and one of them must lie along the line.
    // Moves of (0.2, 0) and (-0.2, 0.1) give about -0.894, below the limit of -0.707.
    const double opposed = (m1x * m2x + m1y * m2y) / (l1 * l2);
    return opposed < -std::cos(kPi / 4) && (along1 || along2);
}

// Walks both histories back together through the rotate time, summing the line's turns until
// they change direction; the turn must exceed the rotate angle over at least the rotate time.
bool rotation_starts(const TouchTracker& a, const TouchTracker& b, int64_t now) {
    const GestureSettings& s = gesture_settings();
    int i = 0, j = 0;
    double previous = line_angle(a.Back(0), b.Back(0)), sum = 0;
    int64_t reached = std::min(a.Back(0).time, b.Back(0).time);
    // Runs until both samples are older than the rotate time, so the walk can span all of it. With
    // samples every 16000 microseconds and the default 160000, it ends on the eleventh step back,
    // 176000 old.
    while (now - a.Back(i).time <= s.rotate_time || now - b.Back(j).time <= s.rotate_time) {
        const int64_t ta = a.Back(i).time, tb = b.Back(j).time;
        // Steps back from whichever sample is newer, or from both when their times match, to keep
        // the two histories level.
        if (ta >= tb) ++i;
        if (tb >= ta) ++j;
        if (i >= a.count || j >= b.count) break;
        const double angle = line_angle(a.Back(i), b.Back(j));
        const double change = WrapAngle(angle - previous);
        // A turn back the other way stops the walk, so a wobble does not add up to a rotation. The
        // direction is set by the first change that is not 0.
        if ((sum > 0 && sum + change < 0) || (sum < 0 && sum + change > 0)) break;
        sum += change;
        previous = angle;
        reached = std::min(a.Back(i).time, b.Back(j).time);
    }
    // reached is the time of the oldest sample counted. A short history or an early change of
    // direction leaves it too recent, and the rotation does not start. The sum was taken backwards
    // in time, so only its size is used.
    return now - reached >= s.rotate_time && std::fabs(sum) * kDegreesPerRadian > s.rotate_angle;
}

}  // namespace

// The kinds 4 and 5 must match those that CGesturePinch and CGestureRotate pass to their base.
// Each new recogniser is listed at once, so pair_taken already sees it for the pairs that follow,
// and pinches get the first claim on a finger.
void start_two_finger_gestures(int64_t now) {
    for_each_pair([&](const TouchTracker& a, const TouchTracker& b) {
        if (!pair_taken(a, b, 4) && pinch_starts(a, b))
            g_io.gestures.gestures.push_back(std::make_unique<CGesturePinch>(a, b, now));
    });
    for_each_pair([&](const TouchTracker& a, const TouchTracker& b) {
        if (!pair_taken(a, b, 5) && rotation_starts(a, b, now))
            g_io.gestures.gestures.push_back(std::make_unique<CGestureRotate>(a, b, now));
    });
}

}  // namespace gesture_internal
