#include "engine/event/step_hooks.h"

int64_t g_frameCounter = 0;
int64_t g_deltaTime = 0;

namespace {
FrameStepHooks g_hooks;
}  // namespace

FrameStepHooks& frame_step_hooks() {
    return g_hooks;
}
