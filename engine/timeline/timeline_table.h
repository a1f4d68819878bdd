#pragma once
// The time-line table and the workers of the time-line built-ins.

#include <cstdint>

#include "engine/timeline/timeline.h"

class ChunkReader;

// Before the game data is read: an empty table.
void TimeLine_Reset();
bool TimeLine_LoadChunk(ChunkReader& reader);
// Prepares every time line's moments (event type 100000, number the step); always true.
bool TimeLine_Prepare();
// When the game data is unloaded, and at shut-down: every time line goes.
void TimeLine_FreeAll();
void TimeLine_Finish();

int32_t TimeLine_Count();
bool TimeLine_IsValid(int32_t index);
// The name, or "<undefined>".
const char* TimeLine_GetName(int32_t index);
// Lowest valid index with exactly that name; -1 when none.
int32_t TimeLine_FindByName(const char* name);
CTimeLine* TimeLine_Get(int32_t index);

// Appends an empty time line named "__newtimeline<index>"; returns its index.
int32_t timeline_add_direct();
// Deletes the time line; later ones move down one index. False when the index holds none.
bool timeline_delete_direct(int32_t index);
