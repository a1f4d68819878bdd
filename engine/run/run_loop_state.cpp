/*
 * Gives the pacing, frame step and load queue state its storage.
 */
#include "engine/run/run_loop_state.h"

RunLoopState g_run_loop;
