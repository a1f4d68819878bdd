#pragma once
// The room table, the room order and the last ids of the game data.

#include <cstdint>
#include <vector>

#include "engine/room/room.h"

class ChunkReader;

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
int32_t Room_LastTileId();
