#pragma once
// The texture chunk (TXTR) and the texture page entries (TPAG). Each texture is kept as a record
// of its encoded data; with a graphics device the chunk also makes the device textures and
// rewrites every page entry's texture field in place from the record's number to its texture id.

#include <cstdint>
#include <vector>

#include "engine/runner/texture_chunk_types.h"
#include "engine/runner/texture_device.h"

class ChunkReader;
struct DeviceTexture;

void Texture_Reset();
// Keeps the TPAG chunk; its entries are read when needed.
bool TexturePages_LoadChunk(ChunkReader& reader);
bool Texture_LoadChunk(ChunkReader& reader);

const std::vector<TextureChunkEntry>& Texture_Records();
// Container offsets of the TPAG entries, in list order.
const std::vector<uint32_t>& TexturePage_Entries();
// The 16-bit texture record number a page entry held when the TPAG chunk was read.
uint16_t TexturePage_TextureIndex(uint32_t entryOffset);

struct TexturePageEntry;
// A copy of the TPAG entry at the container offset (texture field as stored); false when the
// offset names no entry of the chunk.
bool TexturePage_Read(uint32_t entryOffset, TexturePageEntry* out);
