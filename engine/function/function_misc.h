#pragma once
// The "Misc.." group: external calls, debug output, dates and the game speed. Members whose
// machinery does not exist yet (events, alarms, variables by name, window, clipboard) are
// registered in their places and do nothing until it does.

#include "engine/code/function_common.h"

void show_debug_message_direct(const ScriptValue* value);

BUILTIN_ROUTINE(external_define);
BUILTIN_ROUTINE(external_call);
BUILTIN_ROUTINE(external_free);
BUILTIN_ROUTINE(show_debug_message);
BUILTIN_ROUTINE(game_set_speed);
BUILTIN_ROUTINE(game_get_speed);

struct BuiltinContext;
// Adds the 96 built-ins of the group to the function table.
void register_misc_functions(const BuiltinContext& builtins);
