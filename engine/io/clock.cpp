/*
 * Time is measured on the steady clock as microseconds since a start reading kept in g_io, and the
 * frame sleep, the environment lookup and the window helpers are built around it. The start is
 * taken during static initialisation, so time_microseconds has a base before main runs. A sleep is
 * split in two: a timed wait that gives the processor away, then a polling loop that hits the
 * deadline closely and keeps window events moving. The script wrappers at the end convert
 * arguments and results around the plain functions, and register_misc_helper_functions binds them
 * to their script names.
 */
#include "engine/io/clock.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "engine/base/command_line.h"
#include "engine/code/argument_getters.h"
#include "engine/code/result_values.h"
#include "engine/io/display_hooks.h"
#include "engine/io/io_state.h"
#include "platform/window/clipboard.h"
#include "platform/window/game_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kLongestSleep = 3000000;

// Window events are pumped while a sleep polls, as long as there is a window.
void pump_window_events() {
    if (g_game_window.handle != nullptr) window_pump_events();
}

// The clock counts from the program's start: the reading is taken while the files' statics are
// initialised, which the record's constant start cannot be.
[[maybe_unused]] const bool kClockStarted = (time_init(), true);

}  // namespace

void time_init() {
    g_io.clock.start = Clock::now();
}

int64_t time_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_io.clock.start).count();
}

// Together with time_microseconds this converts between the two scales: a raw steady-clock time in
// microseconds minus this value is the engine's time.
int64_t time_start_reading() {
    return std::chrono::duration_cast<std::chrono::microseconds>(g_io.clock.start.time_since_epoch()).count();
}

int32_t sleep_margin_ms() {
    const int32_t margin = CommandLine_Options().sleep_margin;
    return margin > 0 ? margin : 0;
}

// With a margin of 10 ms, a wait of 16667 us gives 6667 us to the timed part; a wait of 2000 us
// would give -8000, so it becomes 0 and the whole wait is polled.
int64_t sleep_timed_part_us(int64_t microseconds) {
    if (microseconds > kLongestSleep) microseconds = kLongestSleep;
    const int64_t timed = microseconds - int64_t(sleep_margin_ms()) * 1000;
    return timed > 0 ? timed : 0;
}

uint32_t sleep_microseconds(int64_t microseconds) {
    if (microseconds <= 0) return 0;
    if (microseconds > kLongestSleep - 1) microseconds = kLongestSleep;
    const int64_t start = time_microseconds();
    // Whole milliseconds only: the remainder is left to the polling loop. For 16667 us and a 10 ms
    // margin, 6667 us becomes 6 ms.
    const int64_t wait_ms = sleep_timed_part_us(microseconds) / 1000;
    if (wait_ms > 0) {
        timespec due{};
        due.tv_sec = wait_ms / 1000;
        due.tv_nsec = (wait_ms % 1000) * 1000000;
        // The wait is relative, and an interrupted call writes the time still left into its last
        // argument. Passing the same record as input and output therefore resumes the wait instead
        // of starting it over.
        while (clock_nanosleep(CLOCK_MONOTONIC, 0, &due, &due) != 0) {
        }
    }
    int64_t now;
    // The deadline is tested after the pump, so events are pumped at least once per sleep, even
    // when the timed part overran.
    for (;;) {
        pump_window_events();
        now = time_microseconds();
        // The second test ends the loop if the clock reads earlier than at the start, for instance
        // after time_init has moved the start.
        if (now >= start + microseconds || now < start) break;
    }
    // The cut to 32 bits wraps about every 71.6 minutes, so compare two results by unsigned
    // difference, not by size.
    return uint32_t(now);
}

// On false the output string is left as it was. A variable that is set but empty still gives true.
bool environment_get_variable_direct(const char* name, std::string* value) {
    if (name == nullptr) return false;
    const char* found = std::getenv(name);
    if (found == nullptr) return false;
    *value = found;
    return true;
}

// Focus as the window's events report it: a window without a desktop (offscreen) never loses it.
bool window_has_focus_direct() {
    return g_game_window.handle != nullptr && g_game_window.focus;
}

// The scales run in opposite directions: a higher engine priority is a lower nice value. The ends,
// -20 and 19, are the limits of the nice range.
int program_priority_nice(int priority) {
    switch (priority) {
        case 3:
            return -20;
        case 2:
            return -10;
        case 1:
            return -5;
        case -1:
            return 5;
        case -2:
            return 10;
        case -3:
            return 19;
        default:
            return 0;
    }
}

// On Linux an id of 0 means the calling thread, so it matters which thread makes this call.
void set_program_priority(int priority) {
    // Raising the priority needs privileges the game usually lacks; a refusal changes nothing.
    setpriority(PRIO_PROCESS, 0, program_priority_nice(priority));
}

void set_application_title(const char* title) {
    window_set_caption(title != nullptr ? title : "");
}

bool clipboard_has_text() {
    return window_clipboard_has_text();
}

std::string clipboard_get_text() {
    return window_clipboard_text();
}

void clipboard_set_text(const char* text) {
    window_clipboard_set_text(text);
}

void* window_handle() {
    return g_game_window.handle;
}

void* window_device() {
    return display_device_record();
}

namespace {

void f_set_program_priority(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    set_program_priority(arg_int32(args, 0));
}

void f_set_application_title(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    set_application_title(arg_string(args, 0));
}

void f_clipboard_has_text(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, clipboard_has_text() ? 1.0 : 0.0);
}

void f_clipboard_get_text(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // The temporary string lives until the end of this statement, so the pointer is valid for the
    // whole call.
    value_set_text(&result, clipboard_get_text().c_str());
}

void f_clipboard_set_text(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The kind is tested first, so a number never reaches the clipboard as text; it gives 0 and
    // leaves the clipboard alone.
    if (args[0].kind_of() != VALUE_STRING) {
        value_set_real(&result, 0.0);
        return;
    }
    clipboard_set_text(value_get_text(&args[0]));
}

void f_window_handle(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_pointer(&result, window_handle());
}

void f_window_device(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_pointer(&result, window_device());
}

}  // namespace

void register_misc_helper_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"set_program_priority", f_set_program_priority, 1, 0},
        {"set_application_title", f_set_application_title, 1, 0},
        {"clipboard_has_text", f_clipboard_has_text, 0, 0},
        {"clipboard_get_text", f_clipboard_get_text, 0, 0},
        {"clipboard_set_text", f_clipboard_set_text, 1, 0},
        {"window_handle", f_window_handle, 0, 0},
        {"window_device", f_window_device, 0, 0},
    };
    add_builtins(builtins, kEntries);
}
