#pragma once

struct SharedText;

struct ErrorChannelState {
    bool silenced = false;
    bool reported = false;
    bool aborting = false;
    bool game_change_return = false;
    // The dialog shows only when neither this nor "-headless" says headless, and dialogs are enabled
    // here and not turned off by "-noerrors".
    bool dialogs_enabled = true;
    bool abort_on_error = false;
    bool headless = false;
    SharedText* last_text = nullptr;
    // Exit code of the process after a fatal error (1 compiled and engine code, -1 interpreter).
    int exit_code = 0;
};

// Test hook: when set it receives each message (runtime_error, ShowRuntimeError) or text
// (ReportError) instead of the channel; nothing is shown, recorded, unwound or ended.
using ErrorReportHandler = void (*)(const char* text, bool abort);
