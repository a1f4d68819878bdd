/*
 * Frees the scripts through Script_Finish, then puts a fresh ScriptState over the rest.
 */
#include "engine/script/script_reset.h"

#include "engine/script/script_state.h"
#include "engine/script/script_table.h"

constinit ScriptState g_script;

void script_state_reset() {
    Script_Finish();
    g_script = ScriptState{};
}
