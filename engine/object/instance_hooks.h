#pragma once
// What the areas above the instances do when an instance changes object or goes: the physics
// world sets its entries when the first world is made (until then no instance has a body); a null
// entry is skipped.

class CInstance;

struct InstanceLifeHooks {
    // The instance took another object: its body goes and one for the new object is built.
    void (*object_changed)(CInstance* instance) = nullptr;
    // The instance goes: its body goes with it.
    void (*released)(CInstance* instance) = nullptr;
};
InstanceLifeHooks& instance_life_hooks();
