/*
 * Defines g_script with constinit, so it is ready before any dynamic initialiser runs.
 */
#include "engine/script/script_state.h"

#include "engine/script/script_resource.h"

constinit ScriptState g_script;
