#pragma once
// State of the built-in call in progress.

// Name of the built-in function being run; set around each call through the function table and
// quoted by the argument getters' messages. Null outside a call.
extern const char* g_current_builtin_name;

// The relative flag of the action built-ins (read by the built-in variable argument_relative).
bool action_relative();
void action_set_relative_direct(bool relative);
