#pragma once
// Event and alarm built-ins of the "Misc.." group: performing an event of the calling instance, of
// another object, a user event or the parent's handler of the running event; the calling
// instance's alarms.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(event_inherited);
BUILTIN_ROUTINE(event_perform);
BUILTIN_ROUTINE(event_user);
BUILTIN_ROUTINE(event_perform_object);
BUILTIN_ROUTINE(alarm_set);
BUILTIN_ROUTINE(alarm_get);
