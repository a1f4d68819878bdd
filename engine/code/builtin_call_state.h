#pragma once
// State of the built-in call in progress.

#include "engine/code/code_state.h"

// The name of the built-in function being run is g_code.builtin_call.name: set around each call
// through the function table and quoted by the argument getters' messages. Null outside a call.

// The relative flag of the action built-ins (read by the built-in variable argument_relative).
bool action_relative();
void action_set_relative_direct(bool relative);
