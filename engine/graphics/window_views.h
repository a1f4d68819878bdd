#pragma once
// The 32 window view slots that the view set-up refills every frame, and the mapping of window
// (client-pixel) coordinates to room coordinates through them and back. Positions in and out are
// integers.

#include <cstdint>

#include "engine/graphics/view_types.h"

WindowViewState& window_view_state();
// The view being drawn (the built-in view_current); 0 outside the room drawing pass's view loop.
int32_t view_current();
void view_set_current(int32_t view);

void view_slot_set(int index, float port_x, float port_y, float port_w, float port_h, float view_x,
                   float view_y, float view_w, float view_h, float angle, int surface, int camera);
void view_slot_clear(int index);
void view_slots_reset();
const WindowViewSlot* view_slot_get(int index);
int view_slot_active_count();

// The application surface's rectangle in the back buffer (corners, not size).
void application_get_position_direct(int* x1, int* y1, int* x2, int* y2);

void window_to_room_in_view(int index, int window_x, int window_y, int* room_x, int* room_y);
void room_to_window_in_view(int index, int room_x, int room_y, int* window_x, int* window_y);
int view_index_at_window_point(int window_x, int window_y);
void window_to_room_coords(int window_x, int window_y, int* room_x, int* room_y);

// Device 0's mouse position in client pixels.
int window_mouse_get_x_direct();
int window_mouse_get_y_direct();
// Device 0's mouse mapped through one view slot; an inactive or out-of-range slot maps nothing
// and gives the client-pixel position.
int window_view_mouse_get_x_direct(int view);
int window_view_mouse_get_y_direct(int view);
// A device's mouse in room coordinates (the client position without a room); devices outside
// 0..9 give (0, 0).
void mouse_room_position(int device, int* x, int* y);
int mouse_room_x(int device);
int mouse_room_y(int device);
