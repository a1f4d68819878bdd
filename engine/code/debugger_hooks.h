#pragma once
// What the engine below the debugger link asks of it: event tags for the status reply, a modal
// dialog served while a debugger waits, service from inside long-running code, and a debugger that
// holds the game on an error. The link sets the hooks when it starts listening and clears them when
// it stops; until then a tag is dropped and no debugger is connected.

#include <cstdarg>
#include <cstdint>

#include "engine/code/debugger_hook_table.h"

// The hooks in force, set by the link when it starts listening.
const DebuggerHooks& debugger_hooks();
void debugger_hooks_set(const DebuggerHooks& hooks);
// Back to the hooks of a link that is off.
void debugger_hooks_clear();

// Records a tagged event (1 messages, 2 game flow, 4 graphics) for the next status reply: only in
// games of the layer room model whose header leaves event logging on, while the link is on. At
// most 4096 are held; past that they are dropped with one warning until the next status reply.
void debug_add_event_tag(int32_t tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
constexpr int32_t kDebugEventTagMax = 4096;

// Around a modal dialog of a built-in, only while a debugger is connected at its start: the link
// is served from the dialog's wait and profiling is suspended for the dialog's duration.
class DebuggerServedDialog {
public:
    DebuggerServedDialog();
    ~DebuggerServedDialog();
    DebuggerServedDialog(const DebuggerServedDialog&) = delete;
    DebuggerServedDialog& operator=(const DebuggerServedDialog&) = delete;

private:
    bool started_;
};

// The text of the error the game is held on, sent once with the next state reply (null: none).
void debug_set_pending_message(const char* text);
const char* debug_pending_message();
void debug_pending_message_clear();
