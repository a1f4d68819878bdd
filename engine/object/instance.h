#pragma once
// A placed or created instance of a game object: identity, membership of the room's lists, the
// flags that queries and passes test, position, motion, sprite and image state, alarms, path and
// time-line state, and its variable slots. The fields every frame's passes read of every instance
// live apart from it, in the dense arrays of frame_fields.h, and so do those most instances hold
// at their defaults (its sparse fields: image transform and colour, layer, depths, start place,
// direction and speed, alarm clocks), whose pages stay unwritten while they do; those few
// instances use (path and time line, physics body, friction and gravity, creation code, the
// spatial index's links) live in a cold record made on the first write of one of them.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/base/hot_counters.h"
#include "engine/object/frame_fields.h"
#include "engine/object/instance_link.h"
#include "engine/object/instance_pool.h"
#include "engine/object/script_object.h"

class CObject;
class CCode;
class CInstance;
struct CPhysicsObject;
class CSkeletonInstance;

// Either float is other than +0 or -0 (NaN included): a test of their bits, without the compares.
inline bool either_nonzero(float a, float b) {
    return ((std::bit_cast<uint32_t>(a) | std::bit_cast<uint32_t>(b)) << 1) != 0;
}

// An instance's skeleton state, read as a pointer; owned and set by the instance only, which
// keeps whether its box comes from its mask alone.
class InstanceSkeleton {
public:
    explicit InstanceSkeleton(CSkeletonInstance* state) : state_(state) {}
    CSkeletonInstance* get() const { return state_; }
    CSkeletonInstance* operator->() const { return state_; }
    CSkeletonInstance& operator*() const { return *state_; }
    bool operator==(std::nullptr_t) const { return state_ == nullptr; }

private:
    CSkeletonInstance* state_;
};

// What few instances use, kept apart from the instance and made on the first write of one of its
// fields; an instance without one reads each field as its default here.
struct InstanceCold : ObjectExtras {
    float friction = 0, gravity = 0, gravity_direction = 270;
    float path_speed = 0, path_scale = 1, path_orientation = 0;
    int32_t path_endaction = 0;
    float path_xstart = 0, path_ystart = 0;
    int32_t timeline_index = -1;
    float timeline_position_previous = 0, timeline_position = 0, timeline_speed = 1;
    bool timeline_loop = false;
    uint32_t mouse_state = 2;
    CPhysicsObject* physics_object = nullptr;  // owned; null without a body
    CCode* creation_code = nullptr;
    CCode* precreate_code = nullptr;
    CObject* old_object = nullptr;
    // The instance's links in the spatial index's lists.
    InstanceLink moved_link;
    InstanceLink dirty_link;
};

// Where a pass's run may take instances without testing their objects, in a list of `size` from
// `at`: the list's end, or with an object change queued (an instance on the list may be another
// object's now) past the one instance the pass tested. The instance store answers it.
size_t untested_run_end(size_t size, size_t at);

class CInstance : public VQObjectBase {
public:
    // Made in a slot of the instance pool, on a cache line's boundary, so that the fields the
    // passes read fill whole lines. The type's alignment stays as it is for objects that stand in
    // for an instance.
    static void* operator new(size_t size) {
        static_assert(sizeof(CInstance) <= instance_pool::kSlotSize &&
                      alignof(CInstance) <= instance_pool::kSlotAlignment);
        if (size > instance_pool::kSlotSize) throw std::bad_alloc();
        return instance_pool::take();
    }
    static void operator delete(void* instance) { instance_pool::give_back(instance); }
    // Its variables are kept by the layout of the object it is made of, which it keeps when its
    // object changes; it has no slot until it writes one, and counts the name registry's instance
    // variables as its own. With add_to_lists the instance joins its object's instance lists.
    CInstance(float x, float y, int32_t id, int32_t object_index, bool add_to_lists);
    ~CInstance() override;

    // Stores the index (-1 is stored as 0), moves the instance to that object's lists and takes
    // the object's mask, depth, flags and sprite.
    void set_object_index(int32_t index, bool add_to_lists);
    // Queues a change of object, applied between passes by apply_object_changes; a physics body
    // is rebuilt for the new object at once.
    void change_object(int32_t index);
    // Leaves the old object's lists, joins the new object's and is re-inserted by depth.
    void apply_object_change();
    // Becomes a copy of the source: its state, id and variables; with add it joins the object's
    // lists.
    void assign(const CInstance& source, bool add);

    void set_sprite_index(int32_t index);
    // A skeleton sprite counts the frames of its current animation.
    int32_t get_image_number() const;
    // The skeleton state, made on first use when the sprite is a skeleton sprite; null otherwise.
    CSkeletonInstance* get_skeleton() const;
    void set_mask_index(int32_t index);
    void set_image_xscale(float value);
    void set_image_yscale(float value);
    void set_image_angle(float value);
    // The image's scales and angle as a saved or copied instance had them, its box left as it is
    // (the caller sets it).
    void restore_image_transform(float xscale, float yscale, float angle);
    void set_position(float new_x, float new_y);
    // One coordinate of the place, the other kept.
    void set_x(float value);
    void set_y(float value);
    // x + dx and y + dy written, as set_x and then set_y would write them, in one write of the
    // pair (frame_fields::Row::move_by).
    void move_by(double dx, double dy);
    // The alarms' counts live among the per-frame fields as their due frames (frame_fields.h):
    // an index outside them reads as -1 and writes nothing. An alarm never set reads as -1 without
    // its column read, and a -1 written to it writes nothing.
    int32_t get_alarm(int32_t index) const {
        if (index < 0 || index >= kInstanceAlarms || (written_columns() & (1u << index)) == 0) return -1;
        const frame_fields::Row row = fields();
        return alarm_count(row.alarm_due(size_t(index)), alarm_clocks(row), size_t(index),
                           row.get(frame_fields::kListOrder));
    }
    void set_alarm(int32_t index, int32_t value) { set_alarm(index, value, fields()); }
    // The same with its row (fields()) found by the caller.
    void set_alarm(int32_t index, int32_t value, frame_fields::Row row) {
        if (index < 0 || index >= kInstanceAlarms) return;
        const uint16_t bit = uint16_t(1u << index);
        if (value == -1 && (written_columns_ & bit) == 0) return;
        written_columns_ |= bit;
        if (value >= 0) running_alarms_ |= bit;
        row.set_alarm_due(size_t(index), alarm_due(value, alarm_clocks(row), size_t(index),
                                                   row.get(frame_fields::kListOrder)));
    }
    std::array<int32_t, kInstanceAlarms> alarms() const {
        std::array<int32_t, kInstanceAlarms> counts;
        for (int32_t a = 0; a < kInstanceAlarms; ++a) counts[size_t(a)] = get_alarm(a);
        return counts;
    }
    void set_alarms(const std::array<int32_t, kInstanceAlarms>& counts) {
        for (int32_t a = 0; a < kInstanceAlarms; ++a) set_alarm(a, counts[size_t(a)]);
    }
    void set_path_position(float value);
    void set_path_positionprevious(float value);
    void set_friction(float value) {
        write_cold(&InstanceCold::friction, value);
        note_motion();
    }
    void set_gravity(float value) {
        write_cold(&InstanceCold::gravity, value);
        note_motion();
    }
    // The path followed (a negative index: none). path_start and path_end set it with the rest of
    // the path's state.
    void set_path_index(int32_t value) {
        fields().set_path_index(value);
        note_motion();
    }
    void set_deactivated(bool flag) {
        deactivated_ = flag;
        note_life();
    }
    // Marked for deletion (or back, as a loaded or copied instance can be).
    void set_marked(bool flag) {
        marked_ = flag;
        note_life();
    }
    bool marked() const { return marked_; }
    bool deactivated() const { return deactivated_; }
    // The instance joins the end of the list of the object whose alarm clocks are given, at the
    // place `order` in the list's order, or leaves it: its alarms run by those clocks while it is
    // on the list and live.
    void join_alarm_list(AlarmClocks* clocks, uint64_t order);
    void leave_alarm_list(const AlarmClocks* clocks);
    // On some object's alarm list.
    bool on_alarm_list() const;
    // The place in its list's order.
    uint64_t list_order() const { return fields().get(frame_fields::kListOrder); }

    // Puts the instance on a path (a negative path takes it off); relative paths start where the
    // instance stands, absolute ones move it to the path's point at the start position.
    void path_start(int32_t path, float speed, float scale, float orientation, bool relative,
                    int32_t end_action);
    // Advances along the path and moves the instance; true when the end was passed with a
    // non-zero path speed (the caller raises End of Path).
    bool path_step();
    // Marks the bounding box for recomputation; the same with the instance's row found by the
    // caller.
    void mark_bbox_dirty();
    void mark_bbox_dirty(frame_fields::Row row);

    // Motion: speed and direction kept consistent with hspeed and vspeed.
    void compute_speed_direction();
    void compute_hspeed_vspeed();
    void set_direction(float value);
    void set_speed(float value);
    void set_hspeed(float value);
    void set_vspeed(float value);
    // Adds a vector of the length in the direction (degrees).
    void add_motion(float dir, float length);
    void apply_friction_gravity();

    // Collision of the instance's mask with a shape in room coordinates; refreshes the box first.
    bool collision_point(float px, float py, bool prec);
    bool collision_rectangle(float x1, float y1, float x2, float y2, bool prec);
    bool collision_ellipse(float x1, float y1, float x2, float y2, bool prec);
    bool collision_line(float x1, float y1, float x2, float y2, bool prec);

    // Neither marked nor deactivated: seen by queries, event passes and with-blocks. One test of
    // the due pass, which stands for none exactly then.
    bool is_live() const { return fields().is_live(); }
    // Live and made before the pass: it takes the pass's events.
    bool due_in(uint64_t pass) const { return fields().due_in(pass); }
    // The box comes from the mask's numbers alone: the image at scale 1 in both directions,
    // unturned, and no skeleton state.
    bool plain_box() const { return fields().flags().plain_box; }
    // Either speed is other than +0 or -0 (NaN included), in one test.
    bool either_speed_nonzero() const { return fields().either_speed_nonzero(); }
    // The box is still to be computed, from the mask's numbers alone, in one test.
    bool box_due_from_mask() const { return fields().box_due_from_mask(); }
    // The sprite and the mask as one number.
    uint64_t mask_key() const { return fields().mask_key(); }
    // Moved by its speeds alone: no friction, no gravity (either of them +0 or -0), on no path.
    bool plain_motion() const { return fields().flags().plain_motion; }

    // The fields every frame's passes read, kept apart from the instance in the dense arrays ahead
    // of the pool's slots (frame_fields.h), in the row found from the instance's address; each
    // read and written as the field itself.
    frame_fields::Row fields() const { return frame_fields::Row::of(this); }
    float& x() { return fields().position().x; }
    float x() const { return fields().position().x; }
    float& y() { return fields().position().y; }
    float y() const { return fields().position().y; }
    float& xprevious() { return fields().previous().x; }
    float xprevious() const { return fields().previous().x; }
    float& yprevious() { return fields().previous().y; }
    float yprevious() const { return fields().previous().y; }
    MotionField<float>& hspeed() { return fields().speeds().h; }
    float hspeed() const { return fields().speeds().h; }
    MotionField<float>& vspeed() { return fields().speeds().v; }
    float vspeed() const { return fields().speeds().v; }
    float& image_index() { return fields().image().index; }
    float image_index() const { return fields().image().index; }
    float& image_speed() { return fields().image().speed; }
    float image_speed() const { return fields().image().speed; }
    int32_t& sprite_index() { return fields().sprites().sprite; }
    int32_t sprite_index() const { return fields().sprites().sprite; }
    int32_t& mask_index() { return fields().sprites().mask; }
    int32_t mask_index() const { return fields().sprites().mask; }
    // The path place and the time line's run live in columns few instances write: one that has
    // written neither reads both as 0 without its column read, and a 0 written there writes
    // nothing, so that the pages of instances that never follow a path or run a time line stay
    // unbacked.
    frame_fields::PathPlace path_place() const {
        return (written_columns() & kWrotePathPlace) != 0 ? fields().path_place()
                                                          : frame_fields::PathPlace{0, 0};
    }
    float path_position() const { return path_place().position; }
    float path_positionprevious() const { return path_place().previous; }
    // The path position and its previous one, to be written: the update pass copies the one into
    // the other from now on.
    frame_fields::PathPlace& path_place_to_change() {
        note_written(kWrotePathPlace);
        return fields().path_place_to_change();
    }
    // Both at once: the update pass copies from now on unless they are the same.
    void set_path_place(const frame_fields::PathPlace& place) {
        if ((written_columns() & kWrotePathPlace) == 0) {
            if ((std::bit_cast<uint32_t>(place.position) | std::bit_cast<uint32_t>(place.previous)) == 0)
                return;
            note_written(kWrotePathPlace);
        }
        fields().set_path_place(place);
    }
    // Written by set_path_index and path_start only.
    int32_t path_index() const { return fields().flags().path_index; }
    bool& bbox_dirty() { return fields().box_dirty(); }
    bool bbox_dirty() const { return fields().flags().box_dirty; }
    bool& visible() { return fields().visible(); }
    bool visible() const { return fields().flags().visible; }
    void set_timeline_running(bool running) {
        if ((written_columns() & kWroteTimeline) == 0) {
            if (!running) return;
            note_written(kWroteTimeline);
        }
        fields().set_timeline_running(running);
    }
    bool timeline_running() const {
        return (written_columns() & kWroteTimeline) != 0 && fields().timeline_running();
    }

    // The fields most instances hold at their defaults, kept apart from the instance in sparse
    // arrays among the dense fields (frame_fields::Sparse): a write of the value held writes
    // nothing.
    float image_xscale() const { return fields().get(frame_fields::kImageXScale); }
    float image_yscale() const { return fields().get(frame_fields::kImageYScale); }
    float image_angle() const { return fields().get(frame_fields::kImageAngle); }
    // The size times the image's scale (kImageXScale or kImageYScale): the size itself while both
    // scales are the default, 1, as the product gives it, with the scale not read. Both are told
    // by one test, which a read of the other size then shares.
    double times_image_scale(double size, frame_fields::Sparse<float> scale) const {
        const frame_fields::Row row = fields();
        return row.holds_default(frame_fields::kImageScales) ? size : size * double(row.get(scale));
    }
    float image_alpha() const { return fields().get(frame_fields::kImageAlpha); }
    void set_image_alpha(float value) { fields().set(frame_fields::kImageAlpha, value); }
    uint32_t image_blend() const { return fields().get(frame_fields::kImageBlend); }
    void set_image_blend(uint32_t value) { fields().set(frame_fields::kImageBlend, value); }
    int32_t layer_id() const { return fields().get(frame_fields::kLayerId); }
    void set_layer_id(int32_t value) { fields().set(frame_fields::kLayerId, value); }
    float depth() const { return fields().get(frame_fields::kDepth); }
    void set_depth(float value) { fields().set(frame_fields::kDepth, value); }
    // The depth it was put on the room's list by (InstanceList::insert_by_depth).
    float list_depth() const { return fields().get(frame_fields::kListDepth); }
    void set_list_depth(float value) { fields().set(frame_fields::kListDepth, value); }
    float xstart() const { return fields().get(frame_fields::kXStart); }
    void set_xstart(float value) { fields().set(frame_fields::kXStart, value); }
    float ystart() const { return fields().get(frame_fields::kYStart); }
    void set_ystart(float value) { fields().set(frame_fields::kYStart, value); }
    // Kept with hspeed and vspeed by set_direction, set_speed and the speeds' setters; written
    // alone (the speeds left as they are) by keep_direction and keep_speed.
    float direction() const { return fields().get(frame_fields::kDirection); }
    float speed() const { return fields().get(frame_fields::kSpeed); }
    void keep_direction(float value) { fields().set(frame_fields::kDirection, value); }
    void keep_speed(float value) { fields().set(frame_fields::kSpeed, value); }
    // The last with-block gathering that took it (0: none).
    uint64_t with_gathering() const { return fields().get(frame_fields::kWithGathering); }
    void set_with_gathering(uint64_t value) { fields().set(frame_fields::kWithGathering, value); }
    // The last round of the spatial collision pass that searched from it (-1: none).
    int32_t collision_round() const { return fields().get(frame_fields::kCollisionRound); }
    void set_collision_round(int32_t value) { fields().set(frame_fields::kCollisionRound, value); }
    // The pass counter when the instance was made: it takes the events of later passes. Its due
    // pass holds it while it is live.
    uint64_t creation_pass() const {
        const frame_fields::Row row = fields();
        const uint64_t due = row.due_from();
        return due != UINT64_MAX ? due : row.get(frame_fields::kParkedPass);
    }
    InstanceSkeleton skeleton() const { return InstanceSkeleton(fields().get(frame_fields::kSkeleton)); }

    // The fields of the cold record, each read as its default while the instance has none, and
    // written through it: a write of the default to an instance without one makes none.
    float friction() const { return cold().friction; }
    float gravity() const { return cold().gravity; }
    float gravity_direction() const { return cold().gravity_direction; }
    void set_gravity_direction(float value) { write_cold(&InstanceCold::gravity_direction, value); }
    float path_speed() const { return cold().path_speed; }
    void set_path_speed(float value) { write_cold(&InstanceCold::path_speed, value); }
    float path_scale() const { return cold().path_scale; }
    void set_path_scale(float value) { write_cold(&InstanceCold::path_scale, value); }
    float path_orientation() const { return cold().path_orientation; }
    void set_path_orientation(float value) { write_cold(&InstanceCold::path_orientation, value); }
    int32_t path_endaction() const { return cold().path_endaction; }
    void set_path_endaction(int32_t value) { write_cold(&InstanceCold::path_endaction, value); }
    float path_xstart() const { return cold().path_xstart; }
    void set_path_xstart(float value) { write_cold(&InstanceCold::path_xstart, value); }
    float path_ystart() const { return cold().path_ystart; }
    void set_path_ystart(float value) { write_cold(&InstanceCold::path_ystart, value); }
    int32_t timeline_index() const { return cold().timeline_index; }
    void set_timeline_index(int32_t value) { write_cold(&InstanceCold::timeline_index, value); }
    float timeline_position_previous() const { return cold().timeline_position_previous; }
    void set_timeline_position_previous(float value) {
        write_cold(&InstanceCold::timeline_position_previous, value);
    }
    float timeline_position() const { return cold().timeline_position; }
    void set_timeline_position(float value) { write_cold(&InstanceCold::timeline_position, value); }
    float timeline_speed() const { return cold().timeline_speed; }
    void set_timeline_speed(float value) { write_cold(&InstanceCold::timeline_speed, value); }
    bool timeline_loop() const { return cold().timeline_loop; }
    void set_timeline_loop(bool value) { write_cold(&InstanceCold::timeline_loop, value); }
    uint32_t mouse_state() const { return cold().mouse_state; }
    void set_mouse_state(uint32_t value) { write_cold(&InstanceCold::mouse_state, value); }
    CPhysicsObject* physics_object() const { return cold().physics_object; }
    void set_physics_object(CPhysicsObject* value) { write_cold(&InstanceCold::physics_object, value); }
    CCode* creation_code() const { return cold().creation_code; }
    void set_creation_code(CCode* value) { write_cold(&InstanceCold::creation_code, value); }
    CCode* precreate_code() const { return cold().precreate_code; }
    void set_precreate_code(CCode* value) { write_cold(&InstanceCold::precreate_code, value); }
    CObject* old_object() const { return cold().old_object; }
    void set_old_object(CObject* value) { write_cold(&InstanceCold::old_object, value); }
    // The spatial index's links: the record is made for them. The ones made, null without a
    // record (the instance is on none of the index's lists).
    InstanceLink& moved_link() { return cold_to_write().moved_link; }
    InstanceLink& dirty_link() { return cold_to_write().dirty_link; }
    InstanceLink* made_link(bool dirty) {
        if (extras_ == nullptr) return nullptr;
        InstanceCold& c = static_cast<InstanceCold&>(*extras_);
        return dirty ? &c.dirty_link : &c.moved_link;
    }
    const InstanceLink* made_moved_link() const {
        return extras_ != nullptr ? &static_cast<const InstanceCold&>(*extras_).moved_link : nullptr;
    }
    // The instance has a cold record.
    bool has_cold_record() const { return extras_ != nullptr; }

    // Instances start on a cache line, in slots of the pool one after another, their rows of the
    // dense fields found from their addresses (fields()). The first line holds the script-object
    // header's slots (the slot pointer, layout and counts the variable reads use, and a few
    // variables themselves), the second the header's end, the flags, the object index, the id,
    // the room list's links, the object and the box. The due pass among the dense fields (the
    // first pass whose events the instance takes: the one its making came before while it is
    // live, none, the largest, while it is marked or deactivated) is kept by every write of the
    // two.
private:
    // The columns of its row that no instance writes until it must (kWroteAlarms and the rest,
    // below). Those it wrote are cleared when it goes, for the slot's next instance.
    uint16_t written_columns_ = 0;
    // Written by set_marked and set_deactivated only, which keep the due pass.
    bool marked_ : 1 = false;
    bool deactivated_ : 1 = false;

public:
    bool solid : 1 = false;
    bool precise : 1 = false;
    bool destroyed : 1 = false;
    bool persistent : 1 = false;
    bool created : 1 = false;
    bool outside_room : 1 = false;
    bool on_layer : 1 = false;
    // The store's marks, seldom written.
    bool off_object_lists : 1 = false;  // taken off its objects' lists ahead of its deletion
    bool carried_over : 1 = false;
    bool object_change_queued : 1 = false;  // on the store's object-change queue
    bool depth_change_queued : 1 = false;   // on the store's depth-change queue
    bool leaving_old_object : 1 = false;    // taken off its old object's lists by a batch of changes
    bool held_by_store : 1 = false;         // from InstanceStore::enter to leave: it has a handle

private:
    // The alarms that may hold a running count, bit a for alarm a: no other does, so a change of
    // clocks rebases only these.
    uint16_t running_alarms_ = 0;
    static_assert(kInstanceAlarms <= 16);

public:
    int32_t object_index = 0;
    int32_t id = 0;

private:
    // Links of the room list the instance is on, as pool places plus one (0: none), reached
    // through InstanceList only.
    friend class InstanceList;
    uint32_t next_place_ = 0;
    uint32_t prev_place_ = 0;

public:
    CObject* object = nullptr;
    int32_t bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;

private:
    // The marked or deactivated instance's due pass stands for none; the pass it was made in is
    // parked apart meanwhile.
    void note_life() {
        const frame_fields::Row row = fields();
        const uint64_t made = creation_pass();
        if (marked_ || deactivated_) {
            row.set(frame_fields::kParkedPass, made);
            row.due_from() = UINT64_MAX;
        } else {
            row.due_from() = made;
        }
        if (alarm_clocks(row) != live_alarm_clocks(row)) run_alarms_by(live_alarm_clocks(row));
    }
    // The clocks its alarms run by (null: they stand still), those of the object whose list it is
    // on (null: none; an object none of whose alarms is walked keeps none), and its place in that
    // list's order (kListOrder).
    static AlarmClocks* alarm_clocks(frame_fields::Row row) { return row.get(frame_fields::kAlarmClocks); }
    static AlarmClocks* list_clocks(frame_fields::Row row) { return row.get(frame_fields::kListClocks); }
    static AlarmClocks* live_alarm_clocks(frame_fields::Row row) {
        return row.is_live() ? list_clocks(row) : nullptr;
    }
    // The alarms run by other clocks (null: they stand still), their counts kept.
    void run_alarms_by(AlarmClocks* clocks) {
        const frame_fields::Row row = fields();
        if (running_alarms_ != 0 && clocks != alarm_clocks(row)) rebase_running_alarms(clocks);
        row.set(frame_fields::kAlarmClocks, clocks);
    }
    void rebase_running_alarms(AlarmClocks* clocks);
    uint32_t written_columns() const { return written_columns_; }
    void note_written(uint16_t bits) { written_columns_ |= bits; }
    // The columns it wrote back to their defaults: the alarms to no count, the path place to 0,
    // the time line to not running; and every sparse field.
    void clear_written_columns() const {
        const frame_fields::Row row = fields();
        for (uint32_t written = written_columns_ & kWroteAlarms; written != 0; written &= written - 1)
            row.set_alarm_due(size_t(std::countr_zero(written)), -1);
        if ((written_columns_ & kWrotePathPlace) != 0) row.set_path_place({0, 0});
        if ((written_columns_ & kWroteTimeline) != 0) row.set_timeline_running(false);
        row.clear_sparse();
    }

    // Any write of friction, gravity or the path may give the instance motion; its plain motion
    // (no friction, no gravity and no path) told by the floats' bits, as the motion pass tests
    // them.
    void note_motion() {
        object_note_motion();
        fields().set_plain_motion(!either_nonzero(friction(), gravity()) && fields().flags().path_index < 0);
    }
    // Its plain box (angle 0 of either sign, both scales exactly 1 and no skeleton state: kept by
    // every write of the four, the state made on first use by a reader) told by the floats' bits
    // in one test (a NaN or any other value leaves a bit set) and the skeleton state.
    void note_transform() const {
        constexpr uint32_t kOne = 0x3F800000u;
        fields().set_plain_box(((std::bit_cast<uint32_t>(image_angle()) << 1) |
                                (std::bit_cast<uint32_t>(image_xscale()) ^ kOne) |
                                (std::bit_cast<uint32_t>(image_yscale()) ^ kOne)) == 0 &&
                               skeleton() == nullptr);
    }
    // The skeleton state replaced (null: none), and plain_box_ told again.
    void set_skeleton(std::unique_ptr<CSkeletonInstance> state) const;

    // The cold record, or the defaults without one; the record to write, made on first use.
    static constexpr InstanceCold kNoColdRecord{};
    const InstanceCold& cold() const {
        return extras_ != nullptr ? static_cast<const InstanceCold&>(*extras_) : kNoColdRecord;
    }
    InstanceCold& cold_to_write() { return static_cast<InstanceCold&>(extras()); }
    ObjectExtras* make_extras() override;
    template <class T>
    void write_cold(T InstanceCold::*field, T value) {
        if (extras_ == nullptr && std::memcmp(&(kNoColdRecord.*field), &value, sizeof(T)) == 0) return;
        cold_to_write().*field = value;
    }

private:
    // The columns of written_columns_: bit a for alarm a, then the path place and the time line's
    // run.
    static constexpr uint16_t kWroteAlarms = (1u << kInstanceAlarms) - 1;
    static constexpr uint16_t kWrotePathPlace = 1u << kInstanceAlarms;
    static constexpr uint16_t kWroteTimeline = 1u << (kInstanceAlarms + 1);
    static_assert(kInstanceAlarms + 2 <= 16);
};
static_assert(sizeof(VQObjectBase) == 88, "the hot fields' cache lines assume the header's size");
static_assert(sizeof(CInstance) == instance_pool::kSlotSize, "the instance fills its slot");

// Something listens to the boxes marked for recomputation: only the spatial index does, and only
// while its collision mode is on (the game's options fix it).
inline bool bbox_marks_heard() {
    return g_hot.data.spatial_collisions() && g_hot.object.bbox_changed() != nullptr;
}

// Inline: every move of every instance comes here.
inline void CInstance::mark_bbox_dirty(frame_fields::Row row) {
    row.box_dirty() = true;
    if (bbox_marks_heard()) [[unlikely]]
        g_hot.object.bbox_changed()(this);
}
inline void CInstance::mark_bbox_dirty() {
    mark_bbox_dirty(fields());
}

inline void CInstance::set_position(float new_x, float new_y) {
    // A NaN compares unequal and so counts as a change.
    const frame_fields::Row row = fields();
    frame_fields::Position& at = row.position();
    if (new_x == at.x && new_y == at.y) return;
    at = {new_x, new_y};
    mark_bbox_dirty(row);
}

// The box is marked when the coordinate written changes, as a NaN always does.
inline void CInstance::set_x(float value) {
    if (fields().move(frame_fields::kX, value) && bbox_marks_heard()) [[unlikely]]
        g_hot.object.bbox_changed()(this);
}
inline void CInstance::set_y(float value) {
    if (fields().move(frame_fields::kY, value) && bbox_marks_heard()) [[unlikely]]
        g_hot.object.bbox_changed()(this);
}
// The index hears once what the two writes would tell it twice: the box is at its list's head.
inline void CInstance::move_by(double dx, double dy) {
    if (fields().move_by(dx, dy) && bbox_marks_heard()) [[unlikely]]
        g_hot.object.bbox_changed()(this);
}
