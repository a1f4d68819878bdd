#pragma once
// What the input, dialog and window side asks of the drawing side: the display device, full screen,
// the GUI space and the window's views. The drawing side fills the table at start-up; without an
// entry nothing changes and a point maps to itself.

struct DisplayHooks {
    // The display device record.
    void* (*device)() = nullptr;
    // Shows the window and leaves full screen before a dialog opens.
    void (*leave_fullscreen_for_dialog)() = nullptr;
    // Asks for full screen or a window; the main loop applies it.
    void (*set_fullscreen)(bool full) = nullptr;
    // The inverse of the GUI transform kept by the draw pass: window pixels to GUI coordinates
    // (4x4, translation in elements 12 to 14).
    const float* (*gui_inverse)() = nullptr;
    // Builds the GUI transform of the window as it is now, and its inverse.
    void (*build_gui_transform)(float* matrix, float* inverse, float* scale_x, float* scale_y,
                                float* offset_x, float* offset_y) = nullptr;
    // A window point in room coordinates, through the view under it.
    void (*window_to_room)(int window_x, int window_y, int* room_x, int* room_y) = nullptr;
    // A window point in room coordinates through one view slot.
    void (*window_to_room_in_view)(int view, int window_x, int window_y, int* room_x, int* room_y) = nullptr;
    // The view slot under a window point, or -1.
    int (*view_at_window_point)(int window_x, int window_y) = nullptr;
};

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
