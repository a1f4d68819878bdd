#pragma once
// A sprite resource as the SPRT chunk gives it. Frames stay on the texture pages of the game data
// (their page entries are kept by offset); collision masks point into the game data.

#include <cstdint>
#include <memory>
#include <vector>

class ChunkReader;

class CSprite {
public:
    int32_t index = -1;
    const char* name = nullptr;  // the table's copy
    int32_t width = 0, height = 0;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    bool transparent = false, smooth = false, preload = false;
    int32_t bboxMode = 0;
    bool precise = false;
    int32_t xOrigin = 0, yOrigin = 0;
    std::vector<uint32_t> pageEntries;  // container offsets of each frame's TexturePageEntry
    std::vector<const uint8_t*> masks;  // packed bit rows of (width + 7) / 8 bytes each

    size_t MaskSize() const { return (size_t(width) + 7) / 8 * size_t(height); }
    static std::unique_ptr<CSprite> Load(ChunkReader& reader, uint32_t offset);
};
