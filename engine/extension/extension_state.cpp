/*
 * Holds the single shared extension record, initialised before any constructor runs.
 */
#include "engine/extension/extension_state.h"

#include "engine/extension/extension_package.h"

constinit ExtensionState g_extension;
