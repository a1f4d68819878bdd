#pragma once
// The room table, the room order and the last ids of the game data.

#include <cstdint>
#include <vector>

#include "engine/room/room.h"

class ChunkReader;

// Empties the table before a game loads.
void Room_Reset();
bool Room_LoadChunk(ChunkReader& reader);
// The room order at the offset: u32 count, then count room indices.
bool Room_LoadOrder(ChunkReader& reader, size_t offset);
void Room_SetLastIds(int32_t lastInstanceId, int32_t lastTileId);
bool Room_Prepare();
void Room_Finish();

int32_t Room_Count();
bool Room_IsValid(int32_t index);
const char* Room_GetName(int32_t index);
int32_t Room_FindByName(const char* name);
CRoom* Room_Get(int32_t index);
const std::vector<int32_t>& Room_Order();
int32_t Room_LastInstanceId();
// The id counters: a new id is the last one plus one.
void Room_SetInstanceIdCounter(int32_t last);
void Room_SetTileIdCounter(int32_t last);
int32_t Room_NextInstanceId();
int32_t Room_NextTileId();
int32_t Room_OrderFirst();
int32_t Room_OrderLast();
// Neighbours in the room order; -1 with fewer than two rooms.
int32_t Room_OrderPrevious(int32_t room);
int32_t Room_OrderNext(int32_t room);
// Rooms made while the game runs, named "__newroom%d" with their index.
int32_t room_add_direct();
// -1 for an index without a room.
int32_t room_duplicate_direct(int32_t index);
// Slot a becomes a copy of room b (its name kept); false when either has no room.
bool room_assign_direct(int32_t a, int32_t b);
int32_t Room_LastTileId();
