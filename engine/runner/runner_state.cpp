/*
 * Defines the shared runner record, constant-initialised and so ready before any dynamic
 * initialiser runs.
 */
#include "engine/runner/runner_state.h"

constinit RunnerState g_runner;
