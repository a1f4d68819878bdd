#pragma once
// Every mutable variable of the font area, in one record with one reset.

#include <cstdint>
#include <memory>

#include "engine/data/resource_table.h"

class CFontPV;

struct FT_LibraryRec_;

struct FontTableState {
    ResourceTable<CFontPV> fonts;
    const uint8_t* code_table = nullptr;
    FT_LibraryRec_* freetype = nullptr;
    // Size of the glyph cache page of TrueType fonts made from now on.
    int texture_page_size = 1024;
};

// The font and alignment text is drawn with.
struct TextDrawState {
    int font = -1;
    int halign = 0;
    int valign = 0;
    std::unique_ptr<CFontPV> default_font;
};

struct FontState {
    FontTableState table;
    TextDrawState text;
    // The frame glyph-cache cells are stamped with.
    uint64_t glyph_frame = 0;
};
extern FontState g_font;
