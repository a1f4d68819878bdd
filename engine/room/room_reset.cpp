#include "engine/room/room_reset.h"

#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_state.h"
#include "engine/room/room_table.h"

constinit RoomState g_room;

void room_state_reset() {
    // The rooms in play and the current one (kept or not) with their instances, without events.
    CRoom* current = Run_Room;
    for (CRoom*& room : g_room.life.rooms_in_play) {
        if (room == current) current = nullptr;
        destroy_room(room);
        room = nullptr;
    }
    destroy_room(current);
    free_carried_instances();
    Room_Finish();
    g_room = RoomState{};
}
