#include "engine/code/consoles.h"

#include <cstdarg>
#include <cstdio>

// Constant-initialised: usable by code that runs before any static constructor.
constinit TConsole DebugConsole(true, true);
constinit TConsole OutputConsole(false, true);
constinit TConsole VerboseConsole(false, false);

void TConsole::Output(const char* format, ...) {
    if (format == nullptr || !enabled_) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}
