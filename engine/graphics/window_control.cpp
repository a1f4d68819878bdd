/*
 * Carries out window requests on the shared g_game_window record. Position, limits, caption and
 * cursor go on to the platform layer at once, whereas size and full-screen changes only store the
 * wanted state and arm resize_countdown, which window_resize_countdown_step in window_setup later
 * works through. Getters therefore may still give the old size just after a request, while the
 * full-screen getter already gives the new state.
 */
#include "engine/graphics/window_control.h"

#include <algorithm>

#include "engine/code/consoles.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/window_setup.h"
#include "platform/window/game_window.h"

namespace {

// The client size as the window reports it, or as recorded while there is no window.
void client_size(int& width, int& height) {
    const GameWindow& w = g_game_window;
    if (w.handle != nullptr) {
        window_read_client_size(width, height);
    } else {
        width = w.client_w;
        height = w.client_h;
    }
}

// Both the info flag and the start option must allow the cursor; create_game_window applies the
// same test.
bool ShowCursorOption() {
    return (g_game_window.info_flags & kInfoShowCursor) != 0 && g_graphics.start_options.show_cursor_option;
}

}  // namespace

void window_set_fullscreen_direct(bool full) {
    GameWindow& w = g_game_window;
    // Asking for the current state must not arm a display reset.
    if (full == w.full_screen) return;
    // Only the step from windowed to full screen saves the size, since later the back buffer no
    // longer has the windowed one.
    if (!w.full_screen) {
        w.saved_windowed_w = g_graphics.display_device.back_buffer_w;
        w.saved_windowed_h = g_graphics.display_device.back_buffer_h;
    }
    w.full_screen = full;
    // A countdown of 1 goes straight to the display reset on the next step. It also replaces a
    // resize countdown in progress, say 7, whose remaining steps are dropped.
    w.resize_countdown = 1;
}

bool window_get_fullscreen_direct() {
    return g_game_window.full_screen;
}

void window_set_position_direct(int x, int y) {
    // The desktop places the client area itself, so frame and caption need no allowance here.
    window_set_client_position(x, y);
}

void window_center_direct() {
    int outer_w = 0, outer_h = 0;
    // Without an outer size there is nothing to centre, and the window stays where it is.
    if (!window_get_outer_size(outer_w, outer_h)) return;
    // The outer size is used because the outer position is set: a window 800 wide on a 1920
    // display goes to x = 560. One larger than the display gets a negative position.
    window_set_outer_position((display_get_width_direct() - outer_w) / 2,
                              (display_get_height_direct() - outer_h) / 2);
}

int window_get_x_direct() {
    int x = 0, y = 0;
    window_get_client_position(x, y);
    return x;
}

int window_get_y_direct() {
    int x = 0, y = 0;
    window_get_client_position(x, y);
    return y;
}

int window_get_width_direct() {
    // Only the width getter logs the missing window, so reading width and height in turn gives one
    // message.
    if (g_game_window.handle == nullptr) {
        OutputConsole.Output("GetClientRect failed (%d)\n", 0);
        return 0;
    }
    int width = 0, height = 0;
    window_read_client_size(width, height);
    return width;
}

int window_get_height_direct() {
    if (g_game_window.handle == nullptr) return 0;
    int width = 0, height = 0;
    window_read_client_size(width, height);
    return height;
}

void window_set_size_direct(int width, int height) {
    GameWindow& w = g_game_window;
    // Sizes of zero or less are dropped before anything is stored, so an earlier pending size
    // stays in force.
    if (width <= 0 || height <= 0) return;
    // A window larger than a screen the user sees is fitted to it as the first window is.
    if (window_screen_is_real()) {
        int screen_w = 0, screen_h = 0;
        window_get_screen_size(screen_w, screen_h);
        window_fit_to_screen(width, height, w.info_flags, screen_w, screen_h);
    }
    // Stored ahead of the early return below, so a countdown already running picks up the newest
    // size, even one equal to the current client size.
    w.pending_w = width;
    w.pending_h = height;
    int client_w = 0, client_h = 0;
    client_size(client_w, client_h);
    if ((client_w == width && client_h == height) || w.full_screen) return;
    // A pending full-screen switch keeps its countdown of 1.
    if (w.resize_countdown <= 10 && w.resize_countdown != 1) w.resize_countdown = 10;
}

// create_game_window records this pair from the requested size, before fitting it to the screen.
int window_get_windowed_width() {
    return g_game_window.windowed_w;
}

int window_get_windowed_height() {
    return g_game_window.windowed_h;
}

// The four limit setters store their value and apply it immediately, without going through the
// resize countdown.
void window_set_min_width_direct(int value) {
    g_game_window.min_w = value;
    window_apply_size_limits();
}

void window_set_max_width_direct(int value) {
    g_game_window.max_w = value;
    window_apply_size_limits();
}

void window_set_min_height_direct(int value) {
    g_game_window.min_h = value;
    window_apply_size_limits();
}

void window_set_max_height_direct(int value) {
    g_game_window.max_h = value;
    window_apply_size_limits();
}

// The move takes effect now and the size follows through the countdown. The resized mark is set
// even if the size is refused.
void window_set_rectangle_direct(int x, int y, int width, int height) {
    window_set_position_direct(x, y);
    window_set_size_direct(width, height);
    g_game_window.resized = true;  // the next windowed reset keeps the window where it is
}

int window_cursor_entry_for(int constant) {
    // Indexed by the negated constant, so -4 selects entry 3. Several constants share an entry:
    // -13 to -18 all select 11, and both -12 and -21 select 10.
    static constexpr int kEntries[23] = {0,  1,  0,  2,  3,  1,  4,  5,  6,  7,  8, 9,
                                         10, 11, 11, 11, 11, 11, 11, 12, 13, 10, 14};
    if (constant > 0 || constant < -22) return -1;
    return kEntries[-constant];
}

void window_set_cursor_direct(int constant) {
    // Stored before the check, so the getter returns even an unknown constant, while cursor_entry
    // and the shown cursor keep their last valid choice.
    g_game_window.cursor = constant;
    const int entry = window_cursor_entry_for(constant);
    if (entry < 0) return;
    g_game_window.cursor_entry = entry;
    if (ShowCursorOption()) window_apply_cursor(entry);
}

int window_get_cursor_direct() {
    return g_game_window.cursor;
}

void window_set_caption_direct(const char* caption) {
    GameWindow& w = g_game_window;
    // Null is replaced because a std::string must not be assigned from a null pointer.
    w.caption = caption != nullptr ? caption : "";
    w.has_caption = true;
    window_set_caption(w.caption.c_str());
}

const char* window_get_caption_direct() {
    // The pointer belongs to the stored string and is good only until the caption is next set.
    return g_game_window.has_caption ? g_game_window.caption.c_str() : nullptr;
}

void window_set_colour_direct(int colour) {
    // The top byte is forced to opaque and the getter strips it: 0x12345678 is stored as
    // 0xFF345678 and read back as 0x345678.
    g_game_window.colour = (uint32_t(colour) & 0xFFFFFFu) | 0xFF000000u;
}

int window_get_colour_direct() {
    return int(g_game_window.colour & 0xFFFFFFu);
}

void window_mouse_set_direct(int x, int y) {
    // The pointer is moved only while the window has focus.
    if (g_game_window.focus) window_warp_mouse(x, y);
}

void window_visible_rect_on_monitor(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                                    double out[8]) {
    out[0] = out[1] = out[2] = out[3] = 0.0;
    out[4] = left, out[5] = top, out[6] = right, out[7] = bottom;
    // Strict comparisons mean that rectangles which merely touch do not overlap. For (1800,
    // 100)-(2100, 400) on a work area of (0, 0)-(1920, 1040) the overlap is (1800, 100)-(1920,
    // 400).
    if (x2 > left && x1 < right && y2 > top && y1 < bottom) {
        out[0] = std::max(x1, left);
        out[1] = std::max(y1, top);
        out[2] = std::min(x2, right);
        out[3] = std::min(y2, bottom);
    }
}

int window_get_visible_rects_direct(int x1, int y1, int x2, int y2, std::vector<double>& out) {
    out.clear();
    const int count =
        g_graphics.display_device.adapters != nullptr ? g_graphics.display_device.adapter_count : 0;
    if (count <= 0) return 0;
    // Zeroed up front so that an adapter whose work area cannot be read keeps a block of eight
    // zeros, and block i still belongs to adapter i.
    out.assign(size_t(count) * 8, 0.0);
    for (int i = 0; i < count; ++i) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!window_monitor_work_area(g_graphics.display_device.adapters[i].ordinal, left, top, right,
                                      bottom))
            continue;
        window_visible_rect_on_monitor(x1, y1, x2, y2, left, top, right, bottom, &out[size_t(i) * 8]);
    }
    return count;
}
