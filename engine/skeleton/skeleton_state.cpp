#include "engine/skeleton/skeleton_state.h"

constinit SkeletonState g_skeleton;

SkeletonInstanceHooks& skeleton_instance_hooks() {
    return g_skeleton.hooks;
}
