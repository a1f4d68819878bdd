#include "engine/debug/debug_start.h"

#include "engine/base/command_line.h"
#include "engine/debug/debug_overlay.h"
#include "engine/debug/debugger_link.h"

void debug_start() {
    DebugOverlay_InstallHooks();
}

void debug_start_link() {
    const CommandLineOptions& options = CommandLine_Options();
    if (options.debuggerPort > 0 && debugger_link_start(options.debuggerPort) && options.debuggerPingPort > 0)
        debugger_ping_start(options.debuggerPingAddress.c_str(), options.debuggerPingPort);
}
