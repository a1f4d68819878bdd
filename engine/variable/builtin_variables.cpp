/*
 * Resets the built-in state so that builtin_variables_init can register from nothing.
 */
#include "engine/variable/builtin_variables.h"

#include "engine/variable/global_variables.h"

void builtin_variables_free() {
    builtin_variable_table_clear();
    global_flags_free();
}
