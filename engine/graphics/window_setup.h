#pragma once
// Creating the game window from the header's size and info flags, and its deferred resizing.

#include <cstdint>

// Fits a requested client size to the screen (and the caption allowance), keeping the aspect
// ratio when info flag 0x10 asks for it.
void window_fit_to_screen(int& width, int& height, uint32_t info_flags, int screen_w, int screen_h);
// No result: the window handle stays null on failure.
void create_game_window(int width, int height, uint32_t info_flags, const char* caption);
// Clamps to the screen and makes it the display size (viewport and 2-D view follow).
void window_set_client_size(int width, int height);
// Called by the main loop while the resize countdown is above 1.
void window_apply_pending_size();
// Once per main-loop pass before the frame: while the resize countdown is above 1 the pending size
// is applied and the countdown drops by one; at 1 the display is reset and the countdown ends.
void window_resize_countdown_step();
