// The instance copy: one instance takes over another's state, id and variables.

#include "engine/object/instance.h"
#include "engine/object/instance_store.h"
#include "engine/object/object.h"
#include "engine/skeleton/skeleton_sprite.h"

// Turns this instance into a copy of s while keeping its registration with the instance store in
// step. The old object is left first, while the pointer to it is still held, and the new one is
// joined further down only when add is true. Without add, the instance points at the object of s
// but this call does not register it there. Motion, box and drawing state are taken over as they
// stand in s rather than worked out again.
void CInstance::assign(const CInstance& s, bool add) {
    if (object != nullptr) InstanceStore::leave_object(object, this);
    object = nullptr;
    carried_over = false;
    id = s.id;
    sprite_index() = s.sprite_index();
    if (s.skeleton() != nullptr) set_skeleton(CSkeletonInstance::copy_pose(*s.skeleton()));
    image_index() = s.image_index();
    image_speed() = s.image_speed();
    restore_image_transform(s.image_xscale(), s.image_yscale(), s.image_angle());
    set_image_alpha(s.image_alpha());
    set_image_blend(s.image_blend());
    mask_index() = s.mask_index();
    set_depth(s.depth());
    precise = s.precise;
    x() = s.x(), y() = s.y(), set_xstart(s.xstart()), set_ystart(s.ystart()), xprevious() = s.xprevious(),
    yprevious() = s.yprevious();
    // The keep_ forms are used because set_speed and set_direction would derive hspeed and vspeed
    // anew; here all four values come from the source, so rounding cannot make the copy drift.
    keep_direction(s.direction()), keep_speed(s.speed());
    write_cold(&InstanceCold::friction, s.friction());
    set_gravity_direction(s.gravity_direction());
    write_cold(&InstanceCold::gravity, s.gravity());
    hspeed() = s.hspeed(), vspeed() = s.vspeed();
    // The flag follows the source: when its box is still due, the edges copied below are stale
    // here too and get recomputed at the next refresh.
    bbox_dirty() = false;
    if (s.bbox_dirty()) mark_bbox_dirty();
    bbox_left = s.bbox_left, bbox_top = s.bbox_top, bbox_right = s.bbox_right, bbox_bottom = s.bbox_bottom;
    visible() = s.visible(), solid = s.solid, persistent = s.persistent;
    object_index = s.object_index;
    object = s.object;
    // Joining has to wait until object holds the new pointer.
    if (add && object != nullptr) InstanceStore::join_object(object, this);
    set_alarms(s.alarms());
    // Variables: every slot of the source, strings and arrays shared with their counts raised.
    copy_slots_from(s);
    marked_ = s.marked();
    deactivated_ = s.deactivated();
    note_life();
    set_path_index(s.path_index());
    set_path_place(s.path_place());
    set_path_speed(s.path_speed()), set_path_scale(s.path_scale());
    set_path_orientation(s.path_orientation()), set_path_endaction(s.path_endaction());
    set_timeline_index(s.timeline_index());
    set_timeline_position_previous(s.timeline_position_previous());
    set_timeline_position(s.timeline_position()), set_timeline_speed(s.timeline_speed());
    set_timeline_running(s.timeline_running());
    set_timeline_loop(s.timeline_loop());
    set_creation_code(s.creation_code()), set_precreate_code(s.precreate_code());
    outside_room = s.outside_room;
    set_layer_id(s.layer_id());
}
