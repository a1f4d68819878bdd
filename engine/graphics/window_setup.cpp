/*
 * Creates the game window at a size fitted to the screen and later carries out deferred size
 * changes. Creation fills g_game_window with the requested and the fitted sizes before it makes
 * the native window. Afterwards the main loop calls the countdown step, which applies the pending
 * size on each pass and ends with one display reset. A size applied this way also moves the
 * viewport and the 2D view.
 */
#include "engine/graphics/window_setup.h"

#include "engine/base/command_line.h"
#include "engine/code/consoles.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/window/game_window.h"

namespace {

// Shrinks the other side in proportion when the aspect ratio is kept.
int Scale(int side, int limit, int original) {
    const float ratio = float(double(limit) / double(original));
    // The product is truncated: a height of 900 scaled for a width going from 1600 to 1280 becomes
    // 720.
    return int(double(ratio) * double(side));
}

constexpr int kFrameAllowance = 2 * 4 + 23;

}  // namespace

void window_fit_to_screen(int& width, int& height, uint32_t info_flags, int screen_w, int screen_h) {
    const bool keep_aspect = (info_flags & kInfoKeepAspect) != 0;
    if (width > screen_w) {
        // The height is scaled before width is overwritten, because the ratio needs the old width.
        if (keep_aspect) height = Scale(height, screen_w, width);
        width = screen_w;
    }
    // The desktop draws the frame; an allowance like the classic frame and caption keeps the
    // caption on the screen.
    const int allowance = (info_flags & kInfoBorderless) != 0 ? 0 : kFrameAllowance;
    // Tests the height as already scaled by the width step, so both limits hold in the end. With
    // aspect kept and a frame, 2000 x 1500 on a 1600 x 900 screen becomes 1600 x 1200, then 1158 x
    // 869.
    if (height > screen_h - allowance) {
        if (keep_aspect) width = Scale(width, screen_h - allowance, height);
        height = screen_h - allowance;
    }
}

void create_game_window(int width, int height, uint32_t info_flags, const char* caption) {
    GameWindow& w = g_game_window;
    w.info_flags = info_flags;
    // Kept because the fitting below changes width and height in place.
    const int header_w = width, header_h = height;
    // The screen is read once video runs; without a display nothing is made (the runner says why).
    if (!window_video_start(CommandLine_Options().headless) && window_no_display()) return;
    int screen_w = 0, screen_h = 0;
    window_get_screen_size(screen_w, screen_h);
    window_fit_to_screen(width, height, info_flags, screen_w, screen_h);
    // Recorded before the native window exists, so the size can be read from here even if creation
    // fails.
    w.client_w = w.outer_w = width;
    w.client_h = w.outer_h = height;
    const bool full_screen = (info_flags & kInfoFullScreen) != 0;
    // Starting in full screen saves the requested size as the windowed one, as there is no earlier
    // windowed back buffer to take it from.
    if (full_screen) {
        w.saved_windowed_w = header_w;
        w.saved_windowed_h = header_h;
    }
    w.windowed_w = header_w;
    w.windowed_h = header_h;
    VerboseConsole.Output("AdjustWindowRectEx\n");
    VerboseConsole.Output("CreateWindowEx\n");
    if (!window_create_native(width, height, full_screen, caption)) {
        OutputConsole.Output("Failed to create mainwindow\n");
        OutputConsole.Output("%s\n", window_last_error());
        return;
    }
    const bool show_cursor =
        (info_flags & kInfoShowCursor) != 0 && g_graphics.start_options.show_cursor_option;
    // Uses the script cursor constants: 0 when the cursor may show, otherwise -1.
    w.cursor = show_cursor ? 0 : -1;
    window_set_cursor_visible(show_cursor);
}

void window_set_client_size(int width, int height) {
    GameWindow& w = g_game_window;
    int screen_w = 0, screen_h = 0;
    window_get_screen_size(screen_w, screen_h);
    // Each side is clamped alone, so the aspect ratio is not kept here.
    if (width > screen_w) width = screen_w;
    if (height > screen_h) height = screen_h;
    // Makes repeated calls with one size cheap, which matters as the countdown applies the same
    // pending size on several passes.
    if (width == w.display_w && height == w.display_h) return;
    w.display_w = width;
    w.display_h = height;
    if (display_device_exists()) {
        // What is batched was meant for the old viewport, so it must go out before the change.
        GraphicsFlush();
        set_viewport(0, 0, width, height);
    }
    set_view_area(0, 0, float(width), float(height), 0);
}

void window_apply_pending_size() {
    GameWindow& w = g_game_window;
    // A side of -1 means no size has been requested. In full screen the request stays stored and
    // is not applied.
    if (w.full_screen || w.pending_w == -1 || w.pending_h == -1 || w.handle == nullptr) return;
    window_move_resize_client(0, 0, w.pending_w, w.pending_h, true);
    window_set_client_size(w.pending_w, w.pending_h);
}

void window_resize_countdown_step() {
    GameWindow& w = g_game_window;
    // From 10, nine passes apply the pending size and the tenth resets the display.
    if (w.resize_countdown > 1) {
        window_apply_pending_size();
        --w.resize_countdown;
    } else if (w.resize_countdown == 1) {
        display_reset_device();
        // Cleared after the reset, so a countdown armed during the reset itself is discarded.
        w.resize_countdown = 0;
    }
}
