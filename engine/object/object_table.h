#pragma once
// The object map: objects by index in a hash of 512 buckets, and the object count.

#include <cstdint>

#include "engine/base/hot_counters.h"
#include "engine/object/object.h"

class ChunkReader;

void Object_Reset();
bool Object_LoadChunk(ChunkReader& reader);
// Makes (or replaces) the object at the index (game code and tests without a data file); parents
// are linked by Object_LinkParents.
CObject* Object_Add(int32_t index, const char* name, int32_t parent);
bool Object_IsValid(int32_t index);
// The name, or "<undefined>".
const char* Object_GetName(int32_t index);
// The lowest index of an object of that name, -1 when none.
int32_t Object_FindByName(const char* name);
// The object at the index, or null.
inline CObject* Object_Get(int32_t index) {
    return uint32_t(index) < g_hot.object.object_slots() ? g_hot.object.objects()[index] : nullptr;
}
int32_t Object_Count();
// Points every object at its parent object; a parent chain that would loop is cut where it
// closes.
void Object_LinkParents();
bool Object_Prepare();
int32_t object_add_direct();
bool object_delete_direct(int32_t index);
// The mark collected from the objects' sprite words (shown by the debug overlay); cleared by
// Object_Reset.
void Object_SetTableMark();
bool Object_TableMark();
// Deletes every object.
void Object_Finish();
