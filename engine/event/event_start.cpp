/*
 * Wires the window's close handler and the error report, then sets starting values; both resets in
 * event_start() leave the transition kind at 0.
 */
#include "engine/event/event_start.h"

#include "engine/event/error_report_wiring.h"
#include "engine/event/event_reset.h"
#include "engine/event/event_state.h"
#include "engine/event/game_run.h"
#include "engine/event/game_values.h"
#include "platform/window/process_messages.h"

void event_hooks_install() {
    ProcessMessages_SetCloseHandler([] { game_running_set(0); });
    error_report_hooks_install();
}

void event_start() {
    run_state_reset();
    Startup_ResetGameGlobals();
}
