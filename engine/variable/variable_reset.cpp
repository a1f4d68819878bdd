#include "engine/variable/variable_reset.h"

#include "engine/variable/variable_state.h"

void variable_state_reset() {
    g_variable = VariableState{};
}
