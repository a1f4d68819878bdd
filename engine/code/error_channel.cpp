/*
 * Gathers errors from compiled code, the interpreter, loading and built-ins into one reporting
 * path. The printf-style fatal entries go through fatal_error, which formats the message, has a
 * report built and then unwinds the run or ends the process; ShowRuntimeError and ReportError can
 * also carry non-fatal errors. These paths meet in report_error, which shows the dialog, keeps the
 * text and starts an abort. An installed report handler takes the message ahead of all that, and
 * control returns to the caller. The flags and the last text are shared through g_code.errors.
 */
#include "engine/code/error_channel.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/code/code_state.h"
#include "engine/code/consoles.h"
#include "engine/code/current_event.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/error_report_hooks.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/play_trace.h"
#include "engine/code/script_value.h"
#include "platform/dialog/error_dialog.h"
#include "platform/window/message_box.h"

namespace {

// A source file's path from the root of the source tree, when the build names it below the root
// this file is in. A compiler cache may name some sources from the build folder instead
// ("../tests/..."), whatever it named this one: those lose their way up as well.
const char* source_path(const char* path) {
    // With __FILE__ as "/src/engine/code/error_channel.cpp" the root is "/src/", so
    // "/src/game/a.cpp" becomes "game/a.cpp". A __FILE__ without that tail gives an empty root,
    // which removes nothing.
    constexpr std::string_view self = __FILE__, tail = "engine/code/error_channel.cpp";
    constexpr std::string_view root = self.ends_with(tail) ? self.substr(0, self.size() - tail.size()) : "";
    std::string_view rest(path);
    if (rest.starts_with(root)) rest.remove_prefix(root.size());
    while (rest.starts_with("../")) rest.remove_prefix(3);
    // Only the front was cut, so the data still ends at the original terminator.
    return rest.data();
}

const char* named(const char* (*namer)(int32_t), int32_t index) {
    return namer != nullptr ? namer(index) : "<undefined>";
}

const char* event_words(int32_t type, int32_t number) {
    const auto namer = error_report_hooks().event_name;
    return namer != nullptr ? namer(type, number) : "<undefined>";
}

// Can return: with game_change_return set, it calls the end_game hook, if any, and goes back to
// the caller. Otherwise a code run in progress is unwound by the exception, and outside one
// std::exit ends the process.
void end_after_fatal(int exit_code) {
    ErrorChannelState& s = error_state();
    if (s.game_change_return) {
        if (error_report_hooks().end_game != nullptr) error_report_hooks().end_game();
        return;
    }
    s.exit_code = exit_code;
    if (g_hot.code.code_run_depth() > 0) throw ScriptAbort{exit_code};
    std::exit(exit_code);
}

// The channel holds one reference to its last text and gives up the old one first, so a pointer
// from error_last_text must not be kept across a report.
void set_last_text(const char* text) {
    ErrorChannelState& s = error_state();
    if (s.last_text != nullptr) SharedText::Delete(s.last_text);
    ScriptValue copy;
    text_create(&copy, text);
    s.last_text = copy.text;
    if (s.last_text != nullptr) ++s.last_text->ref_count;  // kept after the copy goes
}
}  // namespace

ErrorChannelState& error_state() {
    return g_code.errors.channel;
}

ErrorReportHooks& error_report_hooks() {
    return g_code.errors.report_hooks;
}

// Hands back the handler it replaces so that the caller can reinstate it; null returns to normal
// reporting.
ErrorReportHandler error_set_report_handler(ErrorReportHandler handler) {
    ErrorReportHandler previous = g_code.errors.report_handler;
    g_code.errors.report_handler = handler;
    return previous;
}

void error_set_timeline_namer(const char* (*namer)(int32_t)) {
    g_code.errors.timeline_namer = namer;
}

namespace {

// Shows and records the report text of an error; the play trace gets the first line of its
// message.
void report_error(const char* text, const char* message, bool abort) {
    ErrorChannelState& s = error_state();
    // Once an abort has begun, further errors are dropped.
    if (s.aborting) return;
    if (s.abort_on_error) abort = true;
    const CommandLineOptions& options = CommandLine_Options();
    const ErrorReportHooks& hooks = error_report_hooks();
    if (!s.headless && !options.headless) {
        if (hooks.leave_fullscreen != nullptr) hooks.leave_fullscreen();
        if (s.dialogs_enabled && options.show_error_dialogs) {
            // An error that already aborts offers no Ignore and discards the answer; otherwise the
            // answer decides whether the game ends.
            if (abort)
                ShowErrorDialog(text, false);
            else
                abort = ShowErrorDialog(text, true);
        }
    }
    if (hooks.clear_input != nullptr) hooks.clear_input();
    set_last_text(text);
    // Silencing stops the console, standard error and play trace output, but the last text and the
    // reported flag are still set.
    if (!s.silenced) {
        OutputConsole.Output("ERROR!!! :: %s\n", text);
        // A headless run prints nothing on standard output; its errors go to standard error.
        if (options.headless) std::fprintf(stderr, "ERROR!!! :: %s\n", text);
        play_trace_error(message);
    }
    s.reported = true;
    if (abort) {
        // Set before the hook runs, so an error raised inside abort_game is dropped instead of
        // starting a second abort.
        s.aborting = true;
        if (hooks.abort_game != nullptr) hooks.abort_game();
        Platform_PostQuit();
    }
}

// The report of a fatal error of the game's loading, when no code runs: it names no event.
void show_loading_report(const char* message) {
    const std::string hashes(92, '#');
    TErrStreamConsole report;
    report.Output("%s\nFATAL ERROR while loading the game:\n\n\n%s\n%s\n", hashes.c_str(), message,
                  hashes.c_str());
    if (!error_state().aborting) report_error(report.Text(), message, true);
}

// A fatal error with the text formatted from the arguments; the game ends with the exit code.
void fatal_error(int exit_code, bool loading, const char* format, va_list args) {
    ErrorChannelState& s = error_state();
    // Silenced with no handler, the error is only flagged and control returns, so code after a
    // fatal error call must cope with going on.
    if (s.silenced && g_code.errors.report_handler == nullptr) {
        code_set_error_occurred(true);
        return;
    }
    char message[1024];
    // Text past 1023 characters is cut.
    std::vsnprintf(message, sizeof(message), format, args);
    if (g_code.errors.report_handler != nullptr) {
        g_code.errors.report_handler(message, true);
        return;
    }
    if (loading)
        show_loading_report(message);
    else
        ShowRuntimeError(message, true);
    end_after_fatal(exit_code);
}

}  // namespace

void runtime_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    fatal_error(1, false, format, args);
    va_end(args);
}

void vm_runtime_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    fatal_error(-1, false, format, args);
    va_end(args);
}

void load_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    fatal_error(1, true, format, args);
    va_end(args);
}

// Here fatal only words the header and asks for an abort; unwinding the run is left to
// fatal_error.
void ShowRuntimeError(const char* message, bool fatal) {
    if (message == nullptr) message = "";
    if (g_code.errors.report_handler != nullptr) {
        g_code.errors.report_handler(message, fatal);
        return;
    }
    const CurrentEvent& e = g_hot.code.current_event();
    // Counted from 0 in the event and from 1 in the report.
    const int action = e.action + 1;

    TErrStreamConsole stack;
    stack.Output("%s\n", std::string(92, '-').c_str());
    for (const CompiledCallRecord* r = g_hot.code.call_stack(); r != nullptr; r = r->previous) {
        stack.Output("called from - %s", call_record_name(*r));
        if (const int line = call_record_line(*r); line >= 0) stack.Output(" (line %d)", line);
        if (const CompiledRoutine* routine = r->routine; routine != nullptr) {
            const bool placed = r->where.line() != 0;
            stack.Output(" %s:%d", source_path(placed ? r->where.file_name() : routine->file),
                         placed ? int(r->where.line()) : routine->first_line);
        }
        stack.Output("\n");
    }

    // Static keeps 32 KB off the stack, so only one report can be built at a time; a longer header
    // is cut.
    static char header[32768];
    std::memset(header, 0, sizeof(header));
    const char* prefix = fatal ? "FATAL " : "";
    // The shader intros carry their own FATAL, so prefix is not used here.
    if (e.type == EVENT_TYPE_SHADER) {
        const char* intro = e.shader_fragment ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                              : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
        std::snprintf(header, sizeof(header), "%s%s\n\n\n%s\n", intro,
                      e.shader_name != nullptr ? e.shader_name : "", message);
    } else if (e.type == EVENT_TYPE_TIMELINE) {
        const char* name = named(g_code.errors.timeline_namer, e.object);
        std::snprintf(header, sizeof(header),
                      "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", prefix,
                      action, e.number, name, message);
    } else {
        std::snprintf(header, sizeof(header), "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s",
                      prefix, action, event_words(e.type, e.number),
                      named(error_report_hooks().object_name, e.object), message);
    }

    TErrStreamConsole report;
    const std::string hashes(92, '#');
    report.Output("%s\n", hashes.c_str());
    report.Output("%s\n", header);
    report.Output("%s\n", hashes.c_str());
    report.Output("%s", stack.Text());
    if (!error_state().aborting) report_error(report.Text(), message, fatal);
}

// The text serves as both report and play trace message. The result is 0 whatever the user chose
// in the dialog.
int ReportError(const char* text, bool abort) {
    if (text == nullptr) text = "";
    if (g_code.errors.report_handler != nullptr) {
        g_code.errors.report_handler(text, abort);
        return 0;
    }
    report_error(text, text, abort);
    return 0;
}

// The caller owns the result and frees it with MemFree.
char* error_dialog_text(const char* text) {
    const size_t length = std::strlen(text);
    const size_t size = 2 * length + 256;
    std::string out = "\r\n" + std::string(43, '_') + "\r\n";
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') {
            out += "\r\n";
            // Two adjacent line-end characters count as one line end, so three LFs in a row give
            // two.
            if ((p[1] == '\r' || p[1] == '\n')) ++p;
        } else if (*p == '\t') {
            out += "       ";
        } else {
            out += *p;
        }
    }
    // Tabs can outgrow the limit: 42 of them make 47 + 294 = 341 characters against a size of 340,
    // so the text is cut to 339.
    if (out.size() >= size) out.resize(size - 1);
    char* result = static_cast<char*>(MemAlloc(out.size() + 1, __FILE__, __LINE__, false));
    std::memcpy(result, out.c_str(), out.size() + 1);
    return result;
}

bool ShowErrorDialog(const char* text, bool allow_ignore) {
    char* converted = error_dialog_text(text);
    // A connected debugger gets the text and holds the game instead of the dialog.
    debug_set_pending_message(converted);
    // Stays false under a debugger, where only an error that was already aborting ends the game.
    bool abort = false;
    if (g_code.debugger.hooks.connected())
        g_code.debugger.hooks.pause_loop();
    else
        abort = ErrorDialog_Show(converted, allow_ignore) == 1;
    MemFree(converted);
    return abort;
}

const char* error_last_text() {
    const SharedText* t = error_state().last_text;
    return t != nullptr && t->text != nullptr ? t->text : "";
}
