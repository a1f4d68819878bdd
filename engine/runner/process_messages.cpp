/*
 * Without a window nothing is pumped and the run state stays unchanged.
 */
#include "engine/runner/process_messages.h"

#include "engine/run/main_loop.h"
#include "platform/window/game_window.h"

void ProcessMessages() {
    if (g_game_window.handle != nullptr && !window_pump_events()) run_state = 0;
}
