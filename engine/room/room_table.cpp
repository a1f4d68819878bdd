/*
 * Loading fills the room order first and the rooms second, then checks the order against the
 * rooms. Afterwards the functions here answer lookups, walk the order to neighbouring rooms, hand
 * out ids, and add, copy or replace rooms while the game runs. Rooms, order and both id counters
 * sit in g_room.table, which the table owns until Room_Finish empties it.
 */
#include "engine/room/room_table.h"

#include <memory>
#include <string>

#include "engine/data/chunk_reader.h"
#include "engine/data/resource_table.h"
#include "engine/room/room_state.h"
#include "engine/room/room_views.h"

void Room_Reset() {
    g_room.table.rooms.Clear();
}

bool Room_LoadChunk(ChunkReader& reader) {
    if (!LoadTableChunk(g_room.table.rooms, reader, CRoom::Load)) return false;
    // The header's room order (read before the rooms) may name only rooms that exist.
    for (size_t i = 0; i < g_room.table.order.size(); ++i)
        if (!g_room.table.rooms.IsValid(g_room.table.order[i])) {
            reader.Fail("room order entry " + std::to_string(i) + " names room " +
                        std::to_string(g_room.table.order[i]) + ", which does not exist");
            return false;
        }
    return true;
}

bool Room_LoadOrder(ChunkReader& reader, size_t offset) {
    g_room.table.order.clear();
    const uint32_t count = reader.U32(offset);
    // The extent is checked before the loop reads, so a failed check leaves the order empty. Entry
    // 3 is read at offset + 16: four bytes of count plus three entries of four.
    if (!reader.Array(offset + 4, count, 4)) return false;
    for (uint32_t i = 0; i < count; ++i) g_room.table.order.push_back(reader.I32(offset + 4 + 4 * size_t(i)));
    return true;
}

void Room_SetLastIds(int32_t lastInstanceId, int32_t lastTileId) {
    g_room.table.last_instance_id = lastInstanceId;
    g_room.table.last_tile_id = lastTileId;
}

bool Room_Prepare() {
    return true;
}

void Room_Finish() {
    // The current room pointer is dropped before the table is cleared; otherwise it could still
    // name a room the table no longer holds.
    Run_Room = nullptr;
    // Window positions map to no room until the next draw pass names one.
    update_views(nullptr);
    g_room.table.rooms.Clear();
    g_room.table.order.clear();
}

RESOURCE_TABLE_LOOKUPS(Room, CRoom, g_room.table.rooms)

const std::vector<int32_t>& Room_Order() {
    return g_room.table.order;
}

int32_t Room_LastInstanceId() {
    return g_room.table.last_instance_id;
}

int32_t Room_LastTileId() {
    return g_room.table.last_tile_id;
}

void Room_SetInstanceIdCounter(int32_t last) {
    g_room.table.last_instance_id = last;
}

void Room_SetTileIdCounter(int32_t last) {
    g_room.table.last_tile_id = last;
}

int32_t Room_NextInstanceId() {
    // Increments before returning: a last id of 100000 gives 100001, which then becomes the last
    // id.
    return ++g_room.table.last_instance_id;
}

int32_t Room_NextTileId() {
    return ++g_room.table.last_tile_id;
}

int32_t Room_OrderFirst() {
    return g_room.table.order.empty() ? -1 : g_room.table.order.front();
}

int32_t Room_OrderLast() {
    return g_room.table.order.empty() ? -1 : g_room.table.order.back();
}

int32_t Room_OrderPrevious(int32_t room) {
    const size_t n = g_room.table.order.size();
    if (n < 2) return -1;
    // Starts at 1 so that i - 1 exists: in the order 4, 7, 9, room 9 gives 7.
    // request_room_previous turns the first room away before calling this.
    for (size_t i = 1; i < n; ++i)
        if (g_room.table.order[i] == room) return g_room.table.order[i - 1];
    return g_room.table.order[n - 2];
}

int32_t Room_OrderNext(int32_t room) {
    const size_t n = g_room.table.order.size();
    if (n < 2) return -1;
    // The index drops before the body runs, so the scan covers n - 2 down to 0 and i + 1 stays in
    // range.
    for (size_t i = n - 1; i-- > 0;)
        if (g_room.table.order[i] == room) return g_room.table.order[i + 1];
    return g_room.table.order[1];
}

int32_t room_add_direct() {
    auto room = std::make_unique<CRoom>();
    room->made_at_runtime = true;
    return g_room.table.rooms.Append(std::move(room), "__newroom%d");
}

int32_t room_duplicate_direct(int32_t index) {
    const CRoom* source = g_room.table.rooms.Get(index);
    if (source == nullptr) return -1;
    auto room = std::make_unique<CRoom>();
    room->made_at_runtime = true;
    room->assign(*source, false);
    const int32_t added = g_room.table.rooms.Append(std::move(room), "__newroom%d");
    // The name contains the index, which is known only after Append, so the room's own name is
    // filled in last.
    g_room.table.rooms.Get(added)->name = g_room.table.rooms.GetName(added);
    return added;
}

bool room_assign_direct(int32_t a, int32_t b) {
    const CRoom* source = g_room.table.rooms.Get(b);
    if (source == nullptr || !g_room.table.rooms.IsValid(a)) return false;
    // The copy is finished before Set replaces slot a, so the source is still in place while it is
    // read, even when a equals b.
    auto room = std::make_unique<CRoom>();
    room->made_at_runtime = true;
    room->assign(*source, false);
    const std::string name = g_room.table.rooms.GetName(a);
    room->name = name;
    g_room.table.rooms.Set(a, std::move(room), name);
    return true;
}
