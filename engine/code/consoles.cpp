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
    if (capture_ != nullptr) {
        char line[2048];
        std::vsnprintf(line, sizeof line, format, args);
        *capture_ += line;
    } else {
        std::vfprintf(stdout, format, args);
        std::fflush(stdout);
    }
    va_end(args);
}
