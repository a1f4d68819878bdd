#pragma once
// The table of what the engine asks of the debugger link.

#include <cstdarg>
#include <cstdint>

struct DebuggerHooks {
    bool (*connected)();
    void (*add_event_tag)(int32_t tag, const char* format, va_list args);
    void (*dialog_start)();
    void (*dialog_stop)();
    void (*service_interpreted)();
    // Holds the game while the debugger keeps it paused; true when it asked for a step.
    bool (*pause_loop)();
};
// The hooks of a link that is off.
inline constexpr DebuggerHooks kDebuggerLinkOff = {
    [] { return false; }, [](int32_t, const char*, va_list) {}, [] {}, [] {}, [] {}, [] { return false; }};
