#include "engine/motion/motion_reset.h"

#include "engine/motion/motion_state.h"

void motion_state_reset() {
    g_motion = MotionState{};
}
