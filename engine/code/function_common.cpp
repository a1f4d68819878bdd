#include "engine/code/function_common.h"

#include <cstdarg>
#include <cstdio>

#include "engine/code/error_channel.h"

void builtin_error(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    ShowRuntimeError(message, false);
}
