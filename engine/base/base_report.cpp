/*
 * Sends log text and out-of-memory reports to the handlers held in g_base.report, falling back to
 * standard error and to printing and exiting.
 */
#include "engine/base/base_report.h"

#include "engine/base/base_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

void write_to_standard_error(const char* text) {
    std::fputs(text, stderr);
}

[[noreturn]] void print_and_exit(size_t requested) {
    std::printf("Out of Memory allocating %zu bytes\n", requested);
    std::fflush(stdout);
    std::exit(-1);
}

}  // namespace

void base_log_set_sink(BaseLogSink sink) {
    g_base.report.sink = sink;
}

void base_log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // Read once into a local, so another thread setting the sink to null cannot slip in between
    // the test and the call.
    const BaseLogSink sink = g_base.report.sink.load();
    (sink != nullptr ? sink : write_to_standard_error)(text);
}

void base_out_of_memory_set_handler(OutOfMemoryHandler handler) {
    g_base.report.out_of_memory = handler;
}

void base_out_of_memory(size_t requested) {
    if (const OutOfMemoryHandler handler = g_base.report.out_of_memory.load()) handler(requested);
    print_and_exit(requested);
}
