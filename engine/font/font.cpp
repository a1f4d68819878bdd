#include "engine/font/font.h"

#include "engine/runner/chunk_reader.h"
#include "engine/runner/game_data_format.h"

std::unique_ptr<CFontPV> CFontPV::Load(ChunkReader& reader, uint32_t offset) {
    auto font = std::make_unique<CFontPV>();
    font->face = reader.Text(offset + 4);
    font->size = reader.I32(offset + 8);
    font->bold = reader.U32(offset + 12) != 0;
    font->italic = reader.U32(offset + 16) != 0;
    const uint32_t range = reader.U32(offset + 20);
    font->first = int32_t(range & 0xFFFF);
    font->charset = int32_t((range >> 16) & 0xFF);
    font->antialias = int32_t(range >> 24);
    font->last = reader.I32(offset + 24);
    font->pageEntry = reader.U32(offset + 28);
    if (font->pageEntry != 0 && !reader.InContainer(font->pageEntry, gamedata::kPageEntrySize))
        return nullptr;
    font->xScale = reader.F32(offset + 32);
    font->yScale = reader.F32(offset + 36);
    for (uint32_t glyphAt : reader.PointerList(offset + 40)) {
        if (!reader.Record(glyphAt, 16)) return nullptr;
        CFontGlyph glyph;
        glyph.character = reader.U16(glyphAt);
        int16_t* fields[] = {&glyph.x, &glyph.y, &glyph.width, &glyph.height, &glyph.shift, &glyph.offset};
        for (size_t i = 0; i < 6; ++i) *fields[i] = int16_t(reader.U16(glyphAt + 2 + 2 * i));
        const uint16_t kerning = reader.U16(glyphAt + 14);
        if (!reader.Array(glyphAt + 16, kerning, 4)) return nullptr;
        for (uint16_t k = 0; k < kerning; ++k)
            glyph.kerning.emplace_back(reader.U16(glyphAt + 16 + 4 * size_t(k)),
                                       int16_t(reader.U16(glyphAt + 18 + 4 * size_t(k))));
        font->glyphs.push_back(std::move(glyph));
    }
    return reader.Ok() ? std::move(font) : nullptr;
}
