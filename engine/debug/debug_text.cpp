/*
 * Turns strings into textured quads, six vertices a character, on the shared vertex batch, and
 * measures text with the same glyph table. The printf forms format into a 2048-byte stack buffer,
 * so longer text is cut, and then go through DebugText_Draw. Text colours are engine colours
 * converted on the way, while the rectangle's colour goes to its vertices unchanged.
 */
#include "engine/debug/debug_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/graphics/embedded_images.h"
#include "engine/graphics/vertex_batch.h"

namespace {

constexpr int kTriangleList = 4;
constexpr int kTriangleStrip = 5;

struct GlyphTable {
    DebugGlyph glyphs[256] = {};
    // Lays the 256 codes out in rows of 32 cells. Code 65 ('A') is in column 1 of row 2, so u is
    // one cell width and v two cell heights.
    constexpr GlyphTable() {
        for (int c = 0; c < 256; ++c)
            glyphs[c] = {uint8_t((c % 32) * kDebugFontCellW), uint8_t((c / 32) * kDebugFontCellH),
                         uint8_t(kDebugFontGlyphW), uint8_t(kDebugFontGlyphH)};
    }
};
constexpr GlyphTable kGlyphTable;

int Length(const char* text, int n) {
    const int length = int(std::strlen(text));
    return n < 0 || n > length ? length : n;
}

}  // namespace

const DebugGlyph* debug_font_glyphs() {
    return kGlyphTable.glyphs;
}

int debug_font_line_height() {
    return kGlyphTable.glyphs['@'].height + 2;
}

int DebugText_Draw(float x, float y, float sx, float sy, uint32_t colour, const char* text, int n) {
    if (text == nullptr) return 0;
    int count = Length(text, n);
    // Without this cap a long string would ask for more vertices than one reservation can give;
    // the rest of the text is not drawn.
    if (count > batch_max_vertices() / 6) count = batch_max_vertices() / 6;  // one reservation's worth
    if (count == 0) return 0;
    DeviceTexture* font = embedded_image_texture(kEmbeddedImageDebugFont);
    auto* v = static_cast<VertexTextured*>(
        batch_alloc_vertices(kTriangleList, font, kVertexKindTextured, count * 6));
    if (v == nullptr) return 0;
    const uint32_t argb = debug_vertex_colour(colour);
    float pen_x = float(int(x));
    const float pen_y = float(int(y));
    int unused = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (c == '\t') {
            // Moves to the next multiple of 64 pixels: from 70, 133 / 64 is cut to 2 and the pen
            // goes to 128. A pen already on a multiple stays there.
            pen_x = float(int((pen_x + 63.0f) / 64.0f) * 64);
            ++unused;
            continue;
        }
        const DebugGlyph& g = kGlyphTable.glyphs[c];
        const float advance = float(g.width) * sx;
        if (c == ' ' || c >= 137) {
            pen_x += advance;
            ++unused;
            continue;
        }
        const float x1 = pen_x + advance, y1 = pen_y + float(g.height) * sy;
        const float u0 = float(g.u) / 256.0f, u1 = float(g.u + g.width) / 256.0f;
        const float v0 = float(g.v) / 128.0f, v1 = float(g.v + g.height) / 128.0f;
        *v++ = {pen_x, pen_y, 0.7f, argb, u0, v0};
        *v++ = {x1, pen_y, 0.7f, argb, u1, v0};
        *v++ = {x1, y1, 0.7f, argb, u1, v1};
        *v++ = {x1, y1, 0.7f, argb, u1, v1};
        *v++ = {pen_x, y1, 0.7f, argb, u0, v1};
        *v++ = {pen_x, pen_y, 0.7f, argb, u0, v0};
        pen_x = x1;
    }
    // Six vertices were reserved for every character, but tabs, spaces and codes from 137 up write
    // none. Their share goes back, or the batch would draw vertices never filled in.
    if (unused > 0) batch_unreserve_vertices(unused * 6);
    return int(pen_x - x);
}

namespace {
int format_and_draw(float x, float y, uint32_t colour, const char* format, va_list args) {
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    return DebugText_Draw(x, y, 1.0f, 1.0f, colour, text, -1);
}
}  // namespace

int DebugText_Printf(float x, float y, uint32_t colour, const char* format, ...) {
    if (format == nullptr) return 0;
    va_list args;
    va_start(args, format);
    const int width = format_and_draw(x, y, colour, format, args);
    va_end(args);
    return width;
}

int DebugText_PrintfOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
    if (format == nullptr) return 0;
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The four diagonal copies come first so that the text itself covers them. The 2 added to the
    // width is the outline's pixel on either side.
    DebugText_Draw(x - 1, y - 1, 1, 1, outline, text, -1);
    DebugText_Draw(x + 1, y - 1, 1, 1, outline, text, -1);
    DebugText_Draw(x - 1, y + 1, 1, 1, outline, text, -1);
    DebugText_Draw(x + 1, y + 1, 1, 1, outline, text, -1);
    return DebugText_Draw(x, y, 1, 1, colour, text, -1) + 2;
}

void DebugText_PrintfCentred(float y, int width, uint32_t colour, const char* format, ...) {
    if (format == nullptr) return;
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // With a width of 640 and text 100 wide, x is 541 / 2, cut to 270.
    const int x = (width + 1 - DebugText_Width(text, -1)) / 2;
    DebugText_Draw(float(x), y, 1, 1, colour, text, -1);
}

int DebugText_Width(const char* text, int n) {
    if (text == nullptr) return 0;
    const int count = Length(text, n);
    int width = 0;
    for (int i = 0; i < count; ++i) width += kGlyphTable.glyphs[uint8_t(text[i])].width;
    return width;
}

void Draw_SolidRectangle(float x, float y, float w, float h, uint32_t colour) {
    auto* v =
        static_cast<VertexTextured*>(batch_alloc_vertices(kTriangleStrip, nullptr, kVertexKindTextured, 4));
    if (v == nullptr) return;
    v[0] = {x, y + h, 0.0f, colour, 0, 0};
    v[1] = {x, y, 0.0f, colour, 0, 0};
    v[2] = {x + w, y + h, 0.0f, colour, 0, 0};
    v[3] = {x + w, y, 0.0f, colour, 0, 0};
}
