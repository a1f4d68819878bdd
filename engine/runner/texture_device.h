#pragma once
// The device textures of the game data's texture chunk.

// With a device: a texture-table texture for every texture record not made yet, whose id replaces
// the texture field of each page entry in the game data (which is therefore writable). Without
// one, nothing. The texture chunk's reader calls it.
bool Texture_CreateDeviceTextures();
void Texture_FreeDeviceTextures();
// Writes back the record numbers the page entries held before their ids replaced them, so that the
// game data reads as it did at its first load; the data is let go then (nothing writes into it again).
void Texture_RestorePageEntries();
