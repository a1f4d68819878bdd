#pragma once
// What the input, dialog and window side asks of the drawing side: the display device, full screen,
// the GUI space and the window's views. The drawing side fills the table at start-up; without an
// entry nothing changes and a point maps to itself.

#include "engine/io/io_hooks.h"

// The table, kept in the input side's record.
DisplayHooks& display_hooks();

// The calls through the table, with the answer of a missing entry.
void* display_device_record();
void display_leave_fullscreen_before_dialog();
void display_set_fullscreen(bool full);
const float* display_gui_inverse();
void display_build_gui_transform(float* matrix, float* inverse, float* scale_x, float* scale_y,
                                 float* offset_x, float* offset_y);
void display_window_to_room(int window_x, int window_y, int* room_x, int* room_y);
void display_window_to_room_in_view(int view, int window_x, int window_y, int* room_x, int* room_y);
int display_view_at_window_point(int window_x, int window_y);
