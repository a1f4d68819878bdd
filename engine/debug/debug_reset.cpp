#include "engine/debug/debug_reset.h"

#include "engine/buffer/ibuffer.h"
#include "engine/debug/debug_state.h"
#include "engine/debug/debugger_link.h"
#include "engine/debug/frame_profiler.h"
#include "engine/networking/vq_socket.h"
#include "engine/object/instance.h"

DebugState g_debug;

void debug_state_reset() {
    // The debugger's sockets close and the profiler's tables go.
    debugger_link_stop();
    profiler_free();
    g_debug = DebugState{};
}
