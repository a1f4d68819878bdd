#pragma once
// The readers of the game header (GEN8) that fill its values.

#include "engine/data/game_header.h"

class ChunkReader;
// First pass: the header values the window and the registrations need.
bool GameHeader_ReadFirstPass(ChunkReader& reader);
// Second pass: applies the header (room order, last ids, window values again).
bool GameHeader_Apply(ChunkReader& reader);
