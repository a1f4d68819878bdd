#pragma once
// Whether a play harness run is on and what the harness answers (the hooks of play_hooks.h). The
// harness sets them when it begins and clears the flags when it finishes.

#include <cstdint>

#include "engine/io/play_hooks.h"

void play_set_hooks(const PlayHarnessHooks& hooks);
// Set when any harness option is given: the run loop calls the harness around each step.
void play_set_harness_on(bool on);
bool play_harness_on();
// Set while a play script drives the input.
void play_set_script_on(bool on);
// The harness's answers through the hooks.
uint64_t play_randomize_clock();
bool play_steps_limited();
