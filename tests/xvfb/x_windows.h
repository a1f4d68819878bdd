#pragma once
// The windows of an X display as a test sees them: a top-level window found by its title, keys sent
// to it or typed on the display's keyboard, and the close request of its close button. The tests
// that answer the system's message box (or the dialog window that stands in for it) use these.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

namespace xwindows {

// A window that goes while it is being looked at is no error of the test's: X errors are ignored
// (the default handler would end the process).
inline int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The display of the test's environment, closed when it goes.
class DisplayConnection {
public:
    DisplayConnection() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignore_x_error); }
    ~DisplayConnection() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
};

// The window's title as the window manager reads it: the UTF-8 name, else the plain one.
inline std::string window_title(Display* display, Window window) {
    const Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, utf8Name, 0, 1024, False, utf8String, &type, &format, &count,
                           &after, &bytes) == Success &&
        bytes != nullptr) {
        title.assign(reinterpret_cast<const char*>(bytes), count);
        XFree(bytes);
        if (!title.empty()) return title;
    }
    XTextProperty name{};
    if (XGetWMName(display, window, &name) != 0 && name.value != nullptr) {
        title.assign(reinterpret_cast<const char*>(name.value), name.nitems);
        XFree(name.value);
    }
    return title;
}

// The top-level windows (children of the root, or the clients in a window manager's frames there)
// with this title, mapped or not.
inline std::vector<Window> windows_titled(Display* display, const std::string& title) {
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return found;
    for (unsigned i = 0; i < count; ++i) {
        if (window_title(display, children[i]) == title) {
            found.push_back(children[i]);
            continue;
        }
        Window* inner = nullptr;
        unsigned inner_count = 0;
        if (XQueryTree(display, children[i], &root, &parent, &inner, &inner_count) == 0) continue;
        for (unsigned k = 0; k < inner_count; ++k)
            if (window_title(display, inner[k]) == title) found.push_back(inner[k]);
        if (inner != nullptr) XFree(inner);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The window is mapped and all its ancestors are.
inline bool is_shown(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The top-level windows that are shown.
inline std::vector<Window> shown_windows(Display* display) {
    std::vector<Window> shown;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return shown;
    for (unsigned i = 0; i < count; ++i)
        if (is_shown(display, children[i])) shown.push_back(children[i]);
    if (children != nullptr) XFree(children);
    return shown;
}

// The top-level window that holds the keyboard focus (the focused window or its top-level
// ancestor); 0 when the focus is on no window.
inline Window focused_top_level(Display* display) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const Window rootWindow = DefaultRootWindow(display);
    if (focus == None || focus == PointerRoot || focus == rootWindow) return 0;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) return 0;
        if (children != nullptr) XFree(children);
        if (parent == rootWindow || parent == 0) return focus;
        focus = parent;
    }
}

// The first mapped top-level window with this title, waited for up to the limit; 0 when none came.
inline Window wait_for_window(Display* display, const std::string& title, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    do {
        for (Window window : windows_titled(display, title))
            if (is_shown(display, window)) return window;
        poll(nullptr, 0, 20);
    } while (std::chrono::steady_clock::now() < until);
    return 0;
}

// The top-level window with this title shown last (the highest in the stacking order), else
// `otherwise`.
inline Window last_shown_titled(Display* display, const std::string& title, Window otherwise) {
    Window last = otherwise;
    for (Window window : windows_titled(display, title))
        if (is_shown(display, window)) last = window;
    return last;
}

// True once no window of this title is left, waited for up to the limit.
inline bool wait_for_no_window(Display* display, const std::string& title, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!windows_titled(display, title).empty()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        poll(nullptr, 0, 20);
    }
    return true;
}

// A press and release of the key sent to the window as events (what another program can send).
inline void send_key(Display* display, Window window, KeySym key) {
    XKeyEvent event{};
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.keycode = XKeysymToKeycode(display, key);
    event.same_screen = True;
    for (int type : {KeyPress, KeyRelease}) {
        event.type = type;
        XEvent any{};
        any.xkey = event;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &any);
    }
    XFlush(display);
}

// The key typed on the display's keyboard as it stands: it goes to the window that has the focus.
// False where the display has no test keyboard.
inline bool type_key_where_focused(Display* display, KeySym key) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return false;
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    return true;
}

// The key typed on the display's own keyboard into the window, given the focus first: what a user
// at the machine does. False where the display has no test keyboard.
inline bool type_key(Display* display, Window window, KeySym key) {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    return type_key_where_focused(display, key);
}

// What the window's close button does: the window manager's delete request.
inline void request_close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace xwindows
