/*
 * Reads and writes the relative flag in the shared g_code.builtin_call record.
 */
#include "engine/code/builtin_call_state.h"

#include "engine/code/code_state.h"

bool action_relative() {
    return g_code.builtin_call.relative;
}

void action_set_relative_direct(bool relative) {
    g_code.builtin_call.relative = relative;
}
