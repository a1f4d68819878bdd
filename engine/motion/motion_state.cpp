#include "engine/motion/motion_state.h"
#include "engine/motion/motion_reset.h"

constinit MotionState g_motion;

void motion_state_reset() {
    g_motion = MotionState{};
}
