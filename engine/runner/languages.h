#pragma once
// Language tables of the LANG chunk: keys and, per language, its name, region and texts.

#include <cstdint>
#include <vector>

#include "engine/runner/languages_types.h"

class ChunkReader;

bool Language_LoadChunk(ChunkReader& reader);
void Language_Reset();
const std::vector<const char*>& Language_Keys();
const std::vector<LanguageRecord>& Language_List();
int32_t Language_Current();
