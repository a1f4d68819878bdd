#pragma once
// State of the built-in call in progress.

// Name of the built-in function being run; set around each call through the function table and
// quoted by the argument getters' messages. Null outside a call.
extern const char* g_current_builtin_name;
