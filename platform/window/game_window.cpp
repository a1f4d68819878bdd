/*
 * Owns the single game window, its OpenGL context and SDL's video system, with the shared state in
 * g_game_window. window_create_native starts video if needed and makes the window hidden;
 * window_show_first_time shows it later. window_pump_events drains SDL's queue and offers each
 * event to the dialogs, then to window_handle_event, which records quit, focus and size changes,
 * then to the listener. Full screen means covering the desktop at its present size, through SDL
 * or, under X11 managers that cannot do it, by taking the window away from the manager. The
 * display functions only read modes; the ones meant to change them return false.
 */
#include "platform/window/game_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/dialog_window.h"

GameWindow g_game_window;

namespace {

std::string g_last_error;
bool g_video_started = false;
// Indexed by cursor entry, like kCursorTable, and freed in window_destroy.
SDL_Cursor* g_cursors[15] = {};  // made on first use

// Tells a start refused for want of a display from one where SDL itself failed; each new attempt
// clears it.
bool g_no_display = false;

bool has_display() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// One image of _NET_WM_ICON: width, height, then the pixels as ARGB, each in a long.
void append_icon_image(std::vector<unsigned long>& data, const WindowIcon& icon) {
    data.push_back(static_cast<unsigned long>(icon.size));
    data.push_back(static_cast<unsigned long>(icon.size));
    // Xlib takes 32-bit property items as an array of longs, even where a long has 64 bits, so
    // each pixel is widened on its own instead of copying the block.
    for (int i = 0; i < icon.size * icon.size; ++i) data.push_back(icon.argb[i]);
}

// The big icon through SDL; under X11 the window's icon property then holds both sizes.
void set_icons(SDL_Window* window) {
    const WindowIcon& big = kWindowIconBig;
    // The surface only borrows the icon's pixels, so freeing it leaves them alone. A row is size *
    // 4 bytes, 128 for a 32-pixel icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(big.argb), big.size, big.size, 32, big.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version and fails if it is not filled in.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    std::vector<unsigned long> data;
    append_icon_image(data, kWindowIconBig);
    append_icon_image(data, kWindowIconSmall);
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    // Replaces the property as a whole, so it has to follow SDL_SetWindowIcon, which would
    // otherwise overwrite it with the big icon alone. The length counts longs, not bytes: icons of
    // 32 and 16 pixels would make 1026 + 258 = 1284.
    XChangeProperty(display, info.info.x11.window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    XFlush(display);
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's default handler ends the process on an error. This one is installed around requests that
// may fail because a window has vanished or is not yet viewable.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The first value of a window's property of 32-bit items (atoms, windows) into `values`; false
// where the window or the property is missing.
bool read_x_items(Display* display, Window window, Atom property, Atom type,
                  std::vector<unsigned long>& values) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    values.clear();
    // Offset and length count 32-bit units, so at most 4096 items are read.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format, &count, &after,
                           &bytes) != Success ||
        bytes == nullptr)
        return false;
    // A property of another type or format leaves `values` empty and the result false, but its
    // buffer still has to be freed below.
    if (actual == type && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(bytes);
        values.assign(items, items + count);
    }
    XFree(bytes);
    return !values.empty();
}

// Whether a window manager is running that shows a window full screen when asked to (EWMH): its
// check window is alive and names itself, and its supported list has the full-screen state. An
// older manager (twm) ignores the request, and the window must cover the screen itself.
bool x_manager_shows_full_screen(Display* display) {
    // X errors arrive late. This sync delivers those of earlier requests to the previous handler,
    // and the one before the handler is restored makes sure that errors caused here are swallowed
    // here.
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignore_x_error);
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    std::vector<unsigned long> manager, self, supported;
    // The order matters: manager[0] and self[0] may be read only once read_x_items has returned
    // true, which guarantees at least one item. A manager that has exited can leave its window
    // number on the root; the second read then fails, or finds a window that does not name itself.
    bool shows =
        read_x_items(display, root, check, XA_WINDOW, manager) &&
        read_x_items(display, Window(manager[0]), check, XA_WINDOW, self) && self[0] == manager[0] &&
        read_x_items(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, supported);
    const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    shows = shows && std::find(supported.begin(), supported.end(), full) != supported.end();
    XSync(display, False);
    XSetErrorHandler(previous);
    return shows;
}

// Waits up to half a second for the window to be (or not be) a child of the root that is shown.
void wait_for_x_window(Display* display, Window window, bool shown) {
    // The half second is a limit, not an error: the function returns nothing, and the caller
    // carries on whether or not the window got there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XWindowAttributes attributes{};
        const bool read = XQueryTree(display, window, &root, &parent, &children, &count) != 0 &&
                          XGetWindowAttributes(display, window, &attributes) != 0;
        if (children != nullptr) XFree(children);
        // A manager's frame sits between the window and the root, so having the root as parent
        // shows that the frame is gone. A window that cannot be read ends the wait at once, since
        // more polling would tell nothing.
        if (!read || (parent == root && (attributes.map_state == IsViewable) == shown)) return;
        if (std::chrono::steady_clock::now() >= until) return;
        poll(nullptr, 0, 5);
    }
}

// Where the window manager cannot show the window full screen, the window covers the screen it is
// on by itself, out of the manager's hands, and is handed back to it in a window; true when it
// did so, false where the manager does it (or there is no X11 window).
bool x_cover_screen(SDL_Window* window, bool cover) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window x_window = info.info.x11.window;
    // False sends window_set_full_screen_style on to SDL's own full-screen call.
    if (x_manager_shows_full_screen(display)) return false;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, x_window, &attributes);
    // Already in the wanted state: nothing is unmapped, so repeated calls do not flicker, and true
    // still keeps SDL from being asked.
    if (bool(attributes.override_redirect) == cover) return true;
    // Withdrawn first: the manager lets go of it and takes its frame away.
    const Window root = DefaultRootWindow(display);
    XUnmapWindow(display, x_window);
    // The unmapping alone may go unnoticed by a manager, for instance if the window was not
    // mapped, so the root is also sent an explicit notice that the window is withdrawn.
    XEvent withdrawn{};
    withdrawn.xunmap.type = UnmapNotify;
    withdrawn.xunmap.event = root;
    withdrawn.xunmap.window = x_window;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &withdrawn);
    XSync(display, False);
    wait_for_x_window(display, x_window, false);
    XSetWindowAttributes change{};
    // The flag takes effect when the window is mapped, so it is changed between the unmapping
    // above and the mapping below. Set, it makes the manager leave the window alone.
    change.override_redirect = cover ? True : False;
    XChangeWindowAttributes(display, x_window, CWOverrideRedirect, &change);
    if (cover) {
        SDL_Rect bounds{0, 0, 0, 0};
        const int index = SDL_GetWindowDisplayIndex(window);
        // If SDL cannot give the bounds of the window's display, the window covers the whole
        // default X screen from 0, 0.
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) {
            bounds.w = DisplayWidth(display, DefaultScreen(display));
            bounds.h = DisplayHeight(display, DefaultScreen(display));
        }
        XMoveResizeWindow(display, x_window, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
        XMapRaised(display, x_window);
        XSync(display, False);
        wait_for_x_window(display, x_window, true);
        // No manager gives focus to a window outside its care, so it is taken here. The request
        // fails if the window is still not viewable after the wait; that error is ignored, and the
        // sync brings it in before the previous handler returns.
        const auto previous = XSetErrorHandler(ignore_x_error);
        XSetInputFocus(display, x_window, RevertToParent, CurrentTime);
        XSync(display, False);
        XSetErrorHandler(previous);
    } else {
        XMapWindow(display, x_window);
        XSync(display, False);
    }
    return true;
}
#endif

uint32_t windowed_flags(uint32_t info) {
    // Borderless wins when both bits are set.
    if (info & kInfoBorderless) return SDL_WINDOW_BORDERLESS;
    if (info & kInfoSizeable) return SDL_WINDOW_RESIZABLE;
    return 0;
}

// Records a size change for code that acts on it later. Changes in full screen are ignored and do
// not use up first_size_skip, which swallows one windowed change.
void on_size_changed() {
    GameWindow& w = g_game_window;
    if (w.full_screen) return;
    if (w.first_size_skip) {
        w.first_size_skip = false;
        return;
    }
    w.resized = true;
    int cw = 0, ch = 0;
    window_read_client_size(cw, ch);
    if (cw != 0 && ch != 0) {
        w.pending_w = cw;
        w.pending_h = ch;
    } else {
        // A size with either side 0 is recorded as -1 for both, so one test on the pending size is
        // enough.
        w.pending_w = w.pending_h = -1;
    }
    // Each further change sets the countdown back to 10, so during a drag it starts anew with
    // every step.
    w.resize_countdown = 10;
}

}  // namespace

bool window_display_missing() {
    // A driver named in SDL_VIDEODRIVER counts as a display, as it may need neither X11 nor
    // Wayland.
    return std::getenv("SDL_VIDEODRIVER") == nullptr && !has_display();
}

bool window_video_start(bool headless) {
    // Once video runs, later calls succeed whatever `headless` says; the choice of driver is made
    // only at the first successful start.
    if (g_video_started) return true;
    g_no_display = false;
    if (window_display_missing()) {
        if (!headless) {
            g_no_display = true;
            g_last_error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        // SDL picks its driver while starting, so the hint must be set before SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g_last_error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    g_video_started = true;
    return true;
}

bool window_no_display() {
    return g_no_display;
}

bool window_screen_is_real() {
    const char* driver = g_video_started ? SDL_GetCurrentVideoDriver() : nullptr;
    // These two drivers draw to memory or nowhere, so nobody sees their window.
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool window_create_native(int width, int height, bool full_screen, const char* caption) {
    GameWindow& w = g_game_window;
    if (!window_video_start(false)) return false;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);  // the back buffer is ARGB
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | windowed_flags(w.info_flags);
    if (full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.handle = SDL_CreateWindow(caption != nullptr ? caption : "", SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (w.handle == nullptr) {
        g_last_error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    w.gl_context = SDL_GL_CreateContext(w.handle);
    if (w.gl_context == nullptr) {
        g_last_error = std::string("cannot create the OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(w.handle);
        // The other functions take a non-null handle to mean a usable window, so a half-made one
        // is not kept.
        w.handle = nullptr;
        return false;
    }
    set_icons(w.handle);
    // Borders that cannot be read count as 0, which makes the outer size equal to the client size.
    int outer_top = 0, outer_left = 0, outer_bottom = 0, outer_right = 0;
    SDL_GetWindowBordersSize(w.handle, &outer_top, &outer_left, &outer_bottom, &outer_right);
    w.outer_w = width + outer_left + outer_right;
    w.outer_h = height + outer_top + outer_bottom;
    return true;
}

const char* window_last_error() {
    return g_last_error.c_str();
}

void window_set_caption(const char* caption) {
    if (g_game_window.handle != nullptr) SDL_SetWindowTitle(g_game_window.handle, caption);
}

void window_set_cursor_visible(bool visible) {
    // The same SDL switch is set by window_apply_cursor, so the later of the two calls decides.
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool window_show_first_time() {
    GameWindow& w = g_game_window;
    // True only for the call that clears the pending flag, and even without a window; later calls
    // return false unless the flag is set again.
    if (!w.first_show_pending) return false;
    if (w.handle != nullptr) {
        SDL_ShowWindow(w.handle);
        // Collects the events that showing the window causes; they stay queued until
        // window_pump_events handles them.
        SDL_PumpEvents();
    }
    w.first_show_pending = false;
    return true;
}

void window_bring_to_front() {
    if (g_game_window.handle == nullptr) return;
    SDL_ShowWindow(g_game_window.handle);
    SDL_RaiseWindow(g_game_window.handle);
}

void window_destroy() {
    // Goes from the users of video to video itself: dialogs, then the context before its window,
    // then the cursors, and the SDL system last. Cleared pointers make a second call harmless to
    // them.
    dialog_windows_close_all();
    GameWindow& w = g_game_window;
    if (w.gl_context != nullptr) SDL_GL_DeleteContext(w.gl_context);
    if (w.handle != nullptr) SDL_DestroyWindow(w.handle);
    w.gl_context = nullptr;
    w.handle = nullptr;
    for (SDL_Cursor*& c : g_cursors) {
        if (c != nullptr) SDL_FreeCursor(c);
        c = nullptr;
    }
    if (g_video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_video_started = false;
}

void window_get_display_size(int& width, int& height) {
    // Stored figures; window_get_screen_size asks SDL instead.
    width = g_game_window.display_w;
    height = g_game_window.display_h;
}

void window_handle_event(const SDL_Event& event) {
    GameWindow& w = g_game_window;
    // Only sets the flag, which nothing in this function clears; window_pump_events reports it as
    // its result.
    if (event.type == SDL_QUIT) w.quit_requested = true;
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            w.quit_requested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            on_size_changed();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            w.focus = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            w.focus = false;
            break;
        default:
            break;
    }
}

namespace {
WindowEventListener event_listener = nullptr;
void* event_listener_context = nullptr;
}  // namespace

void window_set_event_listener(WindowEventListener listener, void* context) {
    // The context is handed back to the listener as it is and must stay valid as long as the
    // listener is set. Null turns listening off.
    event_listener = listener;
    event_listener_context = context;
}

bool window_video_started() {
    // Asks SDL itself, so it is also true when video was started by other means than
    // window_video_start, which g_video_started would not show.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void window_gather_events() {
    // Fills SDL's queue without handling anything, so no flag of g_game_window changes here.
    SDL_PumpEvents();
}

bool window_pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Dialogs open beside the game take their windows' events.
        if (dialog_windows_take_event(event)) continue;
        // The window's state is updated first, so the listener already sees the new focus, size or
        // quit flag.
        window_handle_event(event);
        if (event_listener != nullptr) event_listener(event, event_listener_context);
    }
    return !g_game_window.quit_requested;
}

void window_read_client_size(int& width, int& height) {
    width = height = 0;
    if (g_game_window.handle != nullptr) SDL_GetWindowSize(g_game_window.handle, &width, &height);
}

void window_move_resize_client(int x, int y, int width, int height, bool keep_position) {
    SDL_Window* handle = g_game_window.handle;
    if (handle == nullptr) return;
    SDL_SetWindowSize(handle, width, height);
    if (!keep_position) SDL_SetWindowPosition(handle, x, y);
}

void window_set_full_screen_style(bool full_screen) {
    SDL_Window* handle = g_game_window.handle;
    if (handle == nullptr) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    // A window made full screen keeps SDL's flag until it is windowed through SDL.
    if (!full_screen && (SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(handle, 0);
    if (x_cover_screen(handle, full_screen)) return;
#endif
    // Reached when the window manager can show full screen itself or the window is not an X11 one.
    SDL_SetWindowFullscreen(handle, full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void window_get_screen_size(int& width, int& height) {
    SDL_DisplayMode mode;
    // Display 0 only. The 640x480 fallback also serves while video is not running.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = 640;
        height = 480;
    }
}

bool window_get_client_position(int& x, int& y) {
    x = y = 0;
    if (g_game_window.handle == nullptr) return false;
    SDL_GetWindowPosition(g_game_window.handle, &x, &y);
    return true;
}

void window_set_client_position(int x, int y) {
    if (g_game_window.handle != nullptr) SDL_SetWindowPosition(g_game_window.handle, x, y);
}

bool window_get_outer_size(int& width, int& height) {
    width = height = 0;
    if (g_game_window.handle == nullptr) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowSize(g_game_window.handle, &width, &height);
    // A client area of 640x480 with borders of 4 left, right and below and 28 on top gives
    // 648x512. If the borders cannot be read, the client size is returned and still counts as
    // success.
    if (SDL_GetWindowBordersSize(g_game_window.handle, &top, &left, &bottom, &right) == 0) {
        width += left + right;
        height += top + bottom;
    }
    return true;
}

void window_set_outer_position(int x, int y) {
    if (g_game_window.handle == nullptr) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(g_game_window.handle, &top, &left, &bottom, &right) != 0) top = left = 0;
    // The position given to SDL is that of the client area, so the borders are added: outer corner
    // 100, 50 with a left border of 4 and a top of 28 becomes 104, 78.
    SDL_SetWindowPosition(g_game_window.handle, x + left, y + top);
}

void window_apply_size_limits() {
    const GameWindow& w = g_game_window;
    if (w.handle == nullptr) return;
    // Zero or less in a limit field means no limit. All four are sent on every call, so a limit
    // that was dropped is lifted from the window again.
    constexpr int kNoLimit = 16384;
    SDL_SetWindowMinimumSize(w.handle, w.min_w > 0 ? w.min_w : 1, w.min_h > 0 ? w.min_h : 1);
    SDL_SetWindowMaximumSize(w.handle, w.max_w > 0 ? w.max_w : kNoLimit, w.max_h > 0 ? w.max_h : kNoLimit);
}

namespace {

// SDL has no up-arrow or help cursor; the arrow stands in for both.
constexpr SDL_SystemCursor kCursorTable[15] = {
    SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_CROSSHAIR,
    SDL_SYSTEM_CURSOR_IBEAM,     SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
    SDL_SYSTEM_CURSOR_SIZENWSE,  SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_ARROW,
    SDL_SYSTEM_CURSOR_WAIT,      SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_NO,
    SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_SIZEALL};
}  // namespace

void window_apply_cursor(int entry) {
    if (entry < 0 || entry >= 15) return;
    // Remembered even while video is not running, when no cursor can be set yet.
    g_game_window.cursor_entry = entry;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Entry 1 is the hidden cursor, so its arrow in kCursorTable is never created.
    if (entry == 1) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // If creation fails the previous shape stays, is made visible, and the next call tries again.
    if (g_cursors[entry] == nullptr) g_cursors[entry] = SDL_CreateSystemCursor(kCursorTable[entry]);
    if (g_cursors[entry] != nullptr) SDL_SetCursor(g_cursors[entry]);
    SDL_ShowCursor(SDL_ENABLE);
}

void window_warp_mouse(int x, int y) {
    if (g_game_window.handle != nullptr) SDL_WarpMouseInWindow(g_game_window.handle, x, y);
}

bool window_display_dpi(float& horizontal, float& vertical) {
    return window_video_started() && SDL_GetDisplayDPI(0, nullptr, &horizontal, &vertical) == 0;
}

bool window_monitor_work_area(int index, int& left, int& top, int& right, int& bottom) {
    SDL_Rect r;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDisplayUsableBounds(index, &r) != 0) return false;
    // The right and bottom edges lie just outside the area: x 0 and width 1920 give right 1920.
    left = r.x, top = r.y, right = r.x + r.w, bottom = r.y + r.h;
    return true;
}

// Builds one record per display and returns their number, or 0 with a null table. The caller owns
// the table and its mode lists and frees them with adapters_free; an earlier table must be freed
// first, as the pointer is overwritten.
int adapters_enumerate(AdapterRecord*& table, const char* renderer_description) {
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 1) {
        table = nullptr;
        return 0;
    }
    table = new AdapterRecord[size_t(displays)];
    for (int i = 0; i < displays; ++i) {
        AdapterRecord& a = table[i];
        a.ordinal = i;
        std::strncpy(a.description, renderer_description != nullptr ? renderer_description : "",
                     sizeof a.description - 1);
        const char* name = SDL_GetDisplayName(i);
        std::strncpy(a.device_name, name != nullptr ? name : "", sizeof a.device_name - 1);
        SDL_DisplayMode desktop;
        SDL_Rect bounds;
        if (SDL_GetDesktopDisplayMode(i, &desktop) == 0 && SDL_GetDisplayBounds(i, &bounds) == 0) {
            a.desktop_x = bounds.x, a.desktop_y = bounds.y, a.desktop_w = desktop.w, a.desktop_h = desktop.h;
            // SDL counts 24 bits for formats that use 32 per pixel without alpha, so 24 is
            // recorded as 32.
            a.desktop_bpp =
                int(SDL_BITSPERPIXEL(desktop.format)) == 24 ? 32 : int(SDL_BITSPERPIXEL(desktop.format));
            a.desktop_refresh = desktop.refresh_rate;
        }
        // Bit 0 marks a display that is taller than wide.
        if (a.desktop_w < a.desktop_h) a.flags |= 1;
        const int modes = SDL_GetNumDisplayModes(i);
        // Room for all modes, though unreadable ones and depths other than 16 and 32 are skipped;
        // only the first mode_count entries are valid. Each keeps SDL's own mode number: if mode 1
        // of three is skipped, entries 0 and 1 hold numbers 0 and 2.
        a.modes = modes > 0 ? new DisplayModeEntry[size_t(modes)] : nullptr;
        for (int m = 0; m < modes; ++m) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(i, m, &mode) != 0) continue;
            int bpp = int(SDL_BITSPERPIXEL(mode.format));
            if (bpp == 24) bpp = 32;
            if (bpp != 16 && bpp != 32) continue;
            a.modes[a.mode_count++] = {
                int16_t(mode.w), int16_t(mode.h), uint8_t(bpp), uint8_t(mode.refresh_rate), int16_t(m), i};
        }
    }
    return displays;
}

// Needs the count that adapters_enumerate returned. Clearing both arguments makes a second call do
// nothing.
void adapters_free(AdapterRecord*& table, int& count) {
    for (int i = 0; i < count; ++i) delete[] table[i].modes;
    delete[] table;
    table = nullptr;
    count = 0;
}

// Looks at the first adapter only. The result points into the table and dies with adapters_free;
// it is null when there are no adapters or no modes.
const DisplayModeEntry* display_mode_find(const AdapterRecord* table, int count, int width, int height) {
    if (count < 1) return nullptr;
    const AdapterRecord& a = table[0];
    const DisplayModeEntry* choice = nullptr;
    int best_h = 999999999, best_w = 999999999;
    for (int i = 0; i < a.mode_count; ++i) {
        const DisplayModeEntry& m = a.modes[i];
        const int sh = m.height - height, sw = m.width - width;
        if (sh >= 0 && sh < best_h) {
            choice = &m;
            if (sw >= 0 && sw < best_w) best_h = sh, best_w = sw;
        }
    }
    if (choice != nullptr) return choice;
    // Reached only when every mode is shorter than wanted; the closest area then wins. For
    // 1600x1200, 1280x1024 is off by 0.32 and 1024x768 by 0.59, so the former is taken.
    const double area = double(width) * double(height);
    double best = 99999999.0;
    for (int i = 0; i < a.mode_count; ++i) {
        const DisplayModeEntry& m = a.modes[i];
        const double d = std::fabs(1.0 - double(m.width) * double(m.height) / area);
        if (d < best) {
            best = d;
            choice = &m;
        } else if (d == best && choice != nullptr) {
            // Between equal areas 32 bits beats other depths, and between two 32-bit modes the
            // rate nearer to 60 wins: 60 replaces 75. On a full tie the earlier entry stays.
            const bool better = (m.bits_per_pixel == 32 && choice->bits_per_pixel != 32) ||
                                (m.bits_per_pixel == 32 && choice->bits_per_pixel == 32 &&
                                 std::abs(m.refresh_rate - 60) < std::abs(choice->refresh_rate - 60));
            if (better) choice = &m;
        }
    }
    return choice;
}

namespace {

// Unlike window_get_screen_size this has no fallback, so without video the rate and depth are -1
// while width and height still read 640 and 480.
bool desktop_mode(SDL_DisplayMode& mode) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

}  // namespace

int display_get_width_direct() {
    int w = 0, h = 0;
    window_get_screen_size(w, h);
    return w;
}

int display_get_height_direct() {
    int w = 0, h = 0;
    window_get_screen_size(w, h);
    return h;
}

int display_get_frequency_direct() {
    SDL_DisplayMode mode;
    return desktop_mode(mode) ? mode.refresh_rate : -1;
}

int display_get_colordepth_direct() {
    SDL_DisplayMode mode;
    if (!desktop_mode(mode)) return -1;
    const int bpp = int(SDL_BITSPERPIXEL(mode.format));
    return bpp == 24 ? 32 : bpp;
}

bool display_test_all_direct(int width, int height, int frequency, int depth) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const int modes = SDL_GetNumDisplayModes(0);
    for (int m = 0; m < modes; ++m) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, m, &mode) != 0) continue;
        int bpp = int(SDL_BITSPERPIXEL(mode.format));
        if (bpp == 24) bpp = 32;
        // An argument of zero or less matches anything, but all conditions must hold for the same
        // mode: 1920, 1080, 0, 32 accepts that size in 32 bits at whatever rate.
        if ((width <= 0 || mode.w == width) && (height <= 0 || mode.h == height) &&
            (frequency <= 0 || mode.refresh_rate == frequency) && (depth <= 0 || bpp == depth))
            return true;
    }
    return false;
}

// The desktop mode is never changed: the window goes full screen at the desktop size instead.
bool display_set_all_direct(int, int, int, int) {
    return false;
}
bool display_set_size_direct(int, int) {
    return false;
}
bool display_set_frequency_direct(int) {
    return false;
}
bool display_set_colordepth_direct(int) {
    return false;
}

int display_mouse_get_x_direct() {
    int x = 0, y = 0;
    // Desktop coordinates, not relative to the game window.
    SDL_GetGlobalMouseState(&x, &y);
    return x;
}

int display_mouse_get_y_direct() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return y;
}

void display_mouse_set_direct(int x, int y) {
    // Moves the pointer only while the window has focus, as last recorded by window_handle_event,
    // so other programs' use of the mouse is not disturbed.
    if (g_game_window.focus && SDL_WasInit(SDL_INIT_VIDEO)) SDL_WarpMouseGlobal(x, y);
}
