/*
 * Gives built-ins a non-fatal printf-style report and a way to return C doubles as an array.
 */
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

void result_set_real_array(ScriptValue& result, const double* values, int count) {
    value_set_undefined(&result);
    // Filled from the last index down: a count of 3 writes slots 2, 1, 0, and 0 leaves the result
    // undefined.
    for (int i = count - 1; i >= 0; --i)
        if (ScriptValue* slot = array_slot_for_write(&result, i)) value_set_real(slot, values[i]);
}
