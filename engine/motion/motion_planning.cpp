/*
 * Moves an instance towards a goal by single steps, either straight or by trying directions fanned
 * around the goal direction, and records whole paths by repeating those steps. The path functions
 * really move the instance, with saved_place putting it back afterwards. Free tests go through
 * motion_place_free, and the potential steps share the settings in g_motion.potential. Angles are
 * in degrees and grow counterclockwise while y grows downward, which is why sines are subtracted
 * from y.
 */
#include "engine/motion/motion_planning.h"

#include <cmath>

#include "engine/motion/instance_queries.h"
#include "engine/motion/motion_state.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/path/path.h"

namespace {

// Brings the angle into 0..360; far-out and non-finite values are reduced by division first.
float wrap_angle(float a, bool zero_inclusive) {
    // Infinities and NaN become 0, since fmod of an infinity is NaN and would pass through the
    // comparisons below.
    if (!std::isfinite(a)) return 0;
    // Keeps the loops below to about a hundred rounds, and avoids adding 360 to a float too large
    // to change.
    if (std::fabs(a) > 36000.0f) a = std::fmod(a, 360.0f);
    if (zero_inclusive) {
        while (a <= 0) a += 360.0f;
    } else {
        while (a < 0) a += 360.0f;
    }
    while (a >= 360.0f) a -= 360.0f;
    // The result is below 360 with either flag: zero_inclusive lifts 0 to 360, and the last loop
    // brings it back to 0.
    return a;
}

// Moves self one step in direction d if the turn is within max_rotation and both the look-ahead
// point and the landing point are free. With look_ahead 3 and step 4 it tests 12 units ahead, then
// 4. Points between them are not tested.
bool try_direction(CInstance* self, float d, float step, int32_t target, bool check_all) {
    const PotentialSettings& s = g_motion.potential;
    if (angle_difference(d, self->direction()) > s.max_rotation) return false;
    const double a = degrees_to_radians(d);
    const double c = std::cos(a), sn = std::sin(a);
    const float ahead = s.look_ahead * step;
    if (!motion_place_free(self, float(self->x() + c * ahead), float(self->y() - sn * ahead), target,
                           check_all))
        return false;
    const float nx = float(self->x() + c * step), ny = float(self->y() - sn * step);
    if (!motion_place_free(self, nx, ny, target, check_all)) return false;
    self->keep_direction(d);
    self->set_position(nx, ny);
    return true;
}

}  // namespace

float point_direction_float(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx == 0) return dy > 0 ? 270.0f : (dy < 0 ? 90.0f : 0.0f);
    // atan2 sees y growing downward, so the sign is flipped: the vector (1, 1) gives 45 and
    // returns 315, and (1, -1) gives -45 and returns 45.
    const float d = float(std::atan2(double(dy), double(dx)) * 180.0 / M_PI);
    return d <= 0 ? -d : 360.0f - d;
}

float angle_difference(float a, float b) {
    a = wrap_angle(a, true);
    b = wrap_angle(b, false);
    // For 350 and 10 the plain difference is 340, so the shorter way round, 20, is returned.
    const float c = std::fabs(b - a);
    return c > 180.0f ? 360.0f - c : c;
}

// check_all matters only for TARGET_ALL; a specific target is looked up the same way with either
// value.
bool motion_place_free(CInstance* self, float x, float y, int32_t target, bool check_all) {
    if (target == TARGET_ALL) return check_all ? place_empty_at(self, x, y) : place_free_at(self, x, y);
    return find_instance_placed(self, x, y, target) == nullptr;
}

bool motion_linear_step(CInstance* self, float gx, float gy, float step, int32_t target, bool check_all) {
    if (self->x() == gx && self->y() == gy) return true;
    const float dx = gx - self->x(), dy = gy - self->y();
    const float d = std::sqrt(dx * dx + dy * dy);
    float cx = gx, cy = gy;
    bool reached = true;
    // A step shorter than the distance is scaled along the line: from (0, 0) to (30, 40) with step
    // 5 the candidate is (3, 4). Otherwise the goal itself is the candidate, so it is never
    // overshot.
    if (step < d) {
        cx = self->x() + dx * step / d;
        cy = self->y() + dy * step / d;
        reached = false;
    }
    if (motion_place_free(self, cx, cy, target, check_all)) {
        // The direction is taken from the old position, so this must precede set_position.
        self->keep_direction(point_direction_float(self->x(), self->y(), cx, cy));
        self->set_position(cx, cy);
    }
    return reached;
}

// Writes through this reference bypass the clamps in motion_potential_settings; rotation_step must
// stay at least 1 for the fan in motion_potential_step.
PotentialSettings& motion_potential_get() {
    return g_motion.potential;
}

void motion_potential_settings(float max_rotation, float rotation_step, float look_ahead, bool on_the_spot) {
    g_motion.potential.max_rotation = max_rotation < 1 ? 1 : max_rotation;
    g_motion.potential.rotation_step = rotation_step < 1 ? 1 : rotation_step;
    g_motion.potential.look_ahead = look_ahead < 1 ? 1 : look_ahead;
    g_motion.potential.on_the_spot = on_the_spot;
}

void motion_potential_reset() {
    g_motion.potential = PotentialSettings{};
}

bool motion_potential_step(CInstance* self, float gx, float gy, float step, int32_t target, bool check_all) {
    if (self->x() == gx && self->y() == gy) return true;
    const float dx = gx - self->x(), dy = gy - self->y();
    // Within one step of the goal the turn limit is not applied, and the answer is true even if
    // the goal is occupied.
    if (step >= std::sqrt(dx * dx + dy * dy)) {
        if (motion_place_free(self, gx, gy, target, check_all)) {
            self->keep_direction(point_direction_float(self->x(), self->y(), gx, gy));
            self->set_position(gx, gy);
        }
        return true;
    }
    const float g = point_direction_float(self->x(), self->y(), gx, gy);
    // The rotation step is at least 1, so the fan ends after at most 180 tries a side.
    for (float m = 0; m < 180.0f; m += g_motion.potential.rotation_step) {
        // Directions nearest the goal come first, the lower angle before the higher. Facing 0 with
        // the goal at 90 and the default settings, the turn limit refuses all tries until an
        // offset of 60 gives direction 30.
        if (try_direction(self, g - m, step, target, check_all)) return false;
        if (try_direction(self, g + m, step, target, check_all)) return false;
    }
    // Nothing was free, so self turns in place, which brings other directions within the turn
    // limit on the next call.
    if (g_motion.potential.on_the_spot)
        self->set_direction(self->direction() + g_motion.potential.max_rotation);
    return false;
}

namespace {

// Keeps self's position and direction and puts them back on leaving.
struct saved_place {
    CInstance* self;
    float x, y, direction;
    explicit saved_place(CInstance* s) : self(s), x(s->x()), y(s->y()), direction(s->direction()) {}
    ~saved_place() {
        self->set_position(x, y);
        self->keep_direction(direction);
    }
};

void start_open_straight(CPath* path) {
    path->clear();
    path->set_kind(0);
    path->set_closed(false);
}

}  // namespace

bool motion_linear_path(CInstance* self, CPath* path, float gx, float gy, float step, int32_t target,
                        bool check_all) {
    if (path == nullptr || step <= 0) return false;
    saved_place saved(self);
    // The old path is gone from here on, so a false result leaves the points recorded so far.
    start_open_straight(path);
    for (;;) {
        const float x = self->x(), y = self->y();
        path->add_point(x, y, 100);
        // From x 0 to 10 with step 4 the points are 0, 4, 8 and 10. The goal is recorded even if
        // something blocked the last move.
        if (motion_linear_step(self, gx, gy, step, target, check_all)) {
            path->add_point(gx, gy, 100);
            return true;
        }
        // A blocked straight step would be blocked again in the same way, so no movement ends the
        // attempt.
        if (self->x() == x && self->y() == y) return false;
    }
}

bool motion_potential_path(CInstance* self, CPath* path, float gx, float gy, float step, float factor,
                           int32_t target, bool check_all) {
    if (path == nullptr || factor < 1 || step <= 0) return false;
    saved_place saved(self);
    start_open_straight(path);
    path->add_point(self->x(), self->y(), 100);
    const float dx = gx - self->x(), dy = gy - self->y();
    // Caps detours: at distance 100 and factor 4, the search gives up once the path is longer than
    // 400. A factor below 1 could not even cover the straight line.
    const float limit = factor * std::sqrt(dx * dx + dy * dy);
    float previous = path->get_length();
    int32_t unchanged = 0;
    for (;;) {
        if (motion_potential_step(self, gx, gy, step, target, check_all)) {
            path->add_point(gx, gy, 100);
            return true;
        }
        path->add_point(self->x(), self->y(), 100);
        const float length = path->get_length();
        if (length > limit) return false;
        // Standing still is not yet failure, because self may be turning on the spot to find a way
        // out. Only 100 steps in a row without added length give up.
        if (length == previous) {
            if (++unchanged >= 100) return false;
        } else {
            unchanged = 0;
        }
        previous = length;
    }
}
