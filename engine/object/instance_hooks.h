#pragma once
// What the areas above the instances do when an instance is made, changes object or goes: the
// object runtime sets its entry when it starts (only games in its mode have one), the physics world
// its entries when the first world is made (until then no instance has a body); a null entry is
// skipped.

class CInstance;

struct InstanceLifeHooks {
    // A new instance of a game in the object runtime's mode gets the runtime's properties.
    void (*created)(CInstance* instance) = nullptr;
    // The instance took another object: its body goes and one for the new object is built.
    void (*object_changed)(CInstance* instance) = nullptr;
    // The instance goes: its body goes with it.
    void (*released)(CInstance* instance) = nullptr;
};
InstanceLifeHooks& instance_life_hooks();
