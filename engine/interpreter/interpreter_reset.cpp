#include "engine/interpreter/interpreter_reset.h"

#include "engine/base/memory_manager.h"
#include "engine/interpreter/interpreter_state.h"

constinit InterpreterState g_interpreter;

void interpreter_state_reset() {
    for (int i = 0; i < g_interpreter.with_spare_count; ++i) MemFree(g_interpreter.with_spare_lists[i]);
    // Instances may outlive the reset with their gathering marks: the numbers go on.
    const uint64_t gathering = g_interpreter.with_gathering;
    g_interpreter = InterpreterState{};
    g_hot.interpreter = {};
    g_interpreter.with_gathering = gathering;
}
