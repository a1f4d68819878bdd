#pragma once
// Set when a read through a target finds no instance; cleared at the start of each targeted read.

#include "engine/code/code_state.h"

// The flag is g_code.no_instance.
