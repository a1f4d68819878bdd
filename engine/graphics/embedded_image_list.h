#pragma once
// The game data's named embedded images (the EMBI chunk): names paired with texture-page entries
// that stay in the game data's memory.

struct TexturePageEntry;
class ChunkReader;

// False unless the chunk's version is 1; otherwise the list holds the chunk's pairs.
bool EmbeddedImages_LoadChunk(ChunkReader& reader);
// With `contains` the first image whose name contains the text, else the one named exactly so;
// null for a null name or when none matches.
TexturePageEntry* EmbeddedImage_Find(const char* name, bool contains);
int EmbeddedImage_Count();
void EmbeddedImages_Clear();
