#include "engine/motion/motion_pass.h"

#include <cmath>
#include <cstdint>

#include "engine/base/hot_counters.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/step_hooks.h"
#include "engine/motion/collision_pass.h"
#include "engine/motion/motion_state.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object_counters.h"
#include "engine/object/room_in_play.h"
#include "engine/object/spatial_index.h"

namespace {

// A still instance keeps its place; a NaN place is written again. A moved one marks its box without
// asking whether a speed too small to show changed the place: its box comes out the same. True
// for a still instance. With kIndexed false nothing listens to the mark (bbox_marks_heard()).
template <bool kIndexed>
[[gnu::always_inline]] inline bool move_by_speed(CInstance* i, const frame_fields::Row& fields) {
    frame_fields::Position& at = fields.position();
    const frame_fields::Speeds& speeds = fields.speeds();
    const float hspeed = speeds.h, vspeed = speeds.v;
    if (fields.either_speed_nonzero() || std::isunordered(at.x, at.y)) {
        at.x = float(double(at.x) + double(hspeed));
        at.y = float(double(at.y) + double(vspeed));
        if constexpr (kIndexed)
            i->mark_bbox_dirty(fields);
        else
            fields.box_dirty() = true;
        return false;
    }
    return true;
}

// An instance on a path: the step along it, End of Path when it passed the end (for an instance
// made before the pass), then the move by speed. True when the handler ran.
template <bool kIndexed>
bool move_on_path(CInstance* i, frame_fields::Row fields, uint64_t pass) {
    const bool path_ended = i->path_step() && i->creation_pass() <= pass;
    if (path_ended) perform_event_on_instance(i, i, EV_OTHER, EV_END_OF_PATH);
    move_by_speed<kIndexed>(i, fields);
    return path_ended;
}

// The motion pass's visit of one instance, inline in the walk; true when a handler ran (only the
// end-of-path handler can change the list). Counts the instances it found still: off a path,
// without speed, at a place that is a number. One with friction or gravity counts when they left
// it without speed; their upkeep writes its speeds, which gives it motion for the next pass. An
// instance moved by its speeds alone tells so in one test, of its dense fields only.
template <bool kIndexed>
struct MotionVisit {
    [[gnu::always_inline]] bool operator()(CInstance* i, frame_fields::Row fields) {
        if (!fields.flags().plain_motion) [[unlikely]] {
            if (either_nonzero(i->friction(), i->gravity())) i->apply_friction_gravity();
            if (fields.flags().path_index >= 0) return move_on_path<kIndexed>(i, fields, pass);
        }
        still += move_by_speed<kIndexed>(i, fields);
        return false;
    }

    uint64_t pass;
    int32_t still = 0;
};

// The walk of the active list; the instances it found still.
template <bool kIndexed>
int32_t move_instances(const InstanceList& active, uint64_t pass) {
    MotionVisit<kIndexed> visit{pass};
    active.for_each_taking_next(visit);
    return visit.still;
}

}  // namespace

bool motion_pass(bool) {
    if (room_in_play() == nullptr) return false;
    const InstanceList& active = room_in_play()->active;
    const uint64_t pass = object_begin_pass();
    const uint64_t version = active.version();
    // Every instance was still at the last pass, the list is as it was then and none was given
    // motion since: nothing moves.
    if (!object_take_may_move() && version == g_motion.still_list_version) return false;
    const int32_t still_count =
        bbox_marks_heard() ? move_instances<true>(active, pass) : move_instances<false>(active, pass);
    // Still when every instance was, on a list no handler changed; motion given during the pass (a
    // handler's, or friction's and gravity's own writes) keeps the next one.
    const bool still = still_count == active.count() && active.version() == version;
    g_motion.still_list_version = still ? version : 0;
    return false;
}

void motion_install_frame_hooks() {
    FrameStepHooks& hooks = frame_step_hooks();
    hooks.motion = motion_pass;
    hooks.collisions = HandleCollision;
    hooks.update_bbox = instance_refresh_bbox;
    object_set_bbox_changed_hook(instance_bbox_changed);
}
