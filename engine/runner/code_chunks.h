#pragma once
// The bytecode chunks (CODE, VARI, FUNC). This game's code is compiled, so its chunks are empty;
// a file that carries bytecode is refused.

#include <cstdint>

class ChunkReader;

// First pass: the number of code entries.
bool Code_FirstPass(ChunkReader& reader);
int32_t Code_EntryCount();
bool CODE_Remap(ChunkReader& reader);
bool VARI_Load(ChunkReader& reader);
bool FUNC_Load(ChunkReader& reader);
void Code_Reset();
