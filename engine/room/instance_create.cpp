/*
 * Makes and destroys instances in the running room and runs their events before returning.
 * Creation tests the object first and the room second, so a bad object is reported even when no
 * room is running. Destruction runs its events before the instance is marked and counted.
 */
#include "engine/room/instance_create.h"

#include <cstdio>

#include "engine/code/error_channel.h"
#include "engine/code/play_trace.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"

CInstance* create_instance(int32_t object, float x, float y) {
    if (!Object_IsValid(object)) {
        char message[96];
        std::snprintf(message, sizeof message, "Creating instance for non-existing object: %d", object);
        ShowRuntimeError(message, false);
        return nullptr;
    }
    if (Run_Room == nullptr) return nullptr;
    CInstance* instance = Run_Room->create_instance(x, y, object);
    perform_event_gated(instance, instance, object, EV_PRECREATE, 0);
    perform_event_gated(instance, instance, object, EV_CREATE, 0);
    // Set once both events have returned, not before.
    instance->created = true;
    return instance;
}

void destroy_instance(CInstance* instance) {
    if (instance == nullptr || instance->destroyed) return;
    // Set before the events run, so a nested call for the same instance from Destroy or Clean Up
    // returns at the guard above.
    instance->destroyed = true;
    play_trace_instance_destroyed(instance);
    perform_event_on_instance(instance, instance, EV_DESTROY, 0);
    perform_event_on_instance(instance, instance, EV_CLEANUP, 0);
    instance->set_marked(true);
    ++instance_deletion_count();
}
