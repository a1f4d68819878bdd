#include "engine/physics/physics_reset.h"

#include "engine/physics/physics_state.h"

PhysicsState g_physics;

void physics_state_reset() {
    g_physics = PhysicsState{};
}
