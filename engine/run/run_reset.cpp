/*
 * Returns the run state to its defaults, freeing the temporary load buffer first because the
 * overwrite loses its index.
 */
#include "engine/run/run_reset.h"

#include "engine/buffer/buffer_manager.h"
#include "engine/run/run_loop_state.h"

RunLoopState g_run_loop;

void run_loop_state_reset() {
    if (g_run_loop.load.temporary >= 0) buffer_free(g_run_loop.load.temporary);
    g_run_loop = RunLoopState{};
}
