/*
 * Keeps rendered glyphs on one texture page cut into equal cells, sized from the face's largest
 * advance and its line height. init makes the texture and links the cells into a list; assign
 * takes the tail cell, sets its former glyph's x and y to -1, moves the cell to the head, has
 * FreeType render the new glyph into the device's pixel block and sends that rectangle again. The
 * face is borrowed, so it has to stay open for as long as assign may be called, or be dropped
 * first.
 */
#include "engine/font/glyph_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/font/font.h"
#include "engine/font/font_state.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/image_limits.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_batch.h"

namespace {
constexpr uint32_t kClearWhite = 0x00FFFFFF;  // white at alpha 0
// A 16 by 20 cell accepts glyph images up to 64 by 80 pixels; a larger one leaves the cell blank.
constexpr long kLargestImage = 4;             // times the cell's side
}  // namespace

bool GlyphCache::init(int page_width, int page_height, FT_Face ft_face) {
    // Frees the cells and texture of an earlier init, so init may be called again.
    clear();
    // A side no texture can have fails as the texture would, before its pixels are made.
    if (!image_limits::size_acceptable(page_width, page_height)) return false;
    std::vector<uint32_t> pixels(size_t(page_width) * size_t(page_height), kClearWhite);
    texture_ = GR_Texture_CreateFromData(page_width, page_height, pixels.data(), pixels.size() * 4);
    device_ = GR_Texture_GetDevice(texture_);
    // render_into writes straight into pixel_block, so a texture without one is of no use here.
    if (device_ == nullptr || device_->pixel_block == nullptr) {
        GR_Texture_Free(texture_);
        texture_ = -1;
        device_ = nullptr;
        return false;
    }
    face_ = ft_face;
    // The cells stay on the texture where the device made it smaller than asked.
    page_width_ = std::min(page_width, device_->width);
    page_height_ = std::min(page_height, device_->height);
    const long cell_width = pixels_of_26_6(ft_face->size->metrics.max_advance);
    const long cell_height = pixels_of_26_6(ft_face->size->metrics.height);
    // No cell fits a page narrower than one cell and its margins.
    if (cell_width <= 0 || cell_height <= 0 || cell_width > page_width_ - 4 || cell_height > page_height_ - 4)
        return true;
    cell_width_ = int(cell_width);
    cell_height_ = int(cell_height);
    // For a page 256 wide and cells 20 wide, (256 - 4) / (20 + 2) gives 11 cells a row, at x = 2,
    // 24 and so on up to 222. The next x, 244, is past 256 - 20 and starts a new row.
    count_ = ((page_width_ - 4) / (cell_width_ + gap_x_)) * ((page_height_ - 4) / (cell_height_ + gap_y_));
    int x = 2, y = 2;
    for (int i = 0; i < count_; ++i) {
        auto* cell = new GlyphCacheCell;
        cell->x = x;
        cell->y = y;
        cell->previous = tail_;
        if (tail_ != nullptr) tail_->next = cell;
        if (head_ == nullptr) head_ = cell;
        tail_ = cell;
        x += cell_width_ + gap_x_;
        if (x > page_width_ - cell_width_) {
            x = 2;
            y += cell_height_ + gap_y_;
        }
    }
    return true;
}

void GlyphCache::clear() {
    for (GlyphCacheCell* cell = head_; cell != nullptr;) {
        GlyphCacheCell* next = cell->next;
        delete cell;
        cell = next;
    }
    head_ = tail_ = nullptr;
    count_ = 0;
    if (texture_ >= 0) GR_Texture_Free(texture_);
    texture_ = -1;
    device_ = nullptr;
    face_ = nullptr;
}

GlyphCacheCell* GlyphCache::assign(FontGlyph* glyph, uint64_t frame) {
    GlyphCacheCell* cell = tail_;
    // A page too small for a cell has an empty list although init returned true, so callers must
    // expect null.
    if (cell == nullptr) return nullptr;
    // With a single cell, head and tail are the same and there is nothing to relink.
    if (cell != head_) {
        tail_ = cell->previous;
        tail_->next = nullptr;
        cell->previous = nullptr;
        cell->next = head_;
        head_->previous = cell;
        head_ = cell;
    }
    if (cell->glyph != nullptr) {
        cell->glyph->x = cell->glyph->y = -1;
        // Glyphs already queued this frame must draw with the cell's old contents.
        if (cell->frame == g_font.glyph_frame) GraphicsFlush();
    }
    cell->glyph = glyph;
    cell->frame = frame;
    glyph->x = int16_t(cell->x);
    glyph->y = int16_t(cell->y);
    render_into(cell, glyph->character);
    device_texture_update_rect(device_, cell->x, cell->y, cell_width_, cell_height_);
    return cell;
}

void GlyphCache::render_into(GlyphCacheCell* cell, uint16_t character) {
    auto* block = reinterpret_cast<uint32_t*>(device_->pixel_block);
    const int stride = device_->width;
    // Clearing first removes the former glyph and leaves a blank cell on each early return below.
    for (int row = 0; row < cell_height_; ++row)
        std::fill_n(block + size_t(cell->y + row) * size_t(stride) + size_t(cell->x), cell_width_,
                    kClearWhite);
    if (face_ == nullptr) return;
    const FT_UInt index = FT_Get_Char_Index(face_, character);
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return;
    // Only the cell's part of the image is copied: an image many cells wide or high (a damaged
    // outline) is not made, as it could take gigabytes.
    const FT_Glyph_Metrics& size = face_->glyph->metrics;
    if (pixels_of_26_6(size.width) > kLargestImage * cell_width_ ||
        pixels_of_26_6(size.height) > kLargestImage * cell_height_)
        return;
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    // Distance from the cell's top to the image's first row: an ascender of 1024 and a bearing of
    // 640 give 384 / 64 = 6 rows.
    const long top = pixels_of_26_6(face_->size->metrics.ascender - face_->glyph->metrics.horiBearingY);
    for (int r = 0; r < int(bitmap.rows); ++r) {
        const long y = top + r;
        if (y < 0 || y >= cell_height_) continue;
        const uint8_t* src = bitmap.buffer + ptrdiff_t(r) * bitmap.pitch;
        uint32_t* dst = block + size_t(cell->y + y) * size_t(stride) + size_t(cell->x);
        const int width = std::min(int(bitmap.width), cell_width_);
        for (int c = 0; c < width; ++c) {
            uint32_t alpha = 0;
            // FreeType may load a bitmap embedded in the font, so the rows can be packed. Each
            // depth is scaled to 0..255: 3 * 85 and 15 * 17 are both 255. In mono, column 10 is
            // byte 1, mask 0x20.
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    alpha = (src[c >> 3] & (0x80 >> (c & 7))) != 0 ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_GRAY2:
                    alpha = ((src[c >> 2] >> (6 - 2 * (c & 3))) & 3) * 85;
                    break;
                case FT_PIXEL_MODE_GRAY4:
                    alpha = ((src[c >> 1] >> (4 - 4 * (c & 1))) & 15) * 17;
                    break;
                case FT_PIXEL_MODE_GRAY:
                case FT_PIXEL_MODE_LCD:
                case FT_PIXEL_MODE_LCD_V:
                    alpha = src[c];
                    break;
                default:
                    return;  // colour bitmaps are not copied
            }
            dst[c] = alpha << 24 | kClearWhite;
        }
    }
}
