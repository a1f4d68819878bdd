/*
 * Gives the shared physics record its storage, built during static initialisation.
 */
#include "engine/physics/physics_state.h"

PhysicsState g_physics;
