/*
 * Hands out the hooks record held in the shared skeleton state.
 */
#include "engine/skeleton/skeleton_state.h"

SkeletonInstanceHooks& skeleton_instance_hooks() {
    return g_skeleton.hooks;
}
