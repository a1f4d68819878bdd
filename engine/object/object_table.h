#pragma once
// The object map: objects by index in a hash of 512 buckets, and the object count.

#include <cstdint>

#include "engine/object/object.h"

class ChunkReader;

void Object_Reset();
bool Object_LoadChunk(ChunkReader& reader);
bool Object_IsValid(int32_t index);
const char* Object_GetName(int32_t index);
int32_t Object_FindByName(const char* name);
CObject* Object_Get(int32_t index);
int32_t Object_Count();
void Object_LinkParents();
bool Object_Prepare();
int32_t object_add_direct();
bool object_delete_direct(int32_t index);
void Object_Finish();
