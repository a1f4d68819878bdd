#include "engine/code/debugger_hooks.h"

#include <string>

namespace {
constexpr DebuggerHooks kLinkOff = {
    [] { return false; }, [](int32_t, const char*, va_list) {}, [] {}, [] {}, [] {}, [] { return false; }};
std::string g_pending_message;
}  // namespace

DebuggerHooks g_debuggerHooks = kLinkOff;

void debugger_hooks_clear() {
    g_debuggerHooks = kLinkOff;
}

void debug_add_event_tag(int32_t tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    g_debuggerHooks.add_event_tag(tag, format, args);
    va_end(args);
}

DebuggerServedDialog::DebuggerServedDialog() : started_(g_debuggerHooks.connected()) {
    if (started_) g_debuggerHooks.dialog_start();
}

DebuggerServedDialog::~DebuggerServedDialog() {
    if (started_) g_debuggerHooks.dialog_stop();
}

void debug_set_pending_message(const char* text) {
    g_pending_message = text != nullptr ? text : "";
}

const char* debug_pending_message() {
    return g_pending_message.c_str();
}

void debug_pending_message_clear() {
    g_pending_message.clear();
}
