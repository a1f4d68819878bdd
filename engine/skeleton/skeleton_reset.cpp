/*
 * Holds the skeletons' shared state and resets it while keeping the installed hooks.
 */
#include "engine/skeleton/skeleton_reset.h"

#include "engine/skeleton/skeleton_state.h"

constinit SkeletonState g_skeleton;

void skeleton_state_reset() {
    const SkeletonInstanceHooks hooks = g_skeleton.hooks;
    g_skeleton = SkeletonState{};
    g_skeleton.hooks = hooks;
}
