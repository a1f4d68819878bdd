#pragma once
// A font resource as the FONT chunk gives it: its glyph page stays on a texture page.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ChunkReader;

struct CFontGlyph {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;
};

class CFontPV {
public:
    std::string face;
    int32_t size = 0;
    bool bold = false, italic = false;
    int32_t first = 0, charset = 0, antialias = 0, last = 0;
    uint32_t pageEntry = 0;  // container offset of its TexturePageEntry, 0 for none
    float xScale = 1, yScale = 1;
    std::vector<CFontGlyph> glyphs;

    static std::unique_ptr<CFontPV> Load(ChunkReader& reader, uint32_t offset);
};
