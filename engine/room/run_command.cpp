/*
 * Carries out instance and room commands, checking object, sprite and room indices and reporting
 * bad ones through ShowRuntimeError. Instance commands act at once and run the matching events,
 * while room and game requests just record a pending room value for other code to act on. The
 * point commands walk the active list of Run_Room and do nothing without a room.
 */
#include "engine/room/run_command.h"

#include <cmath>
#include <cstdio>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/error_channel.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_run.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/png_file.h"
#include "engine/io/clock.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/room/instance_create.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_state.h"
#include "engine/room/room_table.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

namespace {

// The format must take exactly one int. Text beyond 127 characters is cut off.
void report(const char* format, int32_t number, bool fatal) {
    char message[128];
    std::snprintf(message, sizeof message, format, number);
    ShowRuntimeError(message, fatal);
}

}  // namespace

CInstance* create_instance_depth(int32_t object, float x, float y, float depth) {
    if (!Object_IsValid(object)) {
        report("Creating instance for non-existing object: %d", object, false);
        return nullptr;
    }
    if (Run_Room == nullptr) return nullptr;
    CInstance* instance = Run_Room->create_instance_at_depth(x, y, depth, object);
    // Pre-Create runs ahead of Create, and created is set after both, so code running in either
    // event still sees the instance as not yet created.
    perform_event_gated(instance, instance, object, EV_PRECREATE, 0);
    perform_event_gated(instance, instance, object, EV_CREATE, 0);
    instance->created = true;
    return instance;
}

void change_instance_object(CInstance* instance, int32_t object, bool perform_events) {
    if (!Object_IsValid(object)) {
        report("Asking to change into non-existing object: %d", object, false);
        return;
    }
    // Changing to the object it already has is a no-op, so no events run in that case.
    if (instance == nullptr || instance->object_index == object) return;
    // Destroy and Clean Up must run before change_object, while the instance still has its old
    // object; the creation events after it belong to the new one. An instance already destroyed
    // skips the first pair.
    if (perform_events && !instance->destroyed) {
        perform_event_on_instance(instance, instance, EV_DESTROY, 0);
        perform_event_on_instance(instance, instance, EV_CLEANUP, 0);
    }
    instance->change_object(object);
    if (perform_events) {
        perform_event_on_instance(instance, instance, EV_PRECREATE, 0);
        perform_event_on_instance(instance, instance, EV_CREATE, 0);
    }
}

void set_instance_sprite(CInstance* instance, int32_t sprite) {
    if (!Sprite_IsValid(sprite)) {
        report("Setting instance to non-existing sprite: %d", sprite, false);
        return;
    }
    if (instance != nullptr) instance->set_sprite_index(sprite);
}

void request_room_goto(int32_t room) {
    pending_room_set(room);
    // A plain room request resets the transition kind, so one chosen earlier does not carry over
    // to this change.
    transition_kind_set(0);
    if (!Room_IsValid(room)) {
        report("Unexisting room number: %d", room, true);
        // Replaces the invalid number stored above, so it does not remain as the pending room.
        pending_room_set(ROOM_ABORT);
    }
}

void request_room_previous() {
    // The end of the order is tested here because Room_OrderPrevious has no separate answer for
    // the first room: it would return a fallback room.
    if (g_room.life.room_index == Room_OrderFirst()) {
        ShowRuntimeError("Moving to previous room before the first room.", true);
        pending_room_set(ROOM_ABORT);
        return;
    }
    request_room_goto(Room_OrderPrevious(g_room.life.room_index));
}

void request_room_next() {
    if (g_room.life.room_index == Room_OrderLast()) {
        ShowRuntimeError("Moving to next room after the last room.", true);
        pending_room_set(ROOM_ABORT);
        return;
    }
    request_room_goto(Room_OrderNext(g_room.life.room_index));
}

void request_room_restart() {
    // Restarting is a request for the current index, so it gets the same validity check and
    // transition reset.
    request_room_goto(g_room.life.room_index);
}

void request_game_end() {
    pending_room_set(ROOM_GAME_END);
}

void request_game_restart() {
    pending_room_set(ROOM_RESTART);
    debug_add_event_tag(2, "Game restarted");
}

void destroy_instances_at_point(float x, float y) {
    if (Run_Room == nullptr) return;
    for (CInstance* i : Run_Room->active.taking_next()) {
        // The destroyed flag is read when the loop reaches the instance, so one destroyed earlier
        // in the walk is not destroyed again.
        if (i->collision_point(x, y, true) && !i->destroyed) destroy_instance(i);
    }
}

void change_instances_at_point(float x, float y, int32_t object, bool perform_events) {
    // Checked once before the walk, so a bad index gives one report instead of one per instance
    // hit.
    if (!Object_IsValid(object)) {
        report("Asking to change into non-existing object: %d", object, false);
        return;
    }
    if (Run_Room == nullptr) return;
    for (CInstance* i : Run_Room->active.taking_next()) {
        if (i->collision_point(x, y, true)) change_instance_object(i, object, perform_events);
    }
}

void save_screen_png(const char* name) {
    if (name == nullptr || *name == 0) {
        ShowRuntimeError("Trying to save screen to empty image file name.", false);
        return;
    }
    int width = display_back_buffer_width(), height = display_back_buffer_height();
    // The call receives width and height by address as well, so the later steps use the size it
    // reports. The buffer belongs to this function from here and is released with MemFree after
    // writing.
    uint32_t* pixels = screen_read_pixels(width, height, 0, 0, &width, &height);
    if (pixels == nullptr) return;
    swap_red_blue(pixels, width, height);
    write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), width, height);
    MemFree(pixels);
}

void sleep_frame(int64_t microseconds) {
    sleep_microseconds(microseconds);
}

int32_t count_line_breaks(const char* text) {
    if (text == nullptr) return 0;
    int32_t n = 0;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '\r') {
            ++n;
            // Steps over the LF of a pair so it is not counted again: CR LF, CR, LF in a row with
            // text between them gives 3. Reading p[1] stays within the string, since at worst it
            // is the terminating zero.
            if (p[1] == '\n') ++p;
        } else if (*p == '\n') {
            ++n;
        }
    }
    return n;
}
