#pragma once
// What the sprites ask of the room in play, which sits above them: set when a room in play is first
// made; until then there is no room and a null entry answers as none.

#include <cstdint>

struct SpriteRoomHooks {
    // Every instance of the room in play showing the sprite, active or deactivated, gets its box
    // recomputed.
    void (*sprite_changed)(int32_t sprite) = nullptr;
};
SpriteRoomHooks& sprite_room_hooks();
