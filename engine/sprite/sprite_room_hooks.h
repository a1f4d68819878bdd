#pragma once
// What the sprites ask of the room in play, which sits above them: set at start-up; a null entry
// answers as no room.

#include <cstdint>

struct SpriteRoomHooks {
    // Every instance of the room in play showing the sprite, active or deactivated, gets its box
    // recomputed.
    void (*sprite_changed)(int32_t sprite) = nullptr;
};
SpriteRoomHooks& sprite_room_hooks();
