#include "engine/interpreter/interpreter_state.h"

constinit InterpreterState g_interpreter;

void interpreter_state_reset() {
    g_interpreter = InterpreterState{};
}
