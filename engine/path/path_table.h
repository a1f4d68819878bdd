#pragma once
// The path table and the workers of the path resource built-ins.

#include <cstdint>

#include "engine/path/path.h"

class ChunkReader;

void Path_Init();
void Path_Reset();
void Path_FreeAll();
bool Path_LoadChunk(ChunkReader& reader);

int32_t Path_Count();
bool Path_IsValid(int32_t index);
const char* Path_GetName(int32_t index);
int32_t Path_FindByName(const char* name);
CPath* Path_Get(int32_t index);

int32_t path_add_direct();
bool path_delete_direct(int32_t path);
int32_t path_duplicate_direct(int32_t path);
bool path_assign_direct(int32_t target, int32_t source);
