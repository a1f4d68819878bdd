#pragma once
// The verbs that write the object group of the hot counters; other areas read g_hot.object directly.
// The marks an instance's field writes set have their verbs beside those fields (frame_fields.h).
// What must move with an event moves in the event's verb: a pass takes its number only from
// object_begin_pass, a change a run looks at steps the stamp only through object_note_run_change.

#include <cstdint>

#include "engine/base/hot_counters.h"

// An event pass over instances begins: the pass counter steps, and the number returned is the
// pass's own (an instance made during the pass has a later one, and the pass skips it).
inline uint64_t object_begin_pass() {
    return g_hot.object.pass_counter_++;
}

// The passes are counted from 0 again (a test's start; a reset of the engine clears the group).
inline void object_restart_passes() {
    g_hot.object.pass_counter_ = 0;
}

// A change a run of one object's instances looks at before its next instance: an object's instance
// list, an instance's change of object, the event handlers, a room change asked for.
inline void object_note_run_change() {
    ++g_hot.object.run_stamp_;
}

// The motion pass begins: whether an instance may have been given motion since the last one, the
// mark cleared for the next.
inline bool object_take_may_move() {
    if (!g_hot.object.may_move()) return false;
    g_hot.object.may_move_ = false;
    return true;
}

// The update pass begins a walk that tells whether an instance runs a time line or follows a path:
// both marks are cleared, a start during the walk sets them again, and the walk adds what it found.
inline void object_clear_timeline_and_path_marks() {
    g_hot.object.timelines_may_run_ = g_hot.object.paths_may_be_followed_ = false;
}
inline void object_add_timeline_and_path_marks(bool timeline_found, bool path_found) {
    g_hot.object.timelines_may_run_ |= timeline_found;
    g_hot.object.paths_may_be_followed_ |= path_found;
}

// The hook called when a box becomes dirty in the spatial-index collision mode (null: none).
inline void object_set_bbox_changed_hook(void (*hook)(CInstance* instance)) {
    g_hot.object.bbox_changed_ = hook;
}

// The instance pool reserved its region: the distance from a slot's address, shifted down to its
// eighth, to its row of the per-frame fields, and the first slot.
inline void object_set_instance_rows(uintptr_t rows, char* slots) {
    g_hot.object.instance_rows_ = rows;
    g_hot.object.instance_slots_ = slots;
}

// The object table changed: the objects by index and their count.
inline void object_publish_objects(CObject* const* objects, uint32_t slots) {
    g_hot.object.objects_ = objects;
    g_hot.object.object_slots_ = slots;
}
