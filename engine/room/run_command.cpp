#include "engine/room/run_command.h"

#include <cmath>
#include <cstdio>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/error_channel.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/run_state.h"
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
#include "engine/room/room_table.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

namespace {

void report(const char* format, int32_t number, bool fatal) {
    char message[128];
    std::snprintf(message, sizeof message, format, number);
    ShowRuntimeError(message, fatal);
}

bool free_at(CInstance* self, float x, float y, bool all) {
    return all ? place_empty_at(self, x, y) : place_free_at(self, x, y);
}

}  // namespace

CInstance* create_instance_depth(int32_t object, float x, float y, float depth) {
    if (!Object_IsValid(object)) {
        report("Creating instance for non-existing object: %d", object, false);
        return nullptr;
    }
    if (Run_Room == nullptr) return nullptr;
    CInstance* instance = Run_Room->create_instance_at_depth(x, y, depth, object);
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
    if (instance == nullptr || instance->object_index == object) return;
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
    g_pendingRoom = room;
    g_transitionKind = 0;
    if (!Room_IsValid(room)) {
        report("Unexisting room number: %d", room, true);
        g_pendingRoom = ROOM_ABORT;
    }
}

void request_room_previous() {
    if (g_roomIndex == Room_OrderFirst()) {
        ShowRuntimeError("Moving to previous room before the first room.", true);
        g_pendingRoom = ROOM_ABORT;
        return;
    }
    request_room_goto(Room_OrderPrevious(g_roomIndex));
}

void request_room_next() {
    if (g_roomIndex == Room_OrderLast()) {
        ShowRuntimeError("Moving to next room after the last room.", true);
        g_pendingRoom = ROOM_ABORT;
        return;
    }
    request_room_goto(Room_OrderNext(g_roomIndex));
}

void request_room_restart() {
    request_room_goto(g_roomIndex);
}

void request_game_end() {
    g_pendingRoom = ROOM_GAME_END;
}

void request_game_restart() {
    g_pendingRoom = ROOM_RESTART;
    debug_add_event_tag(2, "Game restarted");
}

void destroy_instances_at_point(float x, float y) {
    if (Run_Room == nullptr) return;
    for (CInstance* i : Run_Room->active.taking_next()) {
        if (i->collision_point(x, y, true) && !i->destroyed) destroy_instance(i);
    }
}

void change_instances_at_point(float x, float y, int32_t object, bool perform_events) {
    if (!Object_IsValid(object)) {
        report("Asking to change into non-existing object: %d", object, false);
        return;
    }
    if (Run_Room == nullptr) return;
    for (CInstance* i : Run_Room->active.taking_next()) {
        if (i->collision_point(x, y, true)) change_instance_object(i, object, perform_events);
    }
}

void instance_move_snap(CInstance* self, float hsnap, float vsnap) {
    float x = self->x, y = self->y;
    if (hsnap > 0) x = std::nearbyint(x / hsnap) * hsnap;
    if (vsnap > 0) y = std::nearbyint(y / vsnap) * vsnap;
    self->set_position(x, y);
}

void instance_move_towards_point(CInstance* self, float x, float y, float speed) {
    self->set_hspeed(x - self->x);
    self->set_vspeed(y - self->y);
    self->set_speed(speed);
}

void instance_move_wrap(CInstance* self, bool horizontal, bool vertical) {
    if (Run_Room == nullptr) return;
    const CSprite* sprite = Sprite_Get(self->sprite_index);
    const float w = sprite != nullptr ? float(sprite->width) * self->image_xscale : 0.0f;
    const float h = sprite != nullptr ? float(sprite->height) * self->image_yscale : 0.0f;
    const float rw = float(Run_Room->width), rh = float(Run_Room->height);
    float x = self->x, y = self->y;
    if (horizontal) {
        if (self->hspeed < 0 && x < 0)
            x = rw + x + w;
        else if (self->hspeed > 0 && x >= rw)
            x = x - rw - w;
    }
    if (vertical) {
        if (self->vspeed < 0 && y < 0)
            y = rh + y + h;
        else if (self->vspeed > 0 && y >= rh)
            y = y - rh - h;
    }
    self->set_position(x, y);
}

namespace {

int32_t step_limit(float max_distance) {
    if (max_distance <= 0) return 1000;
    const int32_t n = round_to_int32(max_distance);
    return n < 0 ? 1000 : n;
}

}  // namespace

void move_contact_direction(CInstance* self, float direction, float max_distance, bool all) {
    const int32_t n = step_limit(max_distance);
    if (!free_at(self, self->x, self->y, all)) return;
    const double a = degrees_to_radians(direction);
    const float dx = float(std::cos(a)), dy = float(-std::sin(a));
    for (int32_t k = 0; k < n; ++k) {
        const float nx = self->x + dx, ny = self->y + dy;
        if (!free_at(self, nx, ny, all)) return;
        self->set_position(nx, ny);
    }
}

bool move_outside_direction(CInstance* self, float direction, float max_distance, bool all) {
    const int32_t n = step_limit(max_distance);
    const double a = degrees_to_radians(direction);
    const float dx = float(std::cos(a)), dy = float(-std::sin(a));
    for (int32_t k = 0; k < n && !free_at(self, self->x, self->y, all); ++k)
        self->set_position(self->x + dx, self->y + dy);
    return free_at(self, self->x, self->y, all);
}

void move_bounce_instance(CInstance* self, bool advanced, bool all) {
    bool collided = false;
    if (!free_at(self, self->x, self->y, all)) {
        self->set_position(self->xprevious, self->yprevious);
        collided = true;
    }
    if (advanced) {
        const float d0 = std::nearbyint(self->direction / 10.0f) * 10.0f;
        const auto free_in = [&](float angle) {
            const double a = degrees_to_radians(angle);
            return free_at(self, float(self->x + std::cos(a) * self->speed),
                           float(self->y - std::sin(a) * self->speed), all);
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
        if (found2 && !collided) return;
        self->set_direction(a1 + a2 + 180.0f - d0);
        return;
    }
    const float x = self->x, y = self->y, h = self->hspeed, v = self->vspeed;
    const bool hfree = free_at(self, x + h, y, all);
    const bool vfree = free_at(self, x, y + v, all);
    const bool dfree = free_at(self, x + h, y + v, all);
    if (!hfree) {
        self->set_hspeed(-h);
        if (!vfree) self->set_vspeed(-v);
    } else if (!vfree) {
        self->set_vspeed(-v);
    } else if (!dfree) {
        self->set_hspeed(-h);
        self->set_vspeed(-v);
    }
}

void save_screen_png(const char* name) {
    if (name == nullptr || *name == 0) {
        ShowRuntimeError("Trying to save screen to empty image file name.", false);
        return;
    }
    int width = g_display_device.back_buffer_w, height = g_display_device.back_buffer_h;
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
            if (p[1] == '\n') ++p;
        } else if (*p == '\n') {
            ++n;
        }
    }
    return n;
}
