/*
 * Formats an error into a fixed buffer, prints it and exits.
 */
#include "engine/code/runtime_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/base/console.h"

void runtime_error(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 1023 characters.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    output_console->Output("ERROR!!! :: %s\n", message);
    std::exit(1);
}
