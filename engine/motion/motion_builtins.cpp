// The motion and collision built-ins: moving the calling instance, testing places and points,
// querying instances by position and shape.

#include "engine/motion/motion_builtins.h"

#include <cmath>
#include <string_view>

#include "engine/base/random_generator.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/code/function_table.h"
#include "engine/motion/instance_moves.h"
#include "engine/motion/instance_queries.h"
#include "engine/motion/motion_grid.h"
#include "engine/motion/motion_planning.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object.h"
#include "engine/object/room_in_play.h"
#include "engine/object/rtree.h"
#include "engine/object/spatial_index.h"
#include "engine/path/path_table.h"
#include "engine/sprite/sprite_table.h"

namespace {

// A search without a hit becomes TARGET_NOONE, so scripts get a number in either case.
void set_id_result(ScriptValue& result, const CInstance* found) {
    result_set_real(result, found != nullptr ? double(found->id) : double(TARGET_NOONE));
}

// -1 and -2 become self's and other's ids when present.
int32_t resolve_self_other(int32_t target, const CInstance* self, const CInstance* other) {
    if (target == -1 && self != nullptr) return self->id;
    if (target == -2 && other != nullptr) return other->id;
    return target;
}

// The distance between two instances' boxes; 1000000 for a missing, same, deleted or deactivated a.
float instance_box_distance(CInstance* a, CInstance* b) {
    // The value for a missing or unusable instance is large so that a minimum taken over several
    // instances passes it by. Only a is checked here; b must be a valid instance.
    if (a == nullptr || a == b || a->marked() || a->deactivated()) return 1000000.0f;
    // Both boxes are brought up to date before their edges are read.
    instance_refresh_bbox(a);
    instance_refresh_bbox(b);
    // An axis on which the boxes overlap keeps 0. The gaps may be negative, as only their squares
    // count: a ending at 10 and b starting at 13 gives -3, and with a vertical gap of 4 the
    // distance is 5. Widening to 64 bits comes before the subtraction, so far apart edges do not
    // overflow.
    int64_t dx = 0, dy = 0;
    if (a->bbox_right < b->bbox_left)
        dx = int64_t(a->bbox_right) - b->bbox_left;
    else if (b->bbox_right < a->bbox_left)
        dx = int64_t(a->bbox_left) - b->bbox_right;
    if (a->bbox_bottom < b->bbox_top)
        dy = int64_t(a->bbox_bottom) - b->bbox_top;
    else if (b->bbox_bottom < a->bbox_top)
        dy = int64_t(a->bbox_top) - b->bbox_bottom;
    return float(std::sqrt(double(dx * dx + dy * dy)));
}

}  // namespace

// Tries up to 100 random places and takes the first one free of solid instances. If none is free,
// self stays where it was, since place_free_at puts it back after each test.
BUILTIN_ROUTINE(move_random) {
    result_set_real(result, 0);
    if (self == nullptr || room_in_play() == nullptr) return;
    const int32_t hsnap = arg_int32(args, 0), vsnap = arg_int32(args, 1);
    int32_t xlow = 0, xhigh = room_in_play()->width, ylow = 0, yhigh = room_in_play()->height;
    // With a sprite or mask, the range is narrowed so that the whole box fits in the room, not
    // just the position. With x 100, a box from 84 to 115 and a room 640 wide, x is drawn from 16
    // up to 625.
    if (Sprite_IsValid(self->sprite_index()) || Sprite_IsValid(self->mask_index())) {
        instance_refresh_bbox(self);
        xlow = round_to_int32(double(self->x()) - self->bbox_left);
        xhigh = round_to_int32(double(room_in_play()->width) + self->x() - self->bbox_right);
        ylow = round_to_int32(double(self->y()) - self->bbox_top);
        yhigh = round_to_int32(double(room_in_play()->height) + self->y() - self->bbox_bottom);
    }
    // An empty range gives the low bound (the generator has no draw for 0).
    const auto draw = [](int32_t low, int32_t high) {
        // The span is taken in 64 bits and the sum in unsigned arithmetic, so extreme bounds wrap
        // instead of overflowing a signed integer.
        const int32_t span = int32_t(int64_t(high) - low);
        return span != 0 ? float(int32_t(uint32_t(low) + Random_Int(span))) : float(low);
    };
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        float cx = draw(xlow, xhigh);
        float cy = draw(ylow, yhigh);
        // Snapping goes down to the grid line at or below the draw: 47 with a snap of 16 becomes
        // 32. A snap of 0 or less leaves the axis alone and also avoids a division by zero. The
        // place is tested after snapping, so the test covers the final position.
        if (hsnap > 0) cx = float(hsnap) * std::floor(float(cx / float(hsnap)));
        if (vsnap > 0) cy = float(vsnap) * std::floor(float(cy / float(vsnap)));
        if (place_free_at(self, cx, cy)) {
            self->set_position(cx, cy);
            return;
        }
    }
}

BUILTIN_ROUTINE(place_free) {
    result_set_real(result,
                    self != nullptr && place_free_at(self, arg_float(args, 0), arg_float(args, 1)) ? 1 : 0);
}

BUILTIN_ROUTINE(place_empty) {
    result_set_real(result,
                    self != nullptr && place_empty_at(self, arg_float(args, 0), arg_float(args, 1)) ? 1 : 0);
}

BUILTIN_ROUTINE(place_meeting) {
    // Keywords for self and other are turned into ids first, because the queries below know only
    // all, objects and ids. TARGET_NOONE answers 0 without a search.
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    const int32_t target = resolve_self_other(arg_int32(args, 2), self, other);
    result_set_real(
        result, target != TARGET_NOONE && self != nullptr && place_meeting_at(self, target, x, y) ? 1 : 0);
}

// Answers 1 when the position lies on the grid, on each axis whose snap is above 0; without a self
// it also answers 1.
BUILTIN_ROUTINE(place_snapped) {
    const double hsnap = arg_real(args, 0), vsnap = arg_real(args, 1);
    bool snapped = true;
    if (self != nullptr) {
        // Measures the distance to the nearest multiple of snap and allows 0.001 for rounding.
        // With a snap of 16, 33 is 1 away from 32 and counts as off, while 32.0005 still counts as
        // snapped.
        const auto off = [](double v, double snap) {
            return std::fabs(v - double(round_to_int32(v / snap)) * snap) >= 0.001;
        };
        if (hsnap > 0 && off(self->x(), hsnap)) snapped = false;
        if (vsnap > 0 && off(self->y(), vsnap)) snapped = false;
    }
    result_set_real(result, snapped ? 1 : 0);
}

BUILTIN_ROUTINE(move_snap) {
    if (self != nullptr) instance_move_snap(self, arg_float(args, 0), arg_float(args, 1));
}

BUILTIN_ROUTINE(move_towards_point) {
    if (self != nullptr)
        instance_move_towards_point(self, arg_float(args, 0), arg_float(args, 1), arg_float(args, 2));
}

// The start decides the way of moving: from a free place self goes on until it touches something,
// and from an occupied one it moves until it is out. Both the test and the moves consider solid
// instances only, so they agree on what is in the way.
BUILTIN_ROUTINE(move_contact) {
    if (self == nullptr) return;
    const float direction = arg_float(args, 0);
    if (place_free_at(self, self->x(), self->y()))
        move_contact_direction(self, direction, -1, false);
    else
        move_outside_direction(self, direction, -1, false);
}

BUILTIN_ROUTINE(move_contact_solid) {
    if (self != nullptr) move_contact_direction(self, arg_float(args, 0), arg_float(args, 1), false);
}

BUILTIN_ROUTINE(move_contact_all) {
    if (self != nullptr) move_contact_direction(self, arg_float(args, 0), arg_float(args, 1), true);
}

BUILTIN_ROUTINE(move_outside_solid) {
    if (self != nullptr) move_outside_direction(self, arg_float(args, 0), arg_float(args, 1), false);
}

BUILTIN_ROUTINE(move_outside_all) {
    if (self != nullptr) move_outside_direction(self, arg_float(args, 0), arg_float(args, 1), true);
}

// The argument selects the advanced bounce; whether non-solid instances count is fixed by the
// built-in, here false and in move_bounce_all true.
BUILTIN_ROUTINE(move_bounce_solid) {
    if (self != nullptr) move_bounce_instance(self, arg_bool(args, 0), false);
}

BUILTIN_ROUTINE(move_bounce_all) {
    if (self != nullptr) move_bounce_instance(self, arg_bool(args, 0), true);
}

// Wraps self round the room, letting it go margin beyond an edge before it reappears margin beyond
// the opposite one. The two axes are independent.
BUILTIN_ROUTINE(move_wrap) {
    if (self == nullptr || room_in_play() == nullptr) return;
    const bool horizontal = arg_bool(args, 0), vertical = arg_bool(args, 1);
    const float margin = arg_float(args, 2);
    const float w = float(room_in_play()->width), h = float(room_in_play()->height);
    if (horizontal) {
        // In a room 640 wide with a margin of 16, x -20 becomes 640 - 20 + 32 = 652. That is still
        // below 656, so the next test does not send it straight back. In the other direction 660
        // becomes -12, which is inside the left limit of -16.
        if (0.0f - margin > self->x()) self->set_position(w + self->x() + 2 * margin, self->y());
        if (self->x() > w + margin) self->set_position(self->x() - w - 2 * margin, self->y());
    }
    if (vertical) {
        if (0.0f - margin > self->y()) self->set_position(self->x(), h + self->y() + 2 * margin);
        if (self->y() > h + margin) self->set_position(self->x(), self->y() - h - 2 * margin);
    }
}

BUILTIN_ROUTINE(motion_set) {
    if (self == nullptr) return;
    self->set_direction(arg_float(args, 0));
    self->set_speed(arg_float(args, 1));
}

BUILTIN_ROUTINE(motion_add) {
    if (self != nullptr) self->add_motion(arg_float(args, 0), arg_float(args, 1));
}

// The distance runs from the point to the nearest part of self's box, not to its position, and is
// 0 inside the box or on its edge. For a box from 10 to 20 on both axes, the point (23, 6) gives
// dx 3 and dy -4, so 5.
BUILTIN_ROUTINE(distance_to_point) {
    if (self == nullptr) {
        result_set_real(result, 0);
        return;
    }
    const double x = arg_real(args, 0), y = arg_real(args, 1);
    // The box must be current before its edges are compared.
    instance_refresh_bbox(self);
    double dx = 0, dy = 0;
    if (x < self->bbox_left)
        dx = x - self->bbox_left;
    else if (x > self->bbox_right)
        dx = x - self->bbox_right;
    if (y < self->bbox_top)
        dy = y - self->bbox_top;
    else if (y > self->bbox_bottom)
        dy = y - self->bbox_bottom;
    result_set_real(result, std::sqrt(dx * dx + dy * dy));
}

BUILTIN_ROUTINE(distance_to_object) {
    // This is also the answer when there is no self or the target has no live instance, so scripts
    // read 1000000 as nothing found.
    float best = 1000000.0f;
    if (self != nullptr) {
        TargetIterator it;
        // The iterator takes self and other, so the target may be relative to the caller. The loop
        // follows a fixed order: init, then current until it answers null, with next after each
        // instance.
        with_iterator_init(&it, arg_int32(args, 0), self, other, false);
        for (CInstance* i; (i = with_iterator_current(&it)) != nullptr; with_iterator_next(&it)) {
            if (!i->is_live()) continue;
            // If the walk reaches self, the box distance gives 1000000, so self never makes the
            // result 0.
            const float d = instance_box_distance(i, self);
            if (d <= best) best = d;
        }
    }
    result_set_real(result, best);
}

// The last two arguments are the same in the collision built-ins: first whether the test is
// precise, then whether self is left out. The result is the id of the found instance or
// TARGET_NOONE.
BUILTIN_ROUTINE(collision_point) {
    set_id_result(result, find_instance_at_point(self, arg_float(args, 0), arg_float(args, 1),
                                                 arg_int32(args, 2), arg_bool(args, 3), arg_bool(args, 4)));
}

BUILTIN_ROUTINE(collision_rectangle) {
    set_id_result(result, find_instance_in_rectangle(
                              self, arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                              arg_float(args, 3), arg_int32(args, 4), arg_bool(args, 5), arg_bool(args, 6)));
}

BUILTIN_ROUTINE(collision_ellipse) {
    set_id_result(result, find_instance_in_ellipse(self, arg_float(args, 0), arg_float(args, 1),
                                                   arg_float(args, 2), arg_float(args, 3), arg_int32(args, 4),
                                                   arg_bool(args, 5), arg_bool(args, 6)));
}

BUILTIN_ROUTINE(collision_circle) {
    // A circle is an ellipse in a square box: centre (100, 50) and radius 10 give the corners (90,
    // 40) and (110, 60).
    const float x = arg_float(args, 0), y = arg_float(args, 1), r = arg_float(args, 2);
    set_id_result(result, find_instance_in_ellipse(self, x - r, y - r, x + r, y + r, arg_int32(args, 3),
                                                   arg_bool(args, 4), arg_bool(args, 5)));
}

BUILTIN_ROUTINE(collision_line) {
    set_id_result(result, find_instance_on_line(self, arg_float(args, 0), arg_float(args, 1),
                                                arg_float(args, 2), arg_float(args, 3), arg_int32(args, 4),
                                                arg_bool(args, 5), arg_bool(args, 6)));
}

BUILTIN_ROUTINE(instance_position) {
    // The test is precise and the calling instance is not left out.
    set_id_result(result,
                  find_instance_at_position(arg_float(args, 0), arg_float(args, 1), arg_int32(args, 2)));
}

BUILTIN_ROUTINE(instance_place) {
    // Without a self there is nothing to place, and the answer is TARGET_NOONE.
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    const int32_t target = arg_int32(args, 2);
    set_id_result(result, self != nullptr ? find_instance_placed(self, x, y, target) : nullptr);
}

BUILTIN_ROUTINE(position_empty) {
    // Any live instance at the point counts, solid or not, the calling one included; the answer is
    // turned round, so a hit gives 0.
    result_set_real(result, point_has_instance(arg_float(args, 0), arg_float(args, 1), TARGET_ALL) ? 0 : 1);
}

BUILTIN_ROUTINE(position_meeting) {
    // Set first so that the early returns below, for an unknown object or an absent index, answer
    // false.
    result_set_bool(result, false);
    const int32_t target = resolve_self_other(arg_int32(args, 2), self, other);
    const int32_t how = choose_rtree_query(target);
    if (how == -1) return;
    if (how == 1) {
        RTree* tree = rtree_get();
        if (tree == nullptr) return;
        // The index must take in waiting changes before it is searched.
        rtree_flush_dirty();
        // The index works on whole numbers, so it is asked with a rectangle of a single point. The
        // exact test further down uses the float coordinates kept in the query.
        const int32_t ix = arg_int32(args, 0), iy = arg_int32(args, 1);
        // The callback has no captures, so the point, the target and the answer reach it through
        // this struct. It stays on the stack until the search has returned and found is read.
        struct Query {
            float x, y;
            int32_t target;
            bool found;
        } query{arg_float(args, 0), arg_float(args, 1), target, false};
        tree->search_rect(
            {ix, iy, ix, iy},
            [](CInstance* hit, void* context) {
                Query* q = static_cast<Query*>(context);
                // The cheap checks come first and the precise point test last. Each true passes
                // over the hit and goes on; the single false ends the search at the first real
                // hit.
                if (!rtree_hit_matches(hit, q->target)) return true;
                if (hit->object != nullptr && (hit->object->flags & OBJECT_COLLISIONS_ENABLED) == 0)
                    return true;
                if (!hit->collision_point(q->x, q->y, true)) return true;
                q->found = true;
                return false;
            },
            &query);
        result_set_bool(result, query.found);
        return;
    }
    // Reached when the lists are the better route, such as for an id or with spatial collisions
    // off.
    result_set_bool(result, point_has_instance(arg_float(args, 0), arg_float(args, 1), target));
}

// Script arguments change places on the way: argument 2 goes last, and argument 3 is turned round,
// so that 0 is passed as true. Keep this mapping when changing either signature.
BUILTIN_ROUTINE(path_start) {
    if (self != nullptr)
        self->path_start(arg_int32(args, 0), arg_float(args, 1), 1, 0, arg_int32(args, 3) == 0,
                         arg_int32(args, 2));
}

BUILTIN_ROUTINE(path_end) {
    // Ending a path goes through the same method as starting one, with the index -1 and a 0 where
    // path_start passes its second argument.
    if (self != nullptr) self->path_start(-1, 0, 1, 0, false, 0);
}

namespace {

// The path of a path built-in; null after the report when it does not exist.
CPath* path_argument(int32_t index) {
    // The index is checked before Path_Get so that a bad one is reported to the script. Callers
    // must test for null and stop.
    if (!Path_IsValid(index)) {
        ShowRuntimeError("Trying to assign to a non-existing path.", false);
        return nullptr;
    }
    return Path_Get(index);
}

}  // namespace

// Tests against every instance and lets the script's fourth argument set the final flag. The
// object variants of these built-ins take a target from the script instead and fix that flag at
// true.
BUILTIN_ROUTINE(mp_linear_step) {
    result_set_real(result,
                    self != nullptr && motion_linear_step(self, arg_float(args, 0), arg_float(args, 1),
                                                          arg_float(args, 2), TARGET_ALL, arg_bool(args, 3))
                        ? 1
                        : 0);
}

BUILTIN_ROUTINE(mp_linear_step_object) {
    result_set_real(result,
                    self != nullptr && motion_linear_step(self, arg_float(args, 0), arg_float(args, 1),
                                                          arg_float(args, 2), arg_int32(args, 3), true)
                        ? 1
                        : 0);
}

// Follows the argument layout of mp_linear_step, so the two can be swapped in a script.
BUILTIN_ROUTINE(mp_potential_step) {
    result_set_real(
        result, self != nullptr && motion_potential_step(self, arg_float(args, 0), arg_float(args, 1),
                                                         arg_float(args, 2), TARGET_ALL, arg_bool(args, 3))
                    ? 1
                    : 0);
}

BUILTIN_ROUTINE(mp_potential_step_object) {
    result_set_real(result,
                    self != nullptr && motion_potential_step(self, arg_float(args, 0), arg_float(args, 1),
                                                             arg_float(args, 2), arg_int32(args, 3), true)
                        ? 1
                        : 0);
}

BUILTIN_ROUTINE(mp_potential_settings) {
    // Needs no self and writes no result; it only passes the four values on.
    motion_potential_settings(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_bool(args, 3));
}

BUILTIN_ROUTINE(mp_linear_path) {
    // The path is looked up before self is checked, so a bad index is reported even when there is
    // no calling instance. In both cases the routine returns without writing a result; the same
    // holds for the three path built-ins that follow.
    CPath* path = path_argument(arg_int32(args, 0));
    if (path == nullptr || self == nullptr) return;
    result_set_real(result, motion_linear_path(self, path, arg_float(args, 1), arg_float(args, 2),
                                               arg_float(args, 3), TARGET_ALL, arg_bool(args, 4))
                                ? 1
                                : 0);
}

BUILTIN_ROUTINE(mp_linear_path_object) {
    CPath* path = path_argument(arg_int32(args, 0));
    if (path == nullptr || self == nullptr) return;
    result_set_real(result, motion_linear_path(self, path, arg_float(args, 1), arg_float(args, 2),
                                               arg_float(args, 3), arg_int32(args, 4), true)
                                ? 1
                                : 0);
}

BUILTIN_ROUTINE(mp_potential_path) {
    CPath* path = path_argument(arg_int32(args, 0));
    if (path == nullptr || self == nullptr) return;
    // Takes one number more than the linear version, which moves the final flag from argument 4 to
    // 5.
    result_set_real(
        result, motion_potential_path(self, path, arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                                      arg_float(args, 4), TARGET_ALL, arg_bool(args, 5))
                    ? 1
                    : 0);
}

BUILTIN_ROUTINE(mp_potential_path_object) {
    // Here argument 5 is the target, where mp_potential_path reads its flag.
    CPath* path = path_argument(arg_int32(args, 0));
    if (path == nullptr || self == nullptr) return;
    result_set_real(
        result, motion_potential_path(self, path, arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                                      arg_float(args, 4), arg_int32(args, 5), true)
                    ? 1
                    : 0);
}

// The number answered is the grid's handle, which the other mp_grid built-ins take as argument 0.
BUILTIN_ROUTINE(mp_grid_create) {
    result_set_real(result, motion_grid_create(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2),
                                               arg_int32(args, 3), arg_int32(args, 4), arg_int32(args, 5)));
}

BUILTIN_ROUTINE(mp_grid_destroy) {
    motion_grid_destroy(arg_int32(args, 0));
}

BUILTIN_ROUTINE(mp_grid_clear_all) {
    motion_grid_clear_all(arg_int32(args, 0));
}

BUILTIN_ROUTINE(mp_grid_clear_cell) {
    motion_grid_clear_cell(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2));
}

// Rectangles are read as floats, while the built-ins for single cells read whole numbers for the
// cell.
BUILTIN_ROUTINE(mp_grid_clear_rectangle) {
    motion_grid_clear_rectangle(arg_int32(args, 0), arg_float(args, 1), arg_float(args, 2),
                                arg_float(args, 3), arg_float(args, 4));
}

BUILTIN_ROUTINE(mp_grid_add_cell) {
    motion_grid_add_cell(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2));
}

BUILTIN_ROUTINE(mp_grid_get_cell) {
    result_set_real(result, motion_grid_get_cell(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2)));
}

BUILTIN_ROUTINE(mp_grid_add_rectangle) {
    motion_grid_add_rectangle(arg_int32(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                              arg_float(args, 4));
}

// Adds the target's live instances one at a time. Since the target goes through the iterator with
// self and other, it may be relative to the caller.
BUILTIN_ROUTINE(mp_grid_add_instances) {
    // Arguments are read once before the walk and then apply to each instance.
    const int32_t grid = arg_int32(args, 0);
    const int32_t target = arg_int32(args, 1);
    const bool precise = arg_bool(args, 2);
    TargetIterator it;
    with_iterator_init(&it, target, self, other, false);
    // Marked and deactivated instances are passed over, as in the queries.
    for (CInstance* i; (i = with_iterator_current(&it)) != nullptr; with_iterator_next(&it))
        if (i->is_live()) motion_grid_add_instances(grid, i, precise);
}

BUILTIN_ROUTINE(mp_grid_path) {
    // The path is argument 1 here, because the grid comes first. No self is needed; a bad path is
    // reported and leaves the result unwritten.
    CPath* path = path_argument(arg_int32(args, 1));
    if (path == nullptr) return;
    result_set_real(result, motion_grid_path(arg_int32(args, 0), path, arg_int32(args, 2), arg_int32(args, 3),
                                             arg_int32(args, 4), arg_int32(args, 5), arg_bool(args, 6))
                                ? 1
                                : 0);
}

BUILTIN_ROUTINE(mp_grid_draw) {
    motion_grid_draw(arg_int32(args, 0));
}

BUILTIN_ROUTINE(mp_grid_to_ds_grid) {
    // The motion grid is argument 0 and the second grid argument 1.
    motion_grid_to_ds_grid(arg_int32(args, 0), arg_int32(args, 1));
}

// Ties the names scripts use to the routines above. A routine that is not listed here cannot be
// reached through this table.
void register_motion_functions(const BuiltinContext& builtins) {
    // The third value is the number of arguments and must cover the highest index the routine
    // reads: collision_rectangle reads 0 to 6 and so has 7. Change the two together. The names
    // move_bounce and move_bounce_solid share one routine. Being static, the table outlives the
    // call.
    static constexpr BuiltinEntry kEntries[] = {
        {"move_random", F_move_random, 2},
        {"place_free", F_place_free, 2},
        {"place_empty", F_place_empty, 2},
        {"place_meeting", F_place_meeting, 3},
        {"place_snapped", F_place_snapped, 2},
        {"move_snap", F_move_snap, 2},
        {"move_towards_point", F_move_towards_point, 3},
        {"move_contact", F_move_contact, 1},
        {"move_contact_solid", F_move_contact_solid, 2},
        {"move_contact_all", F_move_contact_all, 2},
        {"move_outside_solid", F_move_outside_solid, 2},
        {"move_outside_all", F_move_outside_all, 2},
        {"move_bounce", F_move_bounce_solid, 1},
        {"move_bounce_solid", F_move_bounce_solid, 1},
        {"move_bounce_all", F_move_bounce_all, 1},
        {"move_wrap", F_move_wrap, 3},
        {"motion_set", F_motion_set, 2},
        {"motion_add", F_motion_add, 2},
        {"distance_to_point", F_distance_to_point, 2},
        {"distance_to_object", F_distance_to_object, 1},
        {"path_start", F_path_start, 4},
        {"path_end", F_path_end, 0},
        {"mp_linear_step", F_mp_linear_step, 4},
        {"mp_linear_step_object", F_mp_linear_step_object, 4},
        {"mp_potential_step", F_mp_potential_step, 4},
        {"mp_potential_step_object", F_mp_potential_step_object, 4},
        {"mp_potential_settings", F_mp_potential_settings, 4},
        {"mp_linear_path", F_mp_linear_path, 5, 1},
        {"mp_linear_path_object", F_mp_linear_path_object, 5, 1},
        {"mp_potential_path", F_mp_potential_path, 6, 1},
        {"mp_potential_path_object", F_mp_potential_path_object, 6, 1},
        {"mp_grid_create", F_mp_grid_create, 6, 1},
        {"mp_grid_destroy", F_mp_grid_destroy, 1, 1},
        {"mp_grid_clear_all", F_mp_grid_clear_all, 1, 1},
        {"mp_grid_clear_cell", F_mp_grid_clear_cell, 3, 1},
        {"mp_grid_clear_rectangle", F_mp_grid_clear_rectangle, 5, 1},
        {"mp_grid_add_cell", F_mp_grid_add_cell, 3, 1},
        {"mp_grid_get_cell", F_mp_grid_get_cell, 3, 1},
        {"mp_grid_add_rectangle", F_mp_grid_add_rectangle, 5, 1},
        {"mp_grid_add_instances", F_mp_grid_add_instances, 3, 1},
        {"mp_grid_path", F_mp_grid_path, 7, 1},
        {"mp_grid_draw", F_mp_grid_draw, 1, 1},
        {"mp_grid_to_ds_grid", F_mp_grid_to_ds_grid, 2, 1},
        {"collision_point", F_collision_point, 5},
        {"collision_rectangle", F_collision_rectangle, 7},
        {"collision_ellipse", F_collision_ellipse, 7},
        {"collision_circle", F_collision_circle, 6},
        {"collision_line", F_collision_line, 7},
        {"instance_position", F_instance_position, 3},
        {"instance_place", F_instance_place, 3},
        {"position_empty", F_position_empty, 2},
        {"position_meeting", F_position_meeting, 3},
    };
    add_builtins(builtins, kEntries);
}
