/*
 * Forwards display requests through a table of function pointers in g_io.display, so that dialog
 * and input code can run with or without a drawing side. Each call tests its own entry first, so a
 * partly filled table works. A missing entry gives a neutral answer: nothing happens, a null
 * device, identity matrices, unchanged coordinates or no view.
 */
#include "engine/io/display_hooks.h"

#include <algorithm>

#include "engine/io/io_state.h"

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

DisplayHooks& display_hooks() {
    return g_io.display;
}

void* display_device_record() {
    return g_io.display.device != nullptr ? g_io.display.device() : nullptr;
}

void display_leave_fullscreen_before_dialog() {
    if (g_io.display.leave_fullscreen_for_dialog != nullptr) g_io.display.leave_fullscreen_for_dialog();
}

void display_set_fullscreen(bool full) {
    if (g_io.display.set_fullscreen != nullptr) g_io.display.set_fullscreen(full);
}

const float* display_gui_inverse() {
    // The fallback is a static 16-float matrix, so the pointer stays valid and must not be freed.
    return g_io.display.gui_inverse != nullptr ? g_io.display.gui_inverse() : kIdentity;
}

void display_build_gui_transform(float* matrix, float* inverse, float* scale_x, float* scale_y,
                                 float* offset_x, float* offset_y) {
    if (g_io.display.build_gui_transform != nullptr) {
        g_io.display.build_gui_transform(matrix, inverse, scale_x, scale_y, offset_x, offset_y);
        return;
    }
    // Without an entry every output is still written: two identity matrices of 16 floats, scale 1
    // and offset 0.
    std::copy(std::begin(kIdentity), std::end(kIdentity), matrix);
    std::copy(std::begin(kIdentity), std::end(kIdentity), inverse);
    *scale_x = *scale_y = 1;
    *offset_x = *offset_y = 0;
}

void display_window_to_room(int window_x, int window_y, int* room_x, int* room_y) {
    if (g_io.display.window_to_room != nullptr) {
        g_io.display.window_to_room(window_x, window_y, room_x, room_y);
        return;
    }
    *room_x = window_x;
    *room_y = window_y;
}

void display_window_to_room_in_view(int view, int window_x, int window_y, int* room_x, int* room_y) {
    if (g_io.display.window_to_room_in_view != nullptr) {
        g_io.display.window_to_room_in_view(view, window_x, window_y, room_x, room_y);
        return;
    }
    *room_x = window_x;
    *room_y = window_y;
}

// -1 means no view, as 0 may be a real one.
int display_view_at_window_point(int window_x, int window_y) {
    return g_io.display.view_at_window_point != nullptr
               ? g_io.display.view_at_window_point(window_x, window_y)
               : -1;
}
