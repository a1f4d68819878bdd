#include "engine/skeleton/skeleton_state.h"

constinit SkeletonState g_skeleton;

void skeleton_state_reset() {
    g_skeleton = SkeletonState{};
}
