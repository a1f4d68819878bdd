#pragma once
// The global initialisation codes of the GLOB chunk: code indices run when the game is prepared.

#include <cstdint>
#include <vector>

class ChunkReader;

void GlobalInit_Reset();
// GLOB: u32 count, then count code indices.
bool GlobalInit_LoadChunk(ChunkReader& reader);
const std::vector<int32_t>& GlobalInit_Codes();
// Runs each code in order, once, through a code object made for it. The global object is not an
// instance here, so the codes run without self and other (their globals are reached directly).
void GlobalInit_Run();
