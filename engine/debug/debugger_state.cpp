/*
 * Defines the debugger's pause flag, which starts out false.
 */
#include "engine/debug/debugger_state.h"

bool g_debugger_paused = false;
