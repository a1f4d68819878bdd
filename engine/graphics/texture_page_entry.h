#pragma once
// Where an image lies on a texture page: eleven 16-bit fields, laid out as the TPAG entries of the
// game data so that an entry can be read in place.

#include <cstdint>

struct TexturePageEntry {
    uint16_t source_x, source_y, source_width, source_height;
    int16_t target_x, target_y, target_width, target_height;
    int16_t full_width, full_height;
    int16_t texture_id;
};
static_assert(sizeof(TexturePageEntry) == 22, "a page entry is eleven 16-bit fields");
