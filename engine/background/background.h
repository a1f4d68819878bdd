#pragma once
// A background resource as the BGND chunk gives it; its image stays on a texture page.

#include <cstdint>
#include <memory>

class ChunkReader;

class CBackground {
public:
    bool transparent = false, smooth = false, preload = false;
    uint32_t pageEntry = 0;  // container offset of its TexturePageEntry, 0 for none

    static std::unique_ptr<CBackground> Load(ChunkReader& reader, uint32_t offset);
};
