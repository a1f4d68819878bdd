#pragma once
// The script table (name and code index of every script) and the global initialisation codes.

#include <cstdint>
#include <vector>

class ChunkReader;

struct CScript {
    int32_t code = -1;  // index into the compiled-function table
};

void Script_Reset();
bool Script_LoadChunk(ChunkReader& reader);
void Script_Finish();

int32_t Script_Count();
bool Script_IsValid(int32_t index);
const char* Script_GetName(int32_t index);
CScript* Script_Get(int32_t index);
// The last script of that name, -1 when none.
int32_t Script_FindByName(const char* name);

// GLOB: the code indices that run as global initialisation.
bool GlobalInit_LoadChunk(ChunkReader& reader);
const std::vector<int32_t>& GlobalInit_Codes();
