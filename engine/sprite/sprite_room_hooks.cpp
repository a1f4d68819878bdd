/*
 * Keeps the hook record that setters and callers share in a function-local static.
 */
#include "engine/sprite/sprite_room_hooks.h"

SpriteRoomHooks& sprite_room_hooks() {
    static SpriteRoomHooks hooks;
    return hooks;
}
