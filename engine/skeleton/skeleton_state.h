#pragma once
// Every mutable variable of the skeleton area, in one record with one reset.

#include "engine/skeleton/skeleton_instance_hooks.h"

class CInstance;

struct SkeletonState {
    // The instance whose skeleton is posed, collided or drawn; animation events go to it.
    CInstance* current_instance = nullptr;
    // Wiring rather than state: the reset keeps it.
    SkeletonInstanceHooks hooks;
};
extern SkeletonState g_skeleton;
