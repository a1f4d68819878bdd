#pragma once
// The global-variables object (a plain script object), whose slots are the global variables; null
// before the game is prepared.

// It is g_hot.code.global_object.
#include "engine/base/hot_counters.h"
