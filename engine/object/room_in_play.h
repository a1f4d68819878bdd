#pragma once
// The part of the room in play that the areas below the rooms read: its size, speed, persistence,
// physics world and instance lists. A room is one.

#include <cstdint>
#include <memory>

#include "engine/object/instance_store.h"

class CPhysicsWorld;

struct RoomInPlay {
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    // A room in play that uses physics: its world, made with the room and destroyed with it.
    std::unique_ptr<CPhysicsWorld> physics_world;
    InstanceList active;
    InstanceList deactivated;

    // Defined with the room, where the physics world is known.
    RoomInPlay();
    ~RoomInPlay();
    RoomInPlay(const RoomInPlay&) = delete;
    RoomInPlay& operator=(const RoomInPlay&) = delete;

    // Moves the instances whose deactivated flag changed to the other list.
    void apply_activation();
};

// The room being played; null between rooms.
RoomInPlay* room_in_play();
void room_in_play_set(RoomInPlay* room);

// Instances marked for deletion since the room last removed them.
int32_t& instance_deletion_count();
