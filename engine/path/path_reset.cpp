/*
 * Empties the path table by assigning a new PathState over g_path.
 */
#include "engine/path/path_reset.h"

#include "engine/path/path_state.h"

constinit PathState g_path;

void path_state_reset() {
    g_path = PathState{};
}
