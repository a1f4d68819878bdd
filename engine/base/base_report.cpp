#include "engine/base/base_report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

void WriteToStandardError(const char* text) {
    std::fputs(text, stderr);
}

[[noreturn]] void PrintAndExit(size_t requested) {
    std::printf("Out of Memory allocating %zu bytes\n", requested);
    std::fflush(stdout);
    std::exit(-1);
}

// Set at start but read from any thread that allocates or logs.
constinit std::atomic<BaseLogSink> g_sink{WriteToStandardError};
constinit std::atomic<OutOfMemoryHandler> g_outOfMemory{PrintAndExit};

}  // namespace

void base_log_set_sink(BaseLogSink sink) {
    g_sink = sink != nullptr ? sink : WriteToStandardError;
}

void base_log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_sink.load()(text);
}

void base_out_of_memory_set_handler(OutOfMemoryHandler handler) {
    g_outOfMemory = handler != nullptr ? handler : PrintAndExit;
}

void base_out_of_memory(size_t requested) {
    g_outOfMemory.load()(requested);
    PrintAndExit(requested);
}
