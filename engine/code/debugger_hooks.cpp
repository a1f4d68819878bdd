/*
 * Forwards engine requests to the debugger link through a replaceable table of function pointers
 * in g_code, and keeps the pending error message beside it.
 */
#include "engine/code/debugger_hooks.h"

#include <string>

#include "engine/code/code_state.h"

void debugger_hooks_clear() {
    g_code.debugger.hooks = kDebuggerLinkOff;
}

void debug_add_event_tag(int32_t tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    g_code.debugger.hooks.add_event_tag(tag, format, args);
    va_end(args);
}

// The connection is asked about once and the answer remembered, so dialog_stop runs exactly when
// dialog_start did, even if the debugger connects or leaves in between.
DebuggerServedDialog::DebuggerServedDialog() : started_(g_code.debugger.hooks.connected()) {
    if (started_) g_code.debugger.hooks.dialog_start();
}

DebuggerServedDialog::~DebuggerServedDialog() {
    if (started_) g_code.debugger.hooks.dialog_stop();
}

void debug_set_pending_message(const char* text) {
    // Null is stored as the empty text.
    g_code.debugger.pending_message = text != nullptr ? text : "";
}

const char* debug_pending_message() {
    return g_code.debugger.pending_message.c_str();
}

void debug_pending_message_clear() {
    g_code.debugger.pending_message.clear();
}

const DebuggerHooks& debugger_hooks() {
    return g_code.debugger.hooks;
}

void debugger_hooks_set(const DebuggerHooks& hooks) {
    g_code.debugger.hooks = hooks;
}
