/*
 * Frees the global object, then puts the shared variable state back to defaults.
 */
#include "engine/variable/variable_reset.h"

#include "engine/variable/global_variables.h"
#include "engine/variable/variable_state.h"

constinit VariableState g_variable;

void variable_state_reset() {
    global_object_free();
    g_variable = VariableState{};
}
