#include "engine/function/function_reset.h"

#include "engine/function/function_state.h"

void function_state_reset() {
    g_function = FunctionState{};
}
