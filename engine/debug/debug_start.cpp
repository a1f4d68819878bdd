/*
 * Installs the overlay's hooks in one step and opens the debugger link in another; the ping is
 * started only once the link listens, on which it depends.
 */
#include "engine/debug/debug_start.h"

#include "engine/base/command_line.h"
#include "engine/debug/debug_overlay.h"
#include "engine/debug/debugger_link.h"

void debug_start() {
    DebugOverlay_InstallHooks();
}

void debug_start_link() {
    const CommandLineOptions& options = CommandLine_Options();
    if (options.debugger_port > 0 && debugger_link_start(options.debugger_port) &&
        options.debugger_ping_port > 0)
        debugger_ping_start(options.debugger_ping_address.c_str(), options.debugger_ping_port);
}
