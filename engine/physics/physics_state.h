#pragma once
// The physics area's mutable state in one record: the fixtures and joints by id with their last
// ids.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

// The parts' classes are complete where the record is made, reset and used.
struct CPhysicsFixture;
struct CPhysicsJoint;

struct PhysicsState {
    // The fixture table is made with 1024 buckets, where the parts' classes are complete.
    PhysicsState();
    std::unordered_map<int32_t, std::unique_ptr<CPhysicsFixture>> fixtures;
    int32_t last_fixture_id = 0;
    std::map<int32_t, std::unique_ptr<CPhysicsJoint>> joints;
    int32_t last_joint_id = 0;
};
// Initialised with its file (the fixture table is made with its buckets then), before the game
// runs; nothing reaches it from a static initialiser.
extern PhysicsState g_physics;
