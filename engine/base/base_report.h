#pragma once
// Where the base code's messages and its out-of-memory report go. Both have defaults that need
// nothing above this area (standard error; print and exit); the layers that own the consoles and the
// fatal report install their own at start.

#include <cstddef>

#include "engine/base/base_report_handlers.h"

// Null brings back the default, which writes to standard error.
void base_log_set_sink(BaseLogSink sink);
// Formats into at most 1023 characters and hands the text to the sink.
void base_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Null brings back the default, which prints the size and exits with -1.
void base_out_of_memory_set_handler(OutOfMemoryHandler handler);
// Runs the handler; exits with -1 should it return.
[[noreturn]] void base_out_of_memory(size_t requested);
