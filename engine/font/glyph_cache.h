#pragma once
// The glyph cache of a TrueType font: one texture page cut into equal cells, reused least recently
// assigned first. Cells move to the head only when assigned.

#include <cstdint>

struct FontGlyph;
struct DeviceTexture;
typedef struct FT_FaceRec_* FT_Face;

// Whole pixels of a FreeType 26.6 fixed-point value, rounded up.
inline long pixels_of_26_6(long v) {
    return (v + 63) >> 6;
}

struct GlyphCacheCell {
    GlyphCacheCell* next = nullptr;
    GlyphCacheCell* previous = nullptr;
    FontGlyph* glyph = nullptr;
    int x = 0, y = 0;
    uint64_t frame = 0;
};

class GlyphCache {
public:
    GlyphCache() = default;
    ~GlyphCache() { clear(); }
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Makes the page texture (white at alpha 0) and the cells. False when the texture fails.
    bool init(int page_width, int page_height, FT_Face face);
    // Gives the glyph the tail cell, renders it there and re-sends the cell's rectangle.
    GlyphCacheCell* assign(FontGlyph* glyph, uint64_t frame);
    void clear();

    int texture_index() const { return texture_; }
    int cell_count() const { return count_; }
    int cell_width() const { return cell_width_; }
    int cell_height() const { return cell_height_; }
    GlyphCacheCell* head() const { return head_; }
    GlyphCacheCell* tail() const { return tail_; }
    FT_Face face() const { return face_; }
    // Forgets the face without closing it (the font closes it).
    void drop_face() { face_ = nullptr; }

private:
    void render_into(GlyphCacheCell* cell, uint16_t character);

    GlyphCacheCell* head_ = nullptr;
    GlyphCacheCell* tail_ = nullptr;
    DeviceTexture* device_ = nullptr;
    int texture_ = -1;
    int count_ = 0;
    FT_Face face_ = nullptr;
    int cell_width_ = 0, cell_height_ = 0;
    int page_width_ = 0, page_height_ = 0;
    int gap_x_ = 2, gap_y_ = 2;
};
