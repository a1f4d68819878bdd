/*
 * Keeps the harness's hooks and flags in g_io.play. The clock and step-limit answers call the
 * stored hooks directly, so those pointers must be callable by then.
 */
#include "engine/io/play_answers.h"

#include "engine/io/io_state.h"

void play_set_hooks(const PlayHarnessHooks& hooks) {
    g_io.play.hooks = hooks;
}

void play_set_harness_on(bool on) {
    g_io.play.harness_on = on;
}

bool play_harness_on() {
    return g_io.play.harness_on;
}

void play_set_script_on(bool on) {
    g_io.play.script_on = on;
}

uint64_t play_randomize_clock() {
    return g_io.play.hooks.randomize_clock();
}

bool play_steps_limited() {
    return g_io.play.hooks.steps_limited();
}
