#include "engine/room/room_state.h"

constinit RoomState g_room;

void room_state_reset() {
    g_room = RoomState{};
}
