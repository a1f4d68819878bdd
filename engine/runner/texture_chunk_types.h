#pragma once

#include <cstdint>
#include <vector>

class ChunkReader;
struct DeviceTexture;
struct TexturePageEntry;

struct TextureChunkEntry {
    const uint8_t* data = nullptr;    // a PNG image or a "RAW " block, in the game data
    uint32_t size = 0;                // bytes up to the next record's data or the chunk's end
    uint32_t extra = 0;               // layer mode only
    uint32_t flags = 0;               // 0x10 when extra is set
    int texture = -1;                 // the texture id made from it, -1 none
    DeviceTexture* device = nullptr;  // what that id held when made
};
