#pragma once
// Collection of unreachable script objects. Only the script-object mode collects; without it the
// collection returns at once.

#include "engine/code/code_state.h"

class VQObjectBase;

// The mode is g_code.script_object_mode, set from the game header's info flags.

// With null collects; with an object answers whether it is unreachable. False outside the mode.
bool gc_collect(VQObjectBase* object);
