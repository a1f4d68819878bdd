/*
 * Connects the base log to the debug console and registers constants.
 */
#include "engine/code/code_start.h"

#include "engine/base/base_report.h"
#include "engine/code/consoles.h"
#include "engine/code/constants.h"

void code_route_base_log() {
    // The %s keeps percent signs in text literal.
    base_log_set_sink([](const char* text) { DebugConsole.Output("%s", text); });
}

void code_start() {
    constants_register_builtin();
}
