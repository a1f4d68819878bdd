/*
 * Holds a font's glyph table, measures text with it and draws strings. The table is filled from a
 * chunk record or by the debug font and has to be in ascending character order, since find_glyph
 * searches it by halving. Measuring and the drawing of quads go through find_glyph, which also
 * gives glyphs of a cached font their cell and marks it used in this frame. Plain text goes into
 * the vertex batch, coloured text through the general draw calls, and a font with a glyph sprite
 * takes a path of its own.
 */
#include "engine/font/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/font/font_state.h"
#include "engine/font/glyph_cache.h"
#include "engine/graphics/colour.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"

namespace {
constexpr uint16_t kMissingGlyph = 9647;  // U+25AF

// Clamped before the cast, because converting a negative float to an unsigned type is undefined.
// The fraction is dropped: 0.5 gives 127.
uint32_t alpha_byte(float alpha) {
    const float a = alpha * 255.0f;
    return a >= 255.0f ? 255u : a <= 0.0f ? 0u : uint32_t(a);
}
}  // namespace

int wide_text_length(const uint16_t* text) {
    int n = 0;
    if (text != nullptr)
        while (text[n] != 0) ++n;
    return n;
}

int device_texture_bytes_per_pixel(const DeviceTexture* texture) {
    if (texture == nullptr) return 1;
    switch (texture->format) {
        case 6:
        case 7:
        case 8:
        case 10:
            return 4;
        case 9:
        case 11:
            return 2;
        default:
            return 1;
    }
}

CFontPV::CFontPV() {
    clear();
}

CFontPV::~CFontPV() {
    destroy();
}

// Empties the font and restores its defaults but keeps the cache object. FreeType reads a face
// opened from memory out of the caller's buffer, so FT_Done_Face comes before file_bytes_ is
// released. page keeps its old contents, put out of use by has_page.
void CFontPV::clear() {
    face.clear();
    if (cache_ != nullptr && cache_->face() != nullptr) {
        FT_Done_Face(cache_->face());
        cache_->drop_face();
    }
    file_bytes_.clear();
    file_bytes_.shrink_to_fit();
    glyphs.clear();
    cells_.clear();
    free_texture();
    size = 12;
    bold = italic = false;
    charset = antialias = 0;
    first = 32;
    last = 128;
    glyph_sprite = -1;
    bitmap_width = bitmap_height = 0;
    x_scale = y_scale = 1.0f;
    pad = 0.0f;
    line_height = 0;
    texture = -1;
    page_entry = 0;
    has_page = false;
}

// clear() needs the cache to release the face and to recognise the cache's texture, so the cache
// goes last.
void CFontPV::destroy() {
    clear();
    if (cache_ != nullptr) cache_->clear();
    cache_.reset();
}

std::unique_ptr<CFontPV> CFontPV::Load(ChunkReader& reader, uint32_t offset) {
    auto font = std::make_unique<CFontPV>();
    return font->load_from_chunk(reader, offset) ? std::move(font) : nullptr;
}

bool CFontPV::load_from_chunk(ChunkReader& reader, uint32_t offset) {
    clear();
    page_entry = reader.U32(offset + 28);
    if (page_entry != 0) {
        if (!reader.InContainer(page_entry, gamedata::kPageEntrySize)) return false;
        std::memcpy(&page, reader.Form().Data() + page_entry, sizeof(page));
        has_page = true;
        bitmap_width = page.source_w;
        bitmap_height = page.source_h;
    }
    size = reader.I32(offset + 8);
    bold = reader.U32(offset + 12) != 0;
    italic = reader.U32(offset + 16) != 0;
    // The word packs the first character in 16 bits, the charset in 8 and the antialias level plus
    // one in 8. For example 0x04000020 gives first 32, charset 0 and antialias 3; a zero top byte
    // leaves antialias at 0.
    const uint32_t range = reader.U32(offset + 20);
    first = int32_t(range & 0xFFFF);
    if (((range >> 16) & 0xFF) != 0) charset = int32_t((range >> 16) & 0xFF);
    if ((range >> 24) != 0) antialias = int32_t(range >> 24) - 1;
    last = reader.I32(offset + 24);
    x_scale = reader.F32(offset + 32);
    y_scale = reader.F32(offset + 36);
    uint16_t previous = 0;
    for (uint32_t glyphAt : reader.PointerList(offset + 40)) {
        if (!reader.Record(glyphAt, 16)) return false;
        FontGlyph glyph;
        glyph.character = reader.U16(glyphAt);
        int16_t* fields[] = {&glyph.x, &glyph.y, &glyph.width, &glyph.height, &glyph.shift, &glyph.offset};
        // Six 16-bit values follow the character, at bytes 2 to 12. The kerning count is at 14 and
        // its 4-byte pairs start at 16, the second one at 20.
        for (size_t i = 0; i < 6; ++i) *fields[i] = int16_t(reader.U16(glyphAt + 2 + 2 * i));
        const uint16_t kerning = reader.U16(glyphAt + 14);
        if (!reader.Array(glyphAt + 16, kerning, 4)) return false;
        for (uint16_t k = 0; k < kerning; ++k)
            glyph.kerning.emplace_back(reader.U16(glyphAt + 16 + 4 * size_t(k)),
                                       int16_t(reader.U16(glyphAt + 18 + 4 * size_t(k))));
        // The lookup is a binary search: records out of order would hide glyphs.
        if (!glyphs.empty() && glyph.character <= previous) {
            // Equal characters are refused as well as descending ones; the first glyph has no
            // predecessor and may be any character.
            reader.Fail("font glyphs are not in ascending character order");
            return false;
        }
        previous = glyph.character;
        line_height = std::max<int32_t>(line_height, glyph.height);
        glyphs.push_back(std::move(glyph));
    }
    face = reader.Text(offset + 4);
    return reader.Ok();
}

// Glyphs of equal character keep their order. cells_ runs parallel to glyphs and is not moved
// along, so sorting has to come before cells are assigned.
void CFontPV::sort_glyphs() {
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
}

FontGlyph* CFontPV::find_glyph(uint16_t character) {
    int lo = 0, hi = int(glyphs.size()) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        FontGlyph& g = glyphs[size_t(mid)];
        if (g.character == character) {
            if (cache_ != nullptr && size_t(mid) < cells_.size()) {
                // A position of (-1, -1) marks a glyph that has no cell yet, so cells are assigned
                // on first use. The result may be null, and then there is no frame to mark.
                if (g.x == -1 && g.y == -1) cells_[size_t(mid)] = cache_->assign(&g, g_font.glyph_frame);
                if (cells_[size_t(mid)] != nullptr) cells_[size_t(mid)]->frame = g_font.glyph_frame;
            }
            return &g;
        }
        if (g.character < character)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // An unknown character falls back to the missing glyph. The test ends the recursion when that
    // one is absent too, so it goes one level deep at most.
    return character == kMissingGlyph ? nullptr : find_glyph(kMissingGlyph);
}

int CFontPV::get_shift(uint16_t character) {
    const FontGlyph* g = find_glyph(character);
    return g != nullptr ? g->shift : 0;
}

// Adds unscaled advances only; kerning is not applied. For a cached font measuring also assigns
// cells, as drawing does.
int CFontPV::text_width(const uint16_t* text) {
    int width = 0;
    if (text != nullptr)
        for (; *text != 0; ++text) width += get_shift(*text);
    return width;
}

// With a page the handle is the address of this font's own member, so it must not outlive the
// font. Otherwise it is the texture index, -1 when there is none.
intptr_t CFontPV::get_texture_handle() {
    return has_page ? reinterpret_cast<intptr_t>(&page) : intptr_t(texture);
}

// The table holds four bytes for each character: x, y, width and height. last_char is included, so
// 32 to 127 takes 384 bytes. The width doubles as the advance, and counting upwards gives the
// order find_glyph needs.
void CFontPV::create_debug_font(const uint8_t* table, int first_char, int last_char, int texture_index) {
    clear();
    face = "debug";
    size = 10;
    charset = 0;
    antialias = 3;
    first = first_char;
    last = last_char;
    pad = 0.5f;
    for (int c = first_char; c <= last_char; ++c) {
        const uint8_t* row = table + 4 * (c - first_char);
        FontGlyph g;
        g.character = uint16_t(c);
        g.x = row[0];
        g.y = row[1];
        g.width = row[2];
        g.height = row[3];
        g.shift = row[2];
        line_height = std::max<int32_t>(line_height, g.height);
        glyphs.push_back(std::move(g));
    }
    page = {0, 0, 256, 128, 0, 0, 256, 128, 256, 128, int16_t(texture_index)};
    has_page = true;
    bitmap_width = 256;
    bitmap_height = 128;
}

void CFontPV::create_texture() {
    free_texture();
    // No font of this design holds a coverage bitmap, so only the glyph cache gives a texture.
    if (cache_ != nullptr) texture = cache_->texture_index();
}

// The cache's texture is not this font's to free: its index is only forgotten, while another one
// is released.
void CFontPV::free_texture() {
    if (texture >= 0 && (cache_ == nullptr || texture != cache_->texture_index())) GR_Texture_Free(texture);
    texture = -1;
}

// On false the outputs are left untouched. Glyph positions are relative to the page, so ox and oy
// add where the page starts in its texture.
bool CFontPV::image_source(TextureRecord** record, float* ox, float* oy) {
    const int id = has_page ? page.texture : texture;
    TextureRecord* r = GR_Texture_GetRecord(id);
    if (r == nullptr || r->texture == nullptr) return false;
    *record = r;
    *ox = has_page ? float(page.source_x) : 0.0f;
    *oy = has_page ? float(page.source_y) : 0.0f;
    return true;
}

void CFontPV::draw_quads(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                         uint32_t argb) {
    TextureRecord* r = nullptr;
    float ox = 0, oy = 0;
    if (!image_source(&r, &ox, &oy)) return;
    const float p = has_page ? pad : 0.0f;
    uint32_t colours[4];
    const bool corner_ids = shader_corner_ids_enabled();
    for (uint32_t k = 0; k < 4; ++k)
        colours[k] = corner_ids ? (argb & ~0x00010001u) | ((k & 2) != 0 ? 0x10000u : 0u) | (k & 1) : argb;
    const bool rotated = std::fabs(angle) >= 0.001f;
    const float a = angle * 0.017453292f;
    const float cs = rotated ? std::cos(a) : 1.0f, sn = rotated ? std::sin(a) : 0.0f;
    const float z = transforms_depth();
    for (; *text != 0; ++text) {
        const FontGlyph* g = find_glyph(*text);
        if (g == nullptr) continue;
        auto* v = static_cast<VertexTextured*>(batch_alloc_vertices(4, r->texture, kVertexKindTextured, 6));
        if (v == nullptr) return;
        float px[4], py[4];  // TL, TR, BR, BL
        if (!rotated) {
            const float x0 = x + g->offset * xs - pad, x1 = x + g->offset * xs + g->width * xs + pad;
            const float y0 = y - pad, y1 = y + g->height * ys + pad;
            px[0] = x0, py[0] = y0, px[1] = x1, py[1] = y0, px[2] = x1, py[2] = y1, px[3] = x0, py[3] = y1;
        } else {
            // y grows downwards, so the baseline runs along (cs, -sn) and a positive angle turns
            // the text counterclockwise. At 90 degrees a glyph 10 wide runs 10 units up, and its
            // height extends to the right.
            const float tlx = x + g->offset * xs * cs, tly = y - g->offset * xs * sn;
            const float rx = tlx + g->width * xs * cs, ry = tly - g->width * xs * sn;
            const float dx = g->height * ys * sn, dy = g->height * ys * cs;
            px[0] = tlx - pad, py[0] = tly - pad, px[1] = rx - pad, py[1] = ry - pad;
            px[2] = rx + dx + pad, py[2] = ry + dy + pad, px[3] = tlx + dx + pad, py[3] = tly + dy + pad;
        }
        const float u0 = (ox + g->x - p) * r->texel_w, u1 = (ox + g->x + g->width + p) * r->texel_w;
        const float v0 = (oy + g->y - p) * r->texel_h, v1 = (oy + g->y + g->height + p) * r->texel_h;
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
        for (int i = 0; i < 6; ++i) {
            const int c = kOrder[i];
            v[i] = {px[c], py[c], z, colours[c], us[c], vs[c]};
        }
        x += g->shift * xs * cs;
        y -= g->shift * xs * sn;
    }
}

void CFontPV::draw_text(float x, float y, const uint16_t* text, uint32_t colour, float alpha) {
    if (text == nullptr) return;
    if (glyph_sprite >= 0) {
        draw_sprite_glyphs(x, y, text, x_scale, y_scale, 0.0f, nullptr, colour, alpha);
        return;
    }
    draw_quads(x, y, text, x_scale, y_scale, 0.0f, colour_to_argb_alpha_byte(colour, alpha_byte(alpha)));
}

// The scales given replace the font's own x_scale and y_scale; they are not multiplied together.
void CFontPV::draw_text_transformed(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                    uint32_t colour, float alpha) {
    if (text == nullptr) return;
    if (glyph_sprite >= 0) {
        draw_sprite_glyphs(x, y, text, xs, ys, angle, nullptr, colour, alpha);
        return;
    }
    draw_quads(x, y, text, xs, ys, angle, colour_to_argb_alpha_byte(colour, alpha_byte(alpha)));
}

void CFontPV::draw_glyphs_colour(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                 uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    const float w = float(text_width(text));
    // No advance to spread the colours over: nothing is drawn.
    if (w == 0.0f) return;
    const bool rotated = angle != 0.0f;
    const float a = angle * 0.017453292f;
    const float cs = rotated ? std::cos(a) : 1.0f, sn = rotated ? std::sin(a) : 0.0f;
    int t = 0;
    for (; *text != 0; ++text) {
        const FontGlyph* g = find_glyph(*text);
        if (g == nullptr) continue;
        // t counts unscaled advances, as w does, so the fractions run from 0 to 1 whatever the
        // scale. With advances of 10 and 30, the first glyph covers 0 to 0.25 and the second 0.25
        // to 1. c1 and c2 blend along the top, c4 and c3 along the bottom.
        const uint32_t corners[4] = {
            merge_colour_direct(c1, c2, t / w), merge_colour_direct(c1, c2, (t + g->shift) / w),
            merge_colour_direct(c4, c3, (t + g->shift) / w), merge_colour_direct(c4, c3, t / w)};
        const float gx = x + g->offset * xs * cs, gy = y - g->offset * xs * sn;
        if (glyph_sprite >= 0) {
            // The corner colours change with each character, so it is sent as a text of its own,
            // at the pen position and with the angle in degrees. The calls below take the offset
            // position and radians.
            const uint16_t one[2] = {*text, 0};
            draw_sprite_glyphs(x, y, one, xs, ys, angle, corners, 0, alpha);
        } else if (has_page) {
            GR_TexturePage_DrawGeneral(&page, g->x, g->y, g->width, g->height, gx, gy, xs, ys, a, corners[0],
                                       corners[1], corners[2], corners[3], alpha);
        } else if (texture >= 0) {
            GR_Texture_DrawGeneral(texture, g->x, g->y, g->width, g->height, gx, gy, xs, ys, a, corners[0],
                                   corners[1], corners[2], corners[3], alpha);
        } else {
            return;
        }
        t += g->shift;
        x += g->shift * xs * cs;
        y -= g->shift * xs * sn;
    }
}

void CFontPV::draw_text_colour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                               uint32_t c4, float alpha) {
    if (text != nullptr) draw_glyphs_colour(x, y, text, x_scale, y_scale, 0.0f, c1, c2, c3, c4, alpha);
}

void CFontPV::draw_text_transformed_colour(float x, float y, const uint16_t* text, float xs, float ys,
                                           float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                           float alpha) {
    if (text != nullptr) draw_glyphs_colour(x, y, text, xs, ys, angle, c1, c2, c3, c4, alpha);
}
