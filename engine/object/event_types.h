#pragma once
// The types of events an object handles, and the subtypes of the other event.

#include <cstdint>

// Event types.
constexpr int32_t EV_CREATE = 0, EV_DESTROY = 1, EV_ALARM = 2, EV_STEP = 3, EV_COLLISION = 4, EV_KEYBOARD = 5,
                  EV_MOUSE = 6, EV_OTHER = 7, EV_DRAW = 8, EV_KEYPRESS = 9, EV_KEYRELEASE = 10,
                  EV_CLEANUP = 12, EV_GESTURE = 13, EV_PRECREATE = 14;
// Subtypes of the other event.
constexpr int32_t EV_OUTSIDE_ROOM = 0, EV_BOUNDARY = 1, EV_GAME_START = 2, EV_GAME_END = 3, EV_ROOM_START = 4,
                  EV_ROOM_END = 5, EV_ANIMATION_END = 7, EV_END_OF_PATH = 8, EV_USER0 = 10;
