#pragma once
// Reading the game options from the OPTN chunk.

#include "engine/data/game_options.h"

class ChunkReader;

void Options_Reset();
// False only when the chunk's layout is not known (the defaults stay).
bool Options_LoadChunk(ChunkReader& reader);
