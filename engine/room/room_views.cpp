/*
 * Before a draw, update_views moves the visible views, either by following their targets or by
 * updating their cameras in layer mode, and then copies the results into the window view slots.
 * Following finds a live instance, rounds its position down and moves each axis on its own. Moving
 * must come before copying, or the slots would hold the previous positions.
 */
#include "engine/room/room_views.h"
#include "engine/graphics/application_surface.h"

#include <cmath>

#include "engine/data/game_header.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/window_views.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/room/camera.h"
#include "engine/room/room.h"

namespace {

bool followable(const CInstance* i) {
    return i != nullptr && !i->marked() && !i->destroyed && !i->deactivated();
}

}  // namespace

CInstance* view_find_target(int32_t target) {
    if (target >= 100000) {
        CInstance* i = instance_find_by_id(target);
        return followable(i) ? i : nullptr;
    }
    CObject* object = object_find_by_index(target);
    if (object == nullptr) return nullptr;
    for (CInstance* i : InstanceStore::of_object_tree(object))
        if (followable(i)) return i;
    return nullptr;
}

// Moves the view just enough to keep the target b away from its edges. With p 0, s 640, c 600, b
// 100 and r 1000, the right side needs 700, so n becomes 60; a speed limit of 4 reduces that to 4.
// When the two borders fill the view, the target is centred instead.
float view_follow_axis(float p, float s, float c, float b, float v, float r) {
    float n = p;
    if (2.0f * b >= s) {
        n = c - s / 2.0f;
    } else if (p > c - b) {
        n = c - b;
    } else if (c + b > p + s) {
        n = c + b - s;
    }
    if (n < 0) n = 0;
    // This limit runs second and so wins in a room smaller than the view: r 500 and s 640 give
    // -140.
    if (n + s > r) n = r - s;
    // The speed limit is applied after the room limits, so a view starting outside the room
    // returns gradually. A limit of 0 holds the view still.
    if (v >= 0) {
        if (p > n && p - n > v) n = p - v;
        if (p < n && n - p > v) n = p + v;
    }
    return n;
}

CInstance* view_target_position(int32_t target, float* x, float* y) {
    CInstance* i = view_find_target(target);
    if (i == nullptr) return nullptr;
    if (i->bbox_dirty() && frame_step_hooks().update_bbox != nullptr) frame_step_hooks().update_bbox(i);
    *x = std::floor(i->x());
    *y = std::floor(i->y());
    return i;
}

void view_follow_target(const CRoom& room, CRoomView& view) {
    if (view.object < 0) return;
    float ix = 0, iy = 0;
    if (view_target_position(view.object, &ix, &iy) == nullptr) return;
    view.xview = view_follow_axis(view.xview, view.wview, ix, float(view.hborder), float(view.hspeed),
                                  float(room.width));
    view.yview = view_follow_axis(view.yview, view.hview, iy, float(view.vborder), float(view.vspeed),
                                  float(room.height));
}

void update_views(CRoom* room) {
    WindowViewState& state = window_view_state();
    state.room_exists = room != nullptr;
    if (room == nullptr) return;
    state.room_width = room->width;
    state.room_height = room->height;
    // The loops below index eight views, so a shorter list is extended first.
    if (room->view_state.size() < 8) room->view_state.resize(8);
    for (int j = 0; j < 8; ++j) {
        state.room_view_visible[j] = room->view_state[size_t(j)].visible;
        state.room_view_surface[j] = room->view_state[size_t(j)].surface_id;
    }
    // With this flag bit clear the slots are emptied and the port scale keeps its earlier value.
    if ((room->flags & 1) == 0) {
        for (int j = 0; j < 8; ++j) view_slot_clear(j);
        return;
    }
    const bool layers = GameHeader().layer_mode;
    for (CRoomView& v : room->view_state) {
        if (!v.visible) continue;
        if (!layers) {
            view_follow_target(*room, v);
        } else if (v.camera != -1) {
            if (CCamera* camera = camera_manager_get(v.camera)) camera->update(room);
        }
    }
    // The extremes start inverted so that the first visible port replaces them. Ports spanning 0
    // to 320 and 320 to 640 make a union 640 wide, and a 1280 wide surface then gives a scale of
    // 2.
    int right = -999999, bottom = -999999, left = 999999, top = 999999;
    for (int j = 0; j < 8; ++j) {
        view_slot_clear(j);
        const CRoomView& v = room->view_state[size_t(j)];
        if (!v.visible) continue;
        view_slot_set(j, float(v.xport), float(v.yport), float(v.wport), float(v.hport), v.xview, v.yview,
                      v.wview, v.hview, v.angle, v.surface_id, v.camera);
        if (v.xport + v.wport > right) right = v.xport + v.wport;
        if (v.yport + v.hport > bottom) bottom = v.yport + v.hport;
        if (v.xport < left) left = v.xport;
        if (v.yport < top) top = v.yport;
    }
    state.port_scale_x = float(application_surface_width()) / float(right - left);
    state.port_scale_y = float(application_surface_height()) / float(bottom - top);
}
