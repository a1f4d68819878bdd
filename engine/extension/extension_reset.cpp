/*
 * Move-assigning an empty record destroys the old packages, which needs their complete type.
 */
#include "engine/extension/extension_reset.h"

#include "engine/extension/extension_package.h"
#include "engine/extension/extension_state.h"

constinit ExtensionState g_extension;

void extension_state_reset() {
    g_extension = ExtensionState{};
}
