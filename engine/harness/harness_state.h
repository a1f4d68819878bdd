#pragma once
// The play harness's mutable state in one record: the play script, its progress, the trace file
// and the scripted pads.

#include <cstdint>
#include <cstdio>

#include "engine/harness/play_script.h"
#include "engine/io/gamepad.h"

constexpr int kHarnessPadButtons = 16;
constexpr int kHarnessPadAxes = 4;

struct ScriptedPad {
    bool used = false;
    float buttons[kHarnessPadButtons] = {};
    float axes[kHarnessPadAxes] = {};
};

struct HarnessState {
    PlayScript script;
    // Next command to feed as input, next to run after its step.
    size_t next_input = 0;
    size_t next_after_step = 0;
    int64_t step = 0;
    int64_t step_limit = 0;
    FILE* trace = nullptr;
    uint64_t randomize_calls = 0;
    ScriptedPad pads[kGamepadXInputSlots];
};
extern HarnessState g_harness;
