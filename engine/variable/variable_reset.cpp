#include "engine/variable/variable_reset.h"

#include "engine/variable/variable_state.h"

constinit VariableState g_variable;

void variable_state_reset() {
    g_variable = VariableState{};
}
