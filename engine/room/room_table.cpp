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
    Run_Room = nullptr;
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

void Room_SetInstanceIdCounter(int32_t last) {
    g_lastInstanceId = last;
}

void Room_SetTileIdCounter(int32_t last) {
    g_lastTileId = last;
}

int32_t Room_NextInstanceId() {
    return ++g_lastInstanceId;
}

int32_t Room_NextTileId() {
    return ++g_lastTileId;
}

int32_t Room_OrderFirst() {
    return g_order.empty() ? -1 : g_order.front();
}

int32_t Room_OrderLast() {
    return g_order.empty() ? -1 : g_order.back();
}

int32_t Room_OrderPrevious(int32_t room) {
    const size_t n = g_order.size();
    if (n < 2) return -1;
    for (size_t i = 1; i < n; ++i)
        if (g_order[i] == room) return g_order[i - 1];
    return g_order[n - 2];
}

int32_t Room_OrderNext(int32_t room) {
    const size_t n = g_order.size();
    if (n < 2) return -1;
    for (size_t i = n - 1; i-- > 0;)
        if (g_order[i] == room) return g_order[i + 1];
    return g_order[1];
}
