#include "engine/path/path_reset.h"

#include "engine/path/path_state.h"

void path_state_reset() {
    g_path = PathState{};
}
