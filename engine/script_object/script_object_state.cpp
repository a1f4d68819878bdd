/*
 * Defines the runtime's state record, initialised before dynamic initialisers run.
 */
#include "engine/script_object/script_object_state.h"

constinit ScriptObjectState g_script_object;
