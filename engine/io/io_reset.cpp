#include "engine/io/io_reset.h"

#include <memory>

#include "engine/io/async_request.h"
#include "engine/io/clock.h"
#include "engine/io/file_builtins.h"
#include "engine/io/file_handle.h"
#include "engine/io/gestures.h"
#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"

constinit IoState g_io;

void io_state_reset() {
    IO_End();
    file_io_shutdown();
    for (TextFileSlot& slot : g_io.files.text) file_handle_close(slot.handle);
    gesture_reset();
    async_requests_clear();
    // The record holds an atomic and owning lists, which are rebuilt rather than assigned.
    const DisplayHooks display = g_io.display;
    std::destroy_at(&g_io);
    std::construct_at(&g_io);
    g_io.display = display;
    time_init();
}
