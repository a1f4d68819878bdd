#pragma once
// The one game window with its OpenGL context, over SDL2, and the desktop display queries.
// Without a display (neither DISPLAY nor WAYLAND_DISPLAY) a window is made only on the driver that
// SDL_VIDEODRIVER names, or on the offscreen driver in a headless run.
// Sizes follow the deferred-resize scheme: a user resize or a size request stores a pending
// client size and arms the resize countdown, which the main loop turns into a display reset.

#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

// Info flags of the game data header.
constexpr uint32_t kInfoFullScreen = 0x1;
constexpr uint32_t kInfoVsync = 0x2;
constexpr uint32_t kInfoSoftwareVertices = 0x4;
constexpr uint32_t kInfoInterpolate = 0x8;
constexpr uint32_t kInfoKeepAspect = 0x10;
constexpr uint32_t kInfoShowCursor = 0x20;
constexpr uint32_t kInfoSizeable = 0x40;
constexpr uint32_t kInfoBorderless = 0x4000;

struct GameWindow {
    SDL_Window* handle = nullptr;
    void* gl_context = nullptr;
    uint32_t info_flags = 0;
    int client_w = 0, client_h = 0;
    int outer_w = 0, outer_h = 0;
    int display_w = 0, display_h = 0;
    int windowed_w = 0, windowed_h = 0;
    int saved_windowed_w = -1, saved_windowed_h = -1;
    int pending_w = -1, pending_h = -1;
    int resize_countdown = 0;
    bool first_size_skip = true;
    bool resized = false;
    bool focus = true;
    bool first_show_pending = true;
    bool full_screen = false;
    bool quit_requested = false;
    int cursor = 0;        // script constant: 0 arrow, -1 none, ...
    int cursor_entry = 0;  // cursor table entry in use (0 arrow, 1 none, ... 14 size-all)
    bool has_caption = false;
    std::string caption;            // UTF-8, once set
    uint32_t colour = 0xFF000000u;  // device colour around the views, always opaque
    int min_w = 0, min_h = 0, max_w = 0, max_h = 0;
};
extern GameWindow g_game_window;

// The window's icons, drawn by the art tools at build time: square, ARGB, rows top first.
struct WindowIcon {
    int size;
    const uint32_t* argb;
};
extern const WindowIcon kWindowIconBig;
extern const WindowIcon kWindowIconSmall;

// Neither a display nor a video driver named in SDL_VIDEODRIVER.
bool window_display_missing();
// Starts the video subsystem once. Without a display and without a driver named, only a headless
// run starts, on the offscreen driver; otherwise false, with window_no_display() set.
bool window_video_start(bool headless);
bool window_no_display();
// Whether the screen is one a user sees (not the offscreen or dummy driver's made-up one).
bool window_screen_is_real();
// Creates the hidden window (starting video if needed), centred, with the given client size, the
// big and small icons and its OpenGL 3.3 core context current. Returns false (handle null, reason
// in window_last_error) on failure.
bool window_create_native(int width, int height, bool full_screen, const char* caption);
const char* window_last_error();
void window_set_caption(const char* caption);
void window_set_cursor_visible(bool visible);
bool window_show_first_time();
void window_bring_to_front();
void window_destroy();
void window_get_display_size(int& width, int& height);
// Window events: close, focus and size changes. Returns false once the window was asked to close.
void window_handle_event(const SDL_Event& event);
bool window_pump_events();
// True once the video subsystem has been started (a window may still be missing).
bool window_video_started();
// Moves the system's pending events into the event queue without handling them.
void window_gather_events();
// Every pumped event is also offered to the listener (input handling); null removes it.
using WindowEventListener = void (*)(const SDL_Event& event, void* context);
void window_set_event_listener(WindowEventListener listener, void* context);

// Platform window operations the device and the size handling use.
void window_read_client_size(int& width, int& height);
void window_move_resize_client(int x, int y, int width, int height, bool keep_position);
void window_set_full_screen_style(bool full_screen);
void window_get_screen_size(int& width, int& height);
// The client area's top-left on the desktop; false without a window.
bool window_get_client_position(int& x, int& y);
// Moves the window, keeping its size, so that the client area's top-left is at (x, y).
void window_set_client_position(int x, int y);
// The window's outer size (client plus the desktop's frame); false without a window.
bool window_get_outer_size(int& width, int& height);
// Moves the window, keeping its size, so that its outer top-left is at (x, y).
void window_set_outer_position(int x, int y);
// Applies the stored minimum and maximum client sizes (0 or less = none).
void window_apply_size_limits();
// Selects a cursor table entry (0 arrow, 1 none, 2 cross, 3 I-beam, 4 size NE-SW, 5 size N-S,
// 6 size NW-SE, 7 size W-E, 8 up arrow, 9 wait, 10 hand, 11 no, 12 app-starting, 13 help,
// 14 size-all) and shows it at once.
void window_apply_cursor(int entry);
// Moves the pointer to a client-area point.
void window_warp_mouse(int x, int y);
// Dots per inch of the first display; false before video is started or when they cannot be read.
bool window_display_dpi(float& horizontal, float& vertical);
// The usable area of display `index` as left, top, right, bottom; false when it cannot be read.
bool window_monitor_work_area(int index, int& left, int& top, int& right, int& bottom);

// Adapters (displays) and their modes.
struct DisplayModeEntry {
    int16_t width, height;
    uint8_t bits_per_pixel, refresh_rate;
    int16_t mode_number;
    int32_t adapter;
};
struct AdapterRecord {
    uint32_t flags = 0;  // bit 0 portrait desktop, bit 1 subordinate
    int mode_count = 0;
    DisplayModeEntry* modes = nullptr;
    char description[512] = {};
    char device_name[512] = {};
    int desktop_x = 0, desktop_y = 0, desktop_w = 640, desktop_h = 480, desktop_bpp = 8, desktop_refresh = 60;
    bool interlaced = false;
    int ordinal = 0;
};
// Fills the table from the displays; returns the count kept.
int adapters_enumerate(AdapterRecord*& table, const char* renderer_description);
void adapters_free(AdapterRecord*& table, int& count);
const DisplayModeEntry* display_mode_find(const AdapterRecord* table, int count, int width, int height);

int display_get_width_direct();
int display_get_height_direct();
int display_get_frequency_direct();
int display_get_colordepth_direct();
bool display_test_all_direct(int width, int height, int frequency, int depth);
bool display_set_all_direct(int width, int height, int frequency, int depth);
bool display_set_size_direct(int width, int height);
bool display_set_frequency_direct(int frequency);
bool display_set_colordepth_direct(int depth);
int display_mouse_get_x_direct();
int display_mouse_get_y_direct();
void display_mouse_set_direct(int x, int y);
