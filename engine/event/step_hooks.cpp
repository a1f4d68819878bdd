/*
 * Gives access to the hook table inside g_event, for filling and reading.
 */
#include "engine/event/step_hooks.h"

#include "engine/event/event_state.h"

FrameStepHooks& frame_step_hooks() {
    return g_event.hooks;
}
