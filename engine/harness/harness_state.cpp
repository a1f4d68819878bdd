/*
 * Gives the harness record its storage, constant-initialised before any dynamic initialiser runs.
 */
#include "engine/harness/harness_state.h"

constinit HarnessState g_harness;
