/*
 * Defines the one shared room record, constant-initialized before any dynamic initializer runs.
 */
#include "engine/room/room_state.h"

constinit RoomState g_room;
