#pragma once
// Language tables of the LANG chunk: keys and, per language, its name, region and texts.

#include <cstdint>
#include <vector>

class ChunkReader;

struct LanguageRecord {
    const char* name = nullptr;  // into the game data; null for offset 0
    const char* region = nullptr;
    std::vector<const char*> texts;
};

bool Language_LoadChunk(ChunkReader& reader);
void Language_Reset();
const std::vector<const char*>& Language_Keys();
const std::vector<LanguageRecord>& Language_List();
int32_t Language_Current();
