#pragma once
// Workers behind the window built-ins: full screen, size, position and limits, cursor, caption,
// window colour, pointer placement and the visible part of a rectangle on each monitor.
// Size and full-screen requests are only stored in GameWindow with the resize countdown armed;
// the main loop applies them.

#include <vector>

void window_set_fullscreen_direct(bool full);
bool window_get_fullscreen_direct();

void window_set_position_direct(int x, int y);
int window_get_x_direct();
int window_get_y_direct();
int window_get_width_direct();
int window_get_height_direct();
void window_set_size_direct(int width, int height);
int window_get_windowed_width();
int window_get_windowed_height();
void window_set_min_width_direct(int value);
void window_set_max_width_direct(int value);
void window_set_min_height_direct(int value);
void window_set_max_height_direct(int value);
void window_set_rectangle_direct(int x, int y, int width, int height);
// Moves the window, keeping its size, to the middle of the display.
void window_center_direct();

// Constants 0 to -22; the cursor table entry a constant selects, or -1 for any other value.
int window_cursor_entry_for(int constant);
void window_set_cursor_direct(int constant);
int window_get_cursor_direct();

// Null or empty text sets the empty caption; the getter answers null before the first set.
void window_set_caption_direct(const char* caption);
const char* window_get_caption_direct();

void window_set_colour_direct(int colour);
int window_get_colour_direct();

void window_mouse_set_direct(int x, int y);

// The part of (x1, y1)-(x2, y2) on one monitor's work area, as 8 doubles: the overlap (left, top,
// right, bottom; zeros when there is none) then the work area.
void window_visible_rect_on_monitor(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                                    double out[8]);
// One block of 8 doubles per adapter in `out`; returns the adapter count (0 leaves it empty).
int window_get_visible_rects_direct(int x1, int y1, int x2, int y2, std::vector<double>& out);
