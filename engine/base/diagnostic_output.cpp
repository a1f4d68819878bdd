#include "engine/base/diagnostic_output.h"

#include <cstdarg>
#include <cstdio>

void DiagnosticOutput(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
