#pragma once

#include <cstdint>
#include <vector>

class ChunkReader;

struct LanguageRecord {
    const char* name = nullptr;  // into the game data; null for offset 0
    const char* region = nullptr;
    std::vector<const char*> texts;
};
