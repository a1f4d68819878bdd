/*
 * Builds the physics record with 1024 fixture buckets and resets it by whole replacement.
 */
#include "engine/physics/physics_reset.h"

#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_joint.h"
#include "engine/physics/physics_state.h"

PhysicsState::PhysicsState() : fixtures(1024) {}

PhysicsState g_physics;

void physics_state_reset() {
    g_physics = PhysicsState{};
}
