#pragma once
// Runtime error channel: every error of script code, built-ins and the engine becomes a report
// (a frame of '#' and '-' lines around the message, the event and object, and the compiled call
// stack), shown in the "Code Error" dialog unless headless, logged on the output console and kept
// as the last error text. A fatal error unwinds the running code (ScriptAbort) and ends the game
// through the pending room code; outside a code run it ends the process at once.

#include <cstdint>

#include "engine/base/hot_counters.h"
#include "engine/code/error_channel_flags.h"

struct SharedText;

ErrorChannelState& error_state();

// Thrown by a fatal error inside a code run; caught where the run began (code_execute).
struct ScriptAbort {
    int exit_code;
};

ErrorReportHandler error_set_report_handler(ErrorReportHandler handler);

// The flag g_hot.code.error_occurred(): raised by the error channel, cleared before each run of code
// (for each instance of a handler's run) and written by the error_occurred variable.
inline void code_set_error_occurred(bool occurred) {
    g_hot.code.error_occurred_ = occurred;
}
inline void code_clear_error_occurred() {
    code_set_error_occurred(false);
}

// Fatal error raised by compiled code and engine code.
void runtime_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Fatal error raised by an interpreter instruction: as runtime_error, but the process ends with
// exit code -1. The interpreter stops its run after it returns.
void vm_runtime_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Fatal error of the game's loading, raised before any code runs: as runtime_error, but the report
// says the game was loading instead of naming an event.
void load_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Builds the report for a message (null reads as "") and passes it to ReportError.
void ShowRuntimeError(const char* message, bool fatal);
// Shows and records a preformatted text; abort asks to end the game.
int ReportError(const char* text, bool abort);
// True when the user chose Abort.
bool ShowErrorDialog(const char* text, bool allow_ignore);
// The dialog's form of a text: leading CR LF, 43 '_' and CR LF; each line end (CR, LF or a pair of
// them) as CR LF; tabs as 7 spaces.
char* error_dialog_text(const char* text);
// The text of the last report, or "".
const char* error_last_text();

// Shows the time line's name in reports of time-line moments (set by the time-line module).
void error_set_timeline_namer(const char* (*namer)(int32_t index));
