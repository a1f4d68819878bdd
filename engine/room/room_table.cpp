#include "engine/room/room_table.h"

#include "engine/runner/chunk_reader.h"
#include "engine/runner/resource_table.h"

namespace {
ResourceTable<CRoom> g_rooms;
std::vector<int32_t> g_order;
int32_t g_lastInstanceId = 0;
int32_t g_lastTileId = 0;
}  // namespace

void Room_Reset() {
    g_rooms.Clear();
}

bool Room_LoadChunk(ChunkReader& reader) {
    return LoadTableChunk(g_rooms, reader, CRoom::Load);
}

bool Room_LoadOrder(ChunkReader& reader, size_t offset) {
    g_order.clear();
    const uint32_t count = reader.U32(offset);
    if (!reader.Array(offset + 4, count, 4)) return false;
    for (uint32_t i = 0; i < count; ++i) g_order.push_back(reader.I32(offset + 4 + 4 * size_t(i)));
    return true;
}

void Room_SetLastIds(int32_t lastInstanceId, int32_t lastTileId) {
    g_lastInstanceId = lastInstanceId;
    g_lastTileId = lastTileId;
}

bool Room_Prepare() {
    return true;
}

void Room_Finish() {
    g_rooms.Clear();
    g_order.clear();
}

int32_t Room_Count() {
    return g_rooms.Count();
}

bool Room_IsValid(int32_t index) {
    return g_rooms.IsValid(index);
}

const char* Room_GetName(int32_t index) {
    return g_rooms.GetName(index);
}

int32_t Room_FindByName(const char* name) {
    return g_rooms.FindByName(name);
}

CRoom* Room_Get(int32_t index) {
    return g_rooms.Get(index);
}

const std::vector<int32_t>& Room_Order() {
    return g_order;
}

int32_t Room_LastInstanceId() {
    return g_lastInstanceId;
}

int32_t Room_LastTileId() {
    return g_lastTileId;
}
