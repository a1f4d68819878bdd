/*
 * Holds the shared path record, constant-initialized before dynamic initializers run.
 */
#include "engine/path/path_state.h"

constinit PathState g_path;
