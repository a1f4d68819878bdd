/*
 * Returns all motion state to its defaults by assigning a fresh record, which also destroys the
 * grids the old one owned; CGrid must be a complete type here for that.
 */
#include "engine/motion/motion_reset.h"

#include "engine/motion/motion_grid.h"
#include "engine/motion/motion_state.h"

constinit MotionState g_motion;

void motion_state_reset() {
    g_motion = MotionState{};
}
