/*
 * Moves an instance or changes its velocity for snapping, heading to a point, wrapping round the
 * room, sliding to or out of contact, and bouncing. The contact and bounce functions probe places
 * through free_at, whose all flag chooses which of two placement queries decides. Results are
 * written straight to the instance.
 */
#include "engine/motion/instance_moves.h"

#include <cmath>

#include "engine/motion/instance_queries.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/room_in_play.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

namespace {

bool free_at(CInstance* self, float x, float y, bool all) {
    return all ? place_empty_at(self, x, y) : place_free_at(self, x, y);
}

}  // namespace

// A snap of 0 or less leaves its axis alone, which also avoids dividing by zero. With the default
// rounding mode halves go to the even multiple: for a snap of 16, both 24 and 40 become 32.
void instance_move_snap(CInstance* self, float hsnap, float vsnap) {
    float x = self->x(), y = self->y();
    if (hsnap > 0) x = std::nearbyint(x / hsnap) * hsnap;
    if (vsnap > 0) y = std::nearbyint(y / vsnap) * vsnap;
    self->set_position(x, y);
}

void instance_move_towards_point(CInstance* self, float x, float y, float speed) {
    self->set_hspeed(x - self->x());
    self->set_vspeed(y - self->y());
    // Has to come last: the two setters above put in the whole offset to the point, and only its
    // direction is wanted.
    self->set_speed(speed);
}

void instance_move_wrap(CInstance* self, bool horizontal, bool vertical) {
    if (room_in_play() == nullptr) return;
    const CSprite* sprite = Sprite_Get(self->sprite_index());
    const float w = sprite != nullptr ? float(sprite->width) * self->image_xscale() : 0.0f;
    const float h = sprite != nullptr ? float(sprite->height) * self->image_yscale() : 0.0f;
    const float rw = float(room_in_play()->width), rh = float(room_in_play()->height);
    float x = self->x(), y = self->y();
    // The speed's sign is tested so that an instance just wrapped is not sent straight back. In a
    // room 640 wide with a sprite 32 wide, moving right at 645 gives 645 - 640 - 32 = -27, which
    // is below 0 but still moving right.
    if (horizontal) {
        if (self->hspeed() < 0 && x < 0)
            x = rw + x + w;
        else if (self->hspeed() > 0 && x >= rw)
            x = x - rw - w;
    }
    if (vertical) {
        if (self->vspeed() < 0 && y < 0)
            y = rh + y + h;
        else if (self->vspeed() > 0 && y >= rh)
            y = y - rh - h;
    }
    self->set_position(x, y);
}

namespace {

// A distance of 0 or less means up to 1000 steps, while a positive one that rounds to 0 allows
// none.
int32_t step_limit(float max_distance) {
    if (max_distance <= 0) return 1000;
    const int32_t n = round_to_int32(max_distance);
    return n < 0 ? 1000 : n;
}

}  // namespace

void move_contact_direction(CInstance* self, float direction, float max_distance, bool all) {
    const int32_t n = step_limit(max_distance);
    // An instance already in contact stays where it is.
    if (!free_at(self, self->x(), self->y(), all)) return;
    const double a = degrees_to_radians(direction);
    // The sine is negated because y grows downwards: direction 90 gives a step of about (0, -1).
    const float dx = float(std::cos(a)), dy = float(-std::sin(a));
    for (int32_t k = 0; k < n; ++k) {
        const float nx = self->x() + dx, ny = self->y() + dy;
        // Tested before the move is made, so the instance ends on the last free place.
        if (!free_at(self, nx, ny, all)) return;
        self->set_position(nx, ny);
    }
}

bool move_outside_direction(CInstance* self, float direction, float max_distance, bool all) {
    const int32_t n = step_limit(max_distance);
    const double a = degrees_to_radians(direction);
    const float dx = float(std::cos(a)), dy = float(-std::sin(a));
    for (int32_t k = 0; k < n && !free_at(self, self->x(), self->y(), all); ++k)
        self->set_position(self->x() + dx, self->y() + dy);
    // Asked again because the loop may have ended by running out of steps.
    return free_at(self, self->x(), self->y(), all);
}

void move_bounce_instance(CInstance* self, bool advanced, bool all) {
    bool collided = false;
    if (!free_at(self, self->x(), self->y(), all)) {
        // Goes back to the previous place first, so that the probes below start from there.
        self->set_position(self->xprevious(), self->yprevious());
        collided = true;
    }
    if (advanced) {
        // Probes go out from the rounded direction in steps of 10 degrees, up to 350 each way, for
        // the nearest free course on either side.
        const float d0 = std::nearbyint(self->direction() / 10.0f) * 10.0f;
        const auto free_in = [&](float angle) {
            const double a = degrees_to_radians(angle);
            return free_at(self, float(self->x() + std::cos(a) * self->speed()),
                           float(self->y() - std::sin(a) * self->speed()), all);
        };
        float a1 = d0, a2 = d0;
        for (int32_t k = 1; k <= 35; ++k) {
            a1 = d0 - 10.0f * float(k);
            if (free_in(a1)) break;
            collided = true;
        }
        bool found2 = false;
        for (int32_t k = 1; k <= 35; ++k) {
            a2 = d0 + 10.0f * float(k);
            if ((found2 = free_in(a2))) break;
            collided = true;
        }
        // Reached only when the start and the first probe on each side were free, so the course is
        // kept.
        if (found2 && !collided) return;
        // Mirrors the course about the free directions: for d0 = 30 with -90 and 90 free, the
        // result is -90 + 90 + 180 - 30 = 150. With no free angle the offsets cancel and the
        // course is reversed.
        self->set_direction(a1 + a2 + 180.0f - d0);
        return;
    }
    const float x = self->x(), y = self->y(), h = self->hspeed(), v = self->vspeed();
    // All three tests use the old speeds, before either is turned round.
    const bool hfree = free_at(self, x + h, y, all);
    const bool vfree = free_at(self, x, y + v, all);
    const bool dfree = free_at(self, x + h, y + v, all);
    if (!hfree) {
        self->set_hspeed(-h);
        if (!vfree) self->set_vspeed(-v);
    } else if (!vfree) {
        self->set_vspeed(-v);
    } else if (!dfree) {
        // Each axis is free by itself but the diagonal is not, as at a corner met head-on, so both
        // speeds are reversed.
        self->set_hspeed(-h);
        self->set_vspeed(-v);
    }
}
