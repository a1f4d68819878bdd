#pragma once
// The built-in call in progress.

// The name of the built-in function being run: set around each call through the function table and
// quoted by the argument getters' messages. Null outside a call.
const char* builtin_call_name();
void builtin_call_name_set(const char* name);

// The relative flag of the action built-ins (read by the built-in variable argument_relative).
bool action_relative();
void action_set_relative_direct(bool relative);
