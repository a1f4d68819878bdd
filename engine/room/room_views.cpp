#include "engine/room/room_views.h"

#include <cmath>

#include "engine/graphics/surface.h"
#include "engine/graphics/window_views.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/room/room.h"
#include "engine/run/event_dispatch.h"
#include "engine/run/frame_step.h"

int32_t g_view_current = 0;

namespace {

bool Followable(const CInstance* i) {
    return i != nullptr && !i->marked && !i->destroyed && !i->deactivated;
}

CInstance* FindTarget(int32_t target) {
    if (target >= 100000) {
        CInstance* i = instance_find_by_id(target);
        return Followable(i) ? i : nullptr;
    }
    CObject* object = object_find_by_index(target);
    if (object == nullptr) return nullptr;
    for (CInstance* i : object->all_instances)
        if (Followable(i)) return i;
    return nullptr;
}

// One axis: position p of a view of size s, instance coordinate c, border b, speed v, room size r.
float Follow(float p, float s, int32_t c, int32_t b, int32_t v, int32_t r) {
    float n = p;
    if (2.0f * float(b) >= s) {
        n = float(c) - s / 2.0f;
    } else if (p > float(c - b)) {
        n = float(c - b);
    } else if (float(c + b) > p + s) {
        n = float(c + b) - s;
    }
    if (n < 0) n = 0;
    if (n + s > float(r)) n = float(r) - s;
    if (v >= 0) {
        if (p > n && p - n > float(v)) n = p - float(v);
        if (p < n && n - p > float(v)) n = p + float(v);
    }
    return n;
}

}  // namespace

void view_follow_target(const CRoom& room, CRoomView& view) {
    if (view.object < 0) return;
    CInstance* i = FindTarget(view.object);
    if (i == nullptr) return;
    if (i->bbox_dirty && frame_step_hooks().update_bbox != nullptr) frame_step_hooks().update_bbox(i);
    const int32_t ix = int32_t(std::floor(i->x)), iy = int32_t(std::floor(i->y));
    view.xview = Follow(view.xview, view.wview, ix, view.hborder, view.hspeed, room.width);
    view.yview = Follow(view.yview, view.hview, iy, view.vborder, view.vspeed, room.height);
}

void update_views(CRoom* room) {
    WindowViewState& state = g_window_view_state;
    state.room_exists = room != nullptr;
    if (room == nullptr) return;
    state.room_width = room->width;
    state.room_height = room->height;
    if (room->view_state.size() < 8) room->view_state.resize(8);
    for (int j = 0; j < 8; ++j) {
        state.room_view_visible[j] = room->view_state[size_t(j)].visible;
        state.room_view_surface[j] = room->view_state[size_t(j)].surface_id;
    }
    if ((room->flags & 1) == 0) {
        for (int j = 0; j < 8; ++j) view_slot_clear(j);
        return;
    }
    for (CRoomView& v : room->view_state)
        if (v.visible) view_follow_target(*room, v);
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
    state.port_scale_x = float(g_application_surface_w) / float(right - left);
    state.port_scale_y = float(g_application_surface_h) / float(bottom - top);
}
