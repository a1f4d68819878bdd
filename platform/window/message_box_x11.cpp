#include "platform/window/message_box_x11.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Set on the thread that shows a box: a fork on that thread is the box's child.
thread_local bool t_showing = false;
// Children forked for boxes so far.
std::atomic<unsigned> g_boxForks{0};
pid_t g_programPid = 0;

void after_fork_in_parent() {
    if (t_showing) g_boxForks.fetch_add(1, std::memory_order_release);
}

void after_fork_in_child() {
    if (!t_showing) return;
    // The program's stop signals end the box here; so does the end of the thread that forked it,
    // which lives as long as the program while the box is up.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program ended before the line above.
    if (getppid() != g_programPid) _exit(1);
}

// The few X calls made here, from the X library loaded at run time (SDL loads it the same way).
struct XLibrary {
    Display* (*open)(const char*) = nullptr;
    int (*close)(Display*) = nullptr;
    Status (*query_tree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    int (*free)(void*) = nullptr;
    Status (*transient_for)(Display*, Window, Window*) = nullptr;
    Status (*attributes)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*set_focus)(Display*, Window, int, Time) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    XErrorHandler (*set_error_handler)(XErrorHandler) = nullptr;
    bool loaded = false;
};

const XLibrary& x_library() {
    static const XLibrary library = [] {
        XLibrary x;
        void* handle = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) return x;
        const auto load = [handle](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            return function != nullptr;
        };
        x.loaded = load(x.open, "XOpenDisplay") && load(x.close, "XCloseDisplay") &&
                   load(x.query_tree, "XQueryTree") && load(x.free, "XFree") &&
                   load(x.transient_for, "XGetTransientForHint") &&
                   load(x.attributes, "XGetWindowAttributes") && load(x.set_focus, "XSetInputFocus") &&
                   load(x.sync, "XSync") && load(x.set_error_handler, "XSetErrorHandler");
        return x;
    }();
    return library;
}

// While it lives, errors of the one display are noted and not fatal (a window that goes while it
// is looked at); those of other displays go to the handler that was in place.
Display* g_quietDisplay = nullptr;
XErrorHandler g_previousHandler = nullptr;
bool g_quietError = false;

int quiet_error(Display* display, XErrorEvent* event) {
    if (display == g_quietDisplay) {
        g_quietError = true;
        return 0;
    }
    return g_previousHandler != nullptr ? g_previousHandler(display, event) : 0;
}

class quiet_errors {
public:
    explicit quiet_errors(Display* display) : display_(display) {
        g_quietDisplay = display;
        g_quietError = false;
        g_previousHandler = x_library().set_error_handler(quiet_error);
    }
    ~quiet_errors() {
        x_library().sync(display_, False);
        x_library().set_error_handler(g_previousHandler);
        g_quietDisplay = nullptr;
    }
    quiet_errors(const quiet_errors&) = delete;
    quiet_errors& operator=(const quiet_errors&) = delete;
    bool failed() {
        x_library().sync(display_, False);
        return g_quietError;
    }

private:
    Display* display_;
};

bool shown_above(Display* display, Window window, Window parent) {
    const XLibrary& x = x_library();
    Window owner = 0;
    XWindowAttributes attributes{};
    return x.transient_for(display, window, &owner) != 0 && owner == parent &&
           x.attributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The shown window kept above the parent: a top-level window, or one a window manager framed.
Window find_box(Display* display, Window parent) {
    const XLibrary& x = x_library();
    Window root = 0, up = 0, *tops = nullptr;
    unsigned count = 0;
    if (x.query_tree(display, DefaultRootWindow(display), &root, &up, &tops, &count) == 0) return 0;
    Window found = 0;
    // From the top of the stacking order down.
    for (unsigned i = count; i-- > 0 && found == 0;) {
        if (shown_above(display, tops[i], parent)) {
            found = tops[i];
            break;
        }
        Window* inner = nullptr;
        unsigned innerCount = 0;
        if (x.query_tree(display, tops[i], &root, &up, &inner, &innerCount) == 0) continue;
        for (unsigned k = 0; k < innerCount && found == 0; ++k)
            if (shown_above(display, inner[k], parent)) found = inner[k];
        if (inner != nullptr) x.free(inner);
    }
    if (tops != nullptr) x.free(tops);
    return found;
}

}  // namespace

struct MessageBoxFocus::Connection {
    Display* display = nullptr;
    std::string name;
    unsigned forksBefore = 0;
};

void message_box_x11_showing(bool showing) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        g_programPid = getpid();
        pthread_atfork(nullptr, after_fork_in_parent, after_fork_in_child);
    });
    t_showing = showing;
}

MessageBoxFocus::MessageBoxFocus(SDL_Window* parent) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (parent == nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(parent, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    if (!x_library().loaded) return;
    connection_ = std::make_unique<Connection>();
    const char* name = DisplayString(info.info.x11.display);
    connection_->name = name != nullptr ? name : "";
    connection_->forksBefore = g_boxForks.load(std::memory_order_acquire);
    parent_ = info.info.x11.window;
}

MessageBoxFocus::~MessageBoxFocus() {
    if (connection_ != nullptr && connection_->display != nullptr) x_library().close(connection_->display);
}

void MessageBoxFocus::look() {
    if (focused_ || connection_ == nullptr) return;
    // The display is opened only once the box's child exists: a child forked while this thread
    // held the X library's global lock would wait for it for ever.
    if (g_boxForks.load(std::memory_order_acquire) == connection_->forksBefore) return;
    const XLibrary& x = x_library();
    if (connection_->display == nullptr) {
        connection_->display = x.open(connection_->name.c_str());
        if (connection_->display == nullptr) {
            connection_.reset();
            return;
        }
    }
    Display* display = connection_->display;
    quiet_errors quiet(display);
    const Window box = find_box(display, Window(parent_));
    if (box == 0) return;
    x.set_focus(display, box, RevertToParent, CurrentTime);
    focused_ = !quiet.failed();
}
