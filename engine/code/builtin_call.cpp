/*
 * Reads and writes the g_code.builtin_call record; the name is kept as a bare pointer, so its text
 * must outlive the call.
 */
#include "engine/code/builtin_call.h"

#include "engine/code/code_state.h"

bool action_relative() {
    return g_code.builtin_call.relative;
}

void action_set_relative_direct(bool relative) {
    g_code.builtin_call.relative = relative;
}

const char* builtin_call_name() {
    return g_code.builtin_call.name;
}

void builtin_call_name_set(const char* name) {
    g_code.builtin_call.name = name;
}
