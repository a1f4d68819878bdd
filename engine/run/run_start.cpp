/*
 * Connects the timer, frame step and audio to the run area by handing them functions to call
 * later.
 */
#include "engine/run/run_start.h"

#include "engine/base/frame_timer.h"
#include "engine/data/game_options.h"
#include "engine/event/step_hooks.h"
#include "engine/run/frame_step.h"
#include "engine/run/main_loop.h"
#include "engine/run/pacing_clock.h"
#include "platform/window/game_window.h"

void run_start() {
    Timer_SetClock(pacing_now_us);
    frame_step_install_hooks();
    run_install_freeze_check();
    main_loop_hooks_install();
}

void run_install_freeze_check() {
    // Options and focus are read at each call, so changes apply without reinstalling; without a
    // window handle the answer is false.
    frame_step_hooks().frozen = [] {
        return GameOptions_Get().freeze_when_inactive && g_game_window.handle != nullptr &&
               !g_game_window.focus;
    };
}
