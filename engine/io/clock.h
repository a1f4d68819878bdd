#pragma once
// The engine's microsecond clock, the frame pacing sleep, environment variables, and the "Misc.."
// helpers over the window: process priority, title, clipboard, handles and focus.

#include <cstdint>
#include <string>

#include "engine/code/builtin_registrar.h"

// Clock: steady, microseconds since time_init (called once before any thread starts).
void time_init();
int64_t time_microseconds();
// The raw steady-clock reading (microseconds) taken by time_init.
int64_t time_start_reading();
// Sleeps up to 3 s (longer requests are cut): a timed wait for all but the sleep margin, then
// polling while pumping window events. Returns the low 32 bits of the clock on waking, 0 for t <= 0.
uint32_t sleep_microseconds(int64_t microseconds);
// The sleep margin in milliseconds (the engine option; 10 by default); a negative setting is 0.
int32_t sleep_margin_ms();
// The timed part of a wait of that many microseconds (cut to 3 s): all but the sleep margin, never
// more than the wait itself.
int64_t sleep_timed_part_us(int64_t microseconds);

// The variable's value, or false when it is not set.
bool environment_get_variable_direct(const char* name, std::string* value);

// True when the game window has the keyboard focus.
bool window_has_focus_direct();

// Priority -3..3 as a nice value for the main thread (any other value: normal, 0).
int program_priority_nice(int priority);
void set_program_priority(int priority);
void set_application_title(const char* title);
bool clipboard_has_text();
std::string clipboard_get_text();
void clipboard_set_text(const char* text);
void* window_handle();
void* window_device();

// The "Misc.." built-ins of this family, in registration order.
void register_misc_helper_functions(const BuiltinContext& builtins);
