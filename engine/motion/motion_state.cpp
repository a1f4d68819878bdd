/*
 * Gives the shared motion record storage that is constant-initialized, so code running during
 * startup finds it ready.
 */
#include "engine/motion/motion_state.h"

constinit MotionState g_motion;
