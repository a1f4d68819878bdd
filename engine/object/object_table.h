#pragma once
// The objects table, indexed by object index. Interim form: objects are added by code until the
// game data loader fills the table.

#include <cstdint>

class CObject;

// Makes (or replaces) the object at the index; parents are linked by Object_LinkParents.
CObject* Object_Add(int32_t index, const char* name, int32_t parent);
void Object_LinkParents();
CObject* Object_Get(int32_t index);
bool Object_IsValid(int32_t index);
// The name, or "<undefined>".
const char* Object_GetName(int32_t index);
int32_t Object_Count();
// Deletes every object.
void Object_Finish();
