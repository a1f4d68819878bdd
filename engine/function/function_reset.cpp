#include "engine/function/function_reset.h"

#include "engine/function/function_state.h"

FunctionState g_function;

void function_state_reset() {
    g_function = FunctionState{};
}
