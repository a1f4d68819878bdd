/*
 * Points the shared DisplayHooks table at graphics functions, so code that holds only the table
 * can reach the display device, fullscreen switching and the window-to-room conversions.
 */
#include "engine/graphics/display_hooks_wiring.h"

#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/gui_space.h"
#include "engine/graphics/window_control.h"
#include "engine/graphics/window_views.h"
#include "engine/io/display_hooks.h"

void display_hooks_install() {
    DisplayHooks& hooks = display_hooks();
    // The lambda captures nothing and hands out the address of the device inside g_graphics,
    // untyped, so the hook's user has to know the real type.
    hooks.device = []() -> void* { return &g_graphics.display_device; };
    hooks.leave_fullscreen_for_dialog = display_leave_fullscreen_for_dialog;
    hooks.set_fullscreen = window_set_fullscreen_direct;
    hooks.gui_inverse = []() -> const float* { return gui_inverse_matrix(); };
    hooks.build_gui_transform = build_gui_transform;
    hooks.window_to_room = window_to_room_coords;
    hooks.window_to_room_in_view = window_to_room_in_view;
    hooks.view_at_window_point = view_index_at_window_point;
}
