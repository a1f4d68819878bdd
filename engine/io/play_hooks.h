#pragma once
// What the play harness answers for the engine below it: the scripted input and pads, the clock
// randomize reads and whether the run has a step limit. The harness sets the answers when it
// begins; until then there is no scripted input and no step limit.

#include <cstdint>

struct PlayHarnessHooks {
    // The step's key and text commands, before the devices' input is latched.
    void (*feed_input)();
    // In place of the pad devices' poll.
    void (*poll_pads)();
    // What randomize reads instead of the clock.
    uint64_t (*randomize_clock)();
    // The run goes on to a step of its own.
    bool (*steps_limited)();
};
