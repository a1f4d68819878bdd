#include "engine/object/room_in_play.h"

#include "engine/base/hot_counters.h"
#include "engine/object/frame_fields.h"
#include "engine/object/instance.h"
#include "engine/object/object_state.h"

void RoomInPlay::apply_activation() {
    for (CInstance* i : deactivated.taking_next()) {
        if (!i->deactivated()) {
            deactivated.unlink(i);
            active.insert_by_depth(i);
            if (i->object != nullptr) InstanceStore::join_object(i->object, i);
            // Destroyed while deactivated: the next purge of the active list removes it.
            if (i->marked()) ++g_object.deletion_count;
        }
    }
    for (CInstance* i : active.taking_next()) {
        if (i->deactivated()) {
            active.unlink(i);
            deactivated.append(i);
            if (i->object != nullptr) InstanceStore::leave_object(i->object, i);
        }
    }
}

RoomInPlay* room_in_play() {
    return g_object.room_in_play;
}

void room_in_play_set(RoomInPlay* room) {
    g_object.room_in_play = room;
    // Its instances were put on its lists before the update pass last walked another room's.
    object_note_timeline_started();
    object_note_path_followed();
}

int32_t& instance_deletion_count() {
    return g_object.deletion_count;
}
