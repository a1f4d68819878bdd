/*
 * Puts every harness field back to its default; close the trace first.
 */
#include "engine/harness/harness_reset.h"

#include "engine/harness/harness_state.h"

constinit HarnessState g_harness;

void harness_state_reset() {
    g_harness = HarnessState{};
}
