#pragma once
// What the skeletons ask of the instances, events and rooms above them: set when the skeleton
// built-ins' wiring starts. With an entry unset an instance has no skeleton state, no event runs
// and no room is in play.

#include <cstdint>

class CInstance;
class CSkeletonInstance;

struct SkeletonInstanceHooks {
    // The instance's skeleton state, made from its sprite on first use; null when its sprite is no
    // skeleton sprite.
    CSkeletonInstance* (*state_of)(CInstance* instance) = nullptr;
    // The state the instance holds now; none is made.
    const CSkeletonInstance* (*held_by)(const CInstance* instance) = nullptr;
    // Performs the instance's other event of that subtype, the instance being the other too.
    void (*perform_other_event)(CInstance* instance, int32_t subtype) = nullptr;
    // The speed of the room in play; 30 without one.
    double (*room_speed)() = nullptr;
};
SkeletonInstanceHooks& skeleton_instance_hooks();
