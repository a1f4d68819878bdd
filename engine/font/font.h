#pragma once
// A font: glyph records sorted by character and one source of glyph images. A FONT entry keeps
// its glyphs on a texture page entry; a TrueType font rasterises glyphs on demand into a glyph
// cache texture; a sprite font draws sprite frames; the default font "debug" draws from its own
// texture.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/texture_page.h"

class ChunkReader;
class GlyphCache;
struct GlyphCacheCell;

struct FontGlyph {
    uint16_t character = 0;
    int16_t x = 0, y = 0;           // (-1, -1) in a TrueType font while not in the cache
    int16_t width = 0, height = 0;  // a sprite font: the frame index and the sprite height
    int16_t shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;  // a FONT entry's pairs: kept, never applied
};

class CFontPV {
public:
    CFontPV();
    virtual ~CFontPV();
    CFontPV(const CFontPV&) = delete;
    CFontPV& operator=(const CFontPV&) = delete;

    std::string face;  // the face name, the TrueType file name, "debug"; empty for a sprite font
    int32_t size = 12;
    bool bold = false, italic = false;
    int32_t charset = 0, antialias = 0;
    int32_t first = 32, last = 128;
    int32_t glyph_sprite = -1;
    int32_t bitmap_width = 0, bitmap_height = 0;
    int32_t line_height = 0;
    int32_t texture = -1;
    uint32_t page_entry = 0;  // container offset of the FONT entry's page entry, 0 for none
    bool has_page = false;
    TexturePageEntry page{};        // the glyph page (FONT entries and the default font)
    std::vector<FontGlyph> glyphs;  // sorted by character
    float x_scale = 1.0f, y_scale = 1.0f;
    float pad = 0.0f;

    void clear();
    void destroy();
    // Reads the FONT entry at the offset; null when a record lies outside the chunk.
    static std::unique_ptr<CFontPV> Load(ChunkReader& reader, uint32_t offset);
    bool load_from_chunk(ChunkReader& reader, uint32_t offset);
    void create_from_file(const char* file_name, int size, bool bold, bool italic, int first, int last);
    void create_from_sprite(int sprite_index, const char* characters, bool proportional, int separation);
    // glyph_table holds {x, y, width, height} bytes for each character first..last.
    void create_debug_font(const uint8_t* glyph_table, int first, int last, int texture_index);

    FontGlyph* find_glyph(uint16_t character);
    int get_shift(uint16_t character);
    int text_width(const uint16_t* text);

    const char* get_name() const { return face.c_str(); }
    int get_size() const { return size; }
    bool get_bold() const { return bold; }
    bool get_italic() const { return italic; }
    int get_first() const { return first; }
    int get_last() const { return last; }
    int get_line_height() const { return line_height; }
    // The page entry's address when the font has one, else its texture index.
    intptr_t get_texture_handle();

    void create_texture();
    void free_texture();

    void draw_text(float x, float y, const uint16_t* text, uint32_t colour, float alpha);
    void draw_text_transformed(float x, float y, const uint16_t* text, float xscale, float yscale,
                               float angle, uint32_t colour, float alpha);
    void draw_text_colour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                          uint32_t c4, float alpha);
    void draw_text_transformed_colour(float x, float y, const uint16_t* text, float xscale, float yscale,
                                      float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                      float alpha);

    GlyphCache* glyph_cache() { return cache_.get(); }

private:
    void rasterise_file(const char* file_name);
    void sort_glyphs();
    // The glyph images' texture record and the page origin; false when there is none.
    bool image_source(struct TextureRecord** record, float* origin_x, float* origin_y);
    void draw_quads(float x, float y, const uint16_t* text, float xs, float ys, float angle, uint32_t argb);
    void draw_sprite_glyphs(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                            const uint32_t* corners, uint32_t colour, float alpha);
    void draw_glyphs_colour(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                            uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

    std::vector<uint8_t> file_bytes_;  // a TrueType font's file while its face is open
    std::unique_ptr<GlyphCache> cache_;
    std::vector<GlyphCacheCell*> cells_;  // one per glyph, TrueType fonts only
};

// Number of 16-bit units before the terminating 0.
int wide_text_length(const uint16_t* text);
// Bytes per pixel of a device texture's format.
int device_texture_bytes_per_pixel(const struct DeviceTexture* texture);
