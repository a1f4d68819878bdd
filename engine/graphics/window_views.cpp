/*
 * Keeps the table of view slots and converts points between the window, the application surface
 * and the room. A window point first loses the offset of the application surface, is scaled to
 * surface pixels, and is then carried from a slot's port to its view, with rotation about the
 * view's centre. Mouse queries build on this, either for one given view or by searching the slots
 * for the one under the pointer. The conversions read the slots and the state in g_graphics afresh
 * on each call, so both must be set before a query.
 */
#include "engine/graphics/window_views.h"

#include <cmath>

#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/surface.h"
#include "engine/io/keyboard_mouse.h"
#include "platform/window/game_window.h"

namespace {

// The test on j comes before the room arrays, which have only 8 entries, so slots 8 to 31 never
// qualify. A view with a surface of its own is left out as well.
bool Qualifies(int j) {
    const WindowViewState& s = g_graphics.window_views.state;
    return g_graphics.window_views.slots[j].active && j < 8 && s.room_view_visible[j] &&
           s.room_view_surface[j] == -1;
}

int round_even(double v) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}
}  // namespace

void view_slot_set(int index, float port_x, float port_y, float port_w, float port_h, float view_x,
                   float view_y, float view_w, float view_h, float angle, int surface, int camera) {
    if (index < 0 || index >= kWindowViewSlots) return;
    WindowViewSlot& s = g_graphics.window_views.slots[index];
    // Counts only a slot that was free; overwriting an active one must not raise the count again.
    if (!s.active) ++g_graphics.window_views.active_count;
    // The values follow the field order of WindowViewSlot, with the view before the port, the
    // reverse of the parameter order.
    s = {true, view_x, view_y, view_w, view_h, port_x, port_y, port_w, port_h, angle, surface, camera};
}

void view_slot_clear(int index) {
    // Clearing an inactive slot does nothing, which keeps active_count equal to the number of
    // active slots.
    if (index < 0 || index >= kWindowViewSlots || !g_graphics.window_views.slots[index].active) return;
    g_graphics.window_views.slots[index].active = false;
    --g_graphics.window_views.active_count;
}

void view_slots_reset() {
    g_graphics.window_views.state.application_surface_enabled = true;
    g_graphics.window_views.state.use_application_surface = true;
    // Only the flag is cleared; the old rectangles stay in the slots, so callers of view_slot_get
    // have to check active.
    for (WindowViewSlot& s : g_graphics.window_views.slots) s.active = false;
    g_graphics.window_views.active_count = 0;
}

const WindowViewSlot* view_slot_get(int index) {
    return index >= 0 && index < kWindowViewSlots ? &g_graphics.window_views.slots[index] : nullptr;
}

int view_slot_active_count() {
    return g_graphics.window_views.active_count;
}

// Finds where the application surface lies in the back buffer, as two corners, centred with bars
// on the sides that do not fit.
void application_get_position_direct(int* x1, int* y1, int* x2, int* y2) {
    *x1 = *y1 = 0;
    const float w = float(g_graphics.display_device.back_buffer_w),
                h = float(g_graphics.display_device.back_buffer_h);
    // Without kept proportions, or without a usable surface size, the surface covers the whole
    // back buffer. The size checks also protect the divisions below.
    if (!g_graphics.display_device.keep_aspect || !g_graphics.window_views.state.use_application_surface ||
        g_graphics.surfaces.application_surface_w <= 0 || g_graphics.surfaces.application_surface_h <= 0) {
        *x2 = int(w);
        *y2 = int(h);
        return;
    }
    const float aw = float(g_graphics.surfaces.application_surface_w),
                ah = float(g_graphics.surfaces.application_surface_h);
    const float r = aw / ah;
    // The back buffer is too tall, so the bars go above and below: a 1920 x 1080 surface in 1280 x
    // 1024 is 720 high and runs from y = 152 to 872.
    if (h > w / r) {
        const float g = (ah / aw) * w;
        *y1 = int((h - g) / 2.0f);
        *y2 = int(float(*y1) + g);
        *x2 = int(w);
    } else {
        // Here the full height is used and the bars are left and right: 1024 x 768 in 1920 x 1080
        // is 1440 wide, from x = 240 to 1680.
        const float d = h * r;
        *x1 = int((w - d) / 2.0f);
        *x2 = int(float(*x1) + d);
        *y2 = int(h);
    }
}

void window_to_room_in_view(int index, int wx, int wy, int* room_x, int* room_y) {
    if (index < 0 || index >= kWindowViewSlots) return;
    const WindowViewSlot& s = g_graphics.window_views.slots[index];
    // A slot that is inactive or has an empty port leaves the outputs untouched, so callers put
    // their fallback there first. The port sizes are divisors further down.
    if (!s.active || s.port_w == 0 || s.port_h == 0) return;
    int ox = 0, oy = 0, x2 = 0, y2 = 0;
    application_get_position_direct(&ox, &oy, &x2, &y2);
    const float cw = float(g_game_window.client_w), ch = float(g_game_window.client_h);
    const float aw = float(g_graphics.surfaces.application_surface_w),
                ah = float(g_graphics.surfaces.application_surface_h);
    // Surface pixels per window pixel, with the bars on both sides taken off the client size. A
    // 640 wide surface in a 1280 wide window without bars and with a port scale of 1 gives 0.5.
    const float rx = aw / (cw - 2.0f * float(ox)) / g_graphics.window_views.state.port_scale_x;
    const float ry = ah / (ch - 2.0f * float(oy)) / g_graphics.window_views.state.port_scale_y;
    const int px = int(double(rx) * double(wx - ox)) - int(s.port_x);
    const int py = int(double(ry) * double(wy - oy)) - int(s.port_y);
    *room_x = px;
    *room_y = py;
    // From port pixels to view units: 100 pixels into a 640 wide port showing a 320 wide view is
    // 50 units.
    const float ex = float(px) * s.view_w / s.port_w, ey = float(py) * s.view_h / s.port_h;
    if (std::fabs(s.angle) < 0.0001f) {
        *room_x = round_even(s.view_x + ex);
        *room_y = round_even(s.view_y + ey);
        return;
    }
    // The angle is negated to undo the turn that room_to_window_in_view makes; both rotate about
    // the centre of the rectangle.
    const float t = -s.angle * 3.1415927f / 180.0f;
    const float dx = ex - s.view_w / 2.0f, dy = ey - s.view_h / 2.0f;
    const float c = std::cos(t), n = std::sin(t);
    *room_x = round_even(s.view_x + s.view_w / 2.0f + c * dx + n * dy);
    *room_y = round_even(s.view_y + s.view_h / 2.0f - n * dx + c * dy);
}

// Answers in the slot's port coordinates; the placement of the application surface and the port
// scale do not enter. An unusable slot gives the room point back unchanged.
void room_to_window_in_view(int index, int room_x, int room_y, int* window_x, int* window_y) {
    *window_x = room_x;
    *window_y = room_y;
    if (index < 0 || index >= kWindowViewSlots) return;
    const WindowViewSlot& s = g_graphics.window_views.slots[index];
    if (!s.active || s.view_w == 0 || s.view_h == 0) return;
    // Room x 150 in a 320 wide view starting at 100, shown in a 640 wide port, lies 100 pixels
    // into the port.
    const float cx = (float(room_x) - s.view_x) * s.port_w / s.view_w;
    const float cy = (float(room_y) - s.view_y) * s.port_h / s.view_h;
    if (std::fabs(s.angle) < 0.01f) {
        *window_x = round_even(s.port_x + cx);
        *window_y = round_even(s.port_y + cy);
        return;
    }
    const float t = s.angle * 3.1415927f / 180.0f;
    const float c = std::cos(t), n = std::sin(t);
    const float dx = cx - s.port_w / 2.0f, dy = cy - s.port_h / 2.0f;
    *window_x = round_even(s.port_x + s.port_w / 2.0f + c * dx + n * dy);
    *window_y = round_even(s.port_y + s.port_h / 2.0f - n * dx + c * dy);
}

namespace {
// The search of the qualifying slots from the highest index; -1 when none contains the point.
// The outputs hold the mapping of the last slot tried.
int FindSlot(int wx, int wy, int* room_x, int* room_y, bool* any) {
    *any = false;
    // With any still false, window_to_room_coords falls back to its plain mapping.
    if (!g_graphics.window_views.state.room_exists) return -1;
    // Going down from the top makes the highest index win where ports overlap.
    for (int j = kWindowViewSlots - 1; j >= 0; --j) {
        if (!Qualifies(j)) continue;
        *any = true;
        const WindowViewSlot& s = g_graphics.window_views.slots[j];
        window_to_room_in_view(j, wx, wy, room_x, room_y);
        const float x = float(*room_x), y = float(*room_y);
        // Left and top edges belong to the view, right and bottom ones do not, so a point on the
        // border of two adjoining views is in only one of them.
        if (x >= s.view_x && x < s.view_x + s.view_w && y >= s.view_y && y < s.view_y + s.view_h) return j;
    }
    return -1;
}
}  // namespace

int view_index_at_window_point(int wx, int wy) {
    int rx = 0, ry = 0;
    bool any = false;
    return FindSlot(wx, wy, &rx, &ry, &any);
}

void window_to_room_coords(int wx, int wy, int* room_x, int* room_y) {
    bool any = false;
    FindSlot(wx, wy, room_x, room_y, &any);
    // If slots qualified but none contains the point, the mapping of the lowest qualifying one
    // stands: with slots 0 and 2 it is slot 0's.
    if (any) return;
    int ox = 0, oy = 0, x2 = 0, y2 = 0;
    application_get_position_direct(&ox, &oy, &x2, &y2);
    float k = 1.0f, l = 1.0f;
    // With no qualifying view the whole room is taken to fill the area between the bars: a 2000
    // wide room in a 1000 wide window without bars maps x = 300 to 600. Without a room only the
    // bar offset is subtracted.
    if (g_graphics.window_views.state.room_exists) {
        k = float(g_graphics.window_views.state.room_width) /
            (float(g_game_window.client_w) - 2.0f * float(ox));
        l = float(g_graphics.window_views.state.room_height) /
            (float(g_game_window.client_h) - 2.0f * float(oy));
    }
    *room_x = int(float(wx - ox) * k);
    *room_y = int(float(wy - oy) * l);
}

int window_mouse_get_x_direct() {
    return IO_MouseWindowX();
}

int window_mouse_get_y_direct() {
    return IO_MouseWindowY();
}

namespace {
void view_mouse(int view, int* x, int* y) {
    *x = IO_MouseWindowX();
    *y = IO_MouseWindowY();
    // The outputs already hold the window position, which is therefore the answer for an unusable
    // view. Passing them as inputs too is fine, as those are copied by value.
    window_to_room_in_view(view, *x, *y, x, y);
}
}  // namespace

int window_view_mouse_get_x_direct(int view) {
    int x = 0, y = 0;
    view_mouse(view, &x, &y);
    return x;
}

int window_view_mouse_get_y_direct(int view) {
    int x = 0, y = 0;
    view_mouse(view, &x, &y);
    return y;
}

void mouse_room_position(int device, int* x, int* y) {
    *x = *y = 0;
    // An unknown device reads as position (0, 0).
    if (device < 0 || device >= kMouseDeviceCount) return;
    const int wx = IO_MouseRawX(device), wy = IO_MouseRawY(device);
    // Without a room the raw position is passed on as it is, with not even the bar offset removed.
    if (g_graphics.window_views.state.room_exists) {
        window_to_room_coords(wx, wy, x, y);
    } else {
        *x = wx;
        *y = wy;
    }
}

int mouse_room_x(int device) {
    int x = 0, y = 0;
    mouse_room_position(device, &x, &y);
    return x;
}

int mouse_room_y(int device) {
    int x = 0, y = 0;
    mouse_room_position(device, &x, &y);
    return y;
}

// Hands out the live state by reference, so a change made through it affects the very next
// conversion.
WindowViewState& window_view_state() {
    return g_graphics.window_views.state;
}

int32_t view_current() {
    return g_graphics.window_views.current;
}

void view_set_current(int32_t view) {
    g_graphics.window_views.current = view;
}
