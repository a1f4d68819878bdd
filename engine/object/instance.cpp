/*
 * Creates, retypes and destroys instances, and keeps each one's row of dense fields in step with
 * the object lists, the alarm clocks and the marks that tell other passes what to recompute.
 * Construction fills the row before anything else reads it, then takes its defaults from the
 * object; destruction undoes the registrations and leaves the row fit for the slot's next
 * instance. A change of object has two stages: the new properties apply at once, while the move
 * between lists is queued and done later by apply_object_change. Alarm counts are stored relative
 * to a list's clocks, so joining or leaving a list has to convert them.
 */
#include "engine/object/instance.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/base/hot_counters.h"
#include "engine/code/gc_collect.h"
#include "engine/code/play_trace.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"
#include "engine/object/instance_hooks.h"
#include "engine/object/instance_store.h"
#include "engine/object/object.h"
#include "engine/object/object_state.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/object/spatial_index.h"
#include "engine/skeleton/skeleton_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

// Both links point back to their owner, so a link found on a list leads to its instance. The
// destructor deletes the extras as an InstanceCold, so no other type may be made here.
ObjectExtras* CInstance::make_extras() {
    auto* made = new InstanceCold;
    made->moved_link.instance = made->dirty_link.instance = this;
    return made;
}

InstanceLifeHooks& instance_life_hooks() {
    return g_object.instances.life_hooks;
}

CInstance::CInstance(float x_, float y_, int32_t id_, int32_t object_index_, bool add_to_lists)
    : VQObjectBase(0, VALUE_UNSET) {
    // Its fields are found from its place in the pool: it is made by new, never on the stack.
    assert(instance_pool::owns(this));
    frame_fields::make(fields(), x_, y_);
    use_layout(slot_layout_of_object(Object_Get(object_index_) != nullptr ? object_index_ : -1),
               Variable_InstanceCount());
    InstanceStore::enter(this);
    // Replaces the 0 that make wrote, which would be due in every pass: due_in now refuses any
    // pass numbered below the counter.
    fields().due_from() = g_hot.object.pass_counter();
    note_life();
    object_index = -1;
    set_object_index(object_index_, add_to_lists);
    set_xstart(x_);
    set_ystart(y_);
    id = id_;
    object_table_add(this);
    kind = 1;
    if (script_object_mode() && instance_life_hooks().created != nullptr) instance_life_hooks().created(this);
    if (add_to_lists) play_trace_instance_created(this);
}

CInstance::~CInstance() {
    InstanceStore::leave(this);
    if (instance_life_hooks().released != nullptr) instance_life_hooks().released(this);
    rtree_remove_instance(this);
    // With a change queued the instance is still on its old object's lists.
    if (!off_object_lists) {
        if (old_object() != nullptr) InstanceStore::leave_object(old_object(), this);
        if (object != nullptr) InstanceStore::leave_object(object, this);
    }
    object_table_remove(this);
    // A queued change still names this instance, so the queue must drop it before the memory goes.
    InstanceStore::forget_queued(this);
    delete variables();
    delete static_cast<InstanceCold*>(extras_);
    extras_ = nullptr;
    // The slot's next instance finds its row's sparse fields and written columns at their
    // defaults.
    delete skeleton().get();
    clear_written_columns();
}

// Moves between lists at once, unlike change_object. With no object at the index, it returns early
// and the mask, sprite, depth and flags stay as they were.
void CInstance::set_object_index(int32_t index, bool add_to_lists) {
    object_index = index == -1 ? 0 : index;
    if (object != nullptr) InstanceStore::leave_object(object, this);
    object = Object_Get(index);
    if (object == nullptr) return;
    if (add_to_lists) InstanceStore::join_object(object, this);
    mask_index() = object->mask;
    set_depth(float(object->depth));
    solid = object->solid;
    visible() = object->visible;
    persistent = object->persistent;
    set_sprite_index(object->sprite);
    mark_bbox_dirty();
}

void CInstance::change_object(int32_t index) {
    InstanceStore::queue_object_change(this);
    object_index = index;
    // Only the first of several queued changes records the old object. Going from A to B to C
    // before the queue is applied keeps A, whose lists the instance is still on.
    if (old_object() == nullptr) set_old_object(object);
    object = Object_Get(index);
    if (object != nullptr) {
        mask_index() = object->mask;
        solid = object->solid;
        visible() = object->visible;
        persistent = object->persistent;
        set_sprite_index(object->sprite);
        set_depth(float(object->depth));
        InstanceStore::queue_depth_change(this);
    }
    mark_bbox_dirty();
    if (instance_life_hooks().object_changed != nullptr) instance_life_hooks().object_changed(this);
}

void CInstance::apply_object_change() {
    if (old_object() != nullptr) InstanceStore::leave_object(old_object(), this);
    set_old_object(nullptr);
    if (object != nullptr) InstanceStore::join_object(object, this);
    // The active list is ordered by depth, and the new object may have brought another one, so the
    // instance is taken out and inserted again. A deactivated instance is not put back on it here.
    if (!deactivated_ && g_object.room_in_play != nullptr) {
        g_object.room_in_play->active.unlink(this);
        g_object.room_in_play->active.insert_by_depth(this);
    }
}

void CInstance::set_sprite_index(int32_t index) {
    sprite_index() = index;
    // The state belongs to the sprite shown before. For a skeleton sprite with data, the frame
    // count below builds the new state straight away through get_skeleton.
    if (Sprite_Get(index) != nullptr) set_skeleton(nullptr);
    const int32_t frames = get_image_number();
    // Out of range restarts at 0 instead of wrapping: 5.7 stays with 6 frames but becomes 0 with
    // 4. A count of 0 also resets it.
    if (int32_t(image_index()) >= frames) image_index() = 0;
    mark_bbox_dirty();
}

int32_t CInstance::get_image_number() const {
    const CSprite* sprite = Sprite_Get(sprite_index());
    if (sprite == nullptr) return 0;
    if (sprite->kind == kSpriteKindSkeleton) {
        CSkeletonInstance* state = get_skeleton();
        return state != nullptr ? state->get_track_frame_count(0) : 0;
    }
    return sprite->frame_count;
}

// Takes ownership: the row holds a bare pointer, so the state held before is deleted here. Const
// because get_skeleton builds the state on first use.
void CInstance::set_skeleton(std::unique_ptr<CSkeletonInstance> state) const {
    const frame_fields::Row row = fields();
    delete row.get(frame_fields::kSkeleton);
    row.set(frame_fields::kSkeleton, state.release());
    note_transform();
}

CSkeletonInstance* CInstance::get_skeleton() const {
    if (skeleton() == nullptr) {
        const CSprite* sprite = Sprite_Get(sprite_index());
        if (sprite != nullptr && sprite->kind == kSpriteKindSkeleton && sprite->skeleton != nullptr)
            set_skeleton(std::make_unique<CSkeletonInstance>(*sprite->skeleton));
    }
    return skeleton().get();
}

void CInstance::set_mask_index(int32_t index) {
    if (index == mask_index()) return;
    mask_index() = index;
    mark_bbox_dirty();
}

void CInstance::set_image_xscale(float value) {
    // A NaN never equals itself, so writing one marks the box each time.
    if (value == image_xscale()) return;
    fields().set(frame_fields::kImageXScale, value);
    note_transform();
    mark_bbox_dirty();
}

void CInstance::set_image_yscale(float value) {
    if (value == image_yscale()) return;
    fields().set(frame_fields::kImageYScale, value);
    note_transform();
    mark_bbox_dirty();
}

// Unlike the single setters, this does not mark the box for recomputing.
void CInstance::restore_image_transform(float xscale, float yscale, float angle) {
    const frame_fields::Row row = fields();
    row.set(frame_fields::kImageXScale, xscale);
    row.set(frame_fields::kImageYScale, yscale);
    row.set(frame_fields::kImageAngle, angle);
    note_transform();
}

void CInstance::set_image_angle(float value) {
    if (value == image_angle()) return;
    fields().set(frame_fields::kImageAngle, value);
    note_transform();
    mark_bbox_dirty();
}

namespace {
// A NaN fails both tests and comes back unchanged.
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace

void CInstance::set_path_position(float value) {
    path_place_to_change().position = clamp01(value);
}

void CInstance::set_path_positionprevious(float value) {
    path_place_to_change().previous = clamp01(value);
}

void CInstance::join_alarm_list(AlarmClocks* clocks, uint64_t order) {
    const frame_fields::Row row = fields();
    row.set(frame_fields::kListClocks, clocks);
    row.set(frame_fields::kListOrder, order);
    // Makes alarm_pass_reaches walk the list during the pass this instance was made in, so that
    // its counts are not run down by that pass.
    clocks->newest_creation = std::max<uint64_t>(clocks->newest_creation, creation_pass());
    run_alarms_by(live_alarm_clocks(row));
}

void CInstance::leave_alarm_list(const AlarmClocks* clocks) {
    const frame_fields::Row row = fields();
    // A call for clocks other than those the instance runs on its list by changes nothing.
    if (list_clocks(row) != clocks || clocks == nullptr) return;
    row.set<AlarmClocks*>(frame_fields::kListClocks, nullptr);
    run_alarms_by(nullptr);
}

bool CInstance::on_alarm_list() const {
    return list_clocks(fields()) != nullptr;
}

// Converts each due frame to a count under the old clocks and back under the new, so the count
// reads the same. Due 103 at clock 100 is a count of 3; at a new clock of 40 it becomes due 43,
// and with null clocks plain 3. The row must still hold the old clocks when this runs.
void CInstance::rebase_running_alarms(AlarmClocks* clocks) {
    const frame_fields::Row row = fields();
    AlarmClocks* const old = alarm_clocks(row);
    const uint64_t order = row.get(frame_fields::kListOrder);
    // Walks a copy of the bits, lowest first, so the body can clear bits in the member itself.
    for (uint32_t running = running_alarms_; running != 0; running &= running - 1) {
        const size_t a = size_t(std::countr_zero(running));
        const int64_t due = row.alarm_due(a);
        // A negative count is kept as itself under any clocks.
        if (due < 0) {
            running_alarms_ &= uint16_t(~(1u << a));
            continue;
        }
        // A count that has already run out reads -1 and is stored as -1; its bit is dropped at the
        // next rebase.
        const int32_t count = alarm_count(due, old, a, order);
        row.set_alarm_due(a, alarm_due(count, clocks, a, order));
    }
}
