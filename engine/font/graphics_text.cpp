/*
 * Breaks UTF-8 text into lines, then measures or draws them with the current font and alignment,
 * which live in g_font.text. The measuring and drawing functions share one path: text_call_font
 * picks the font, text_break_lines decodes the text into a 16-bit buffer and cuts it there, and
 * the lines are then handled one by one. The two draw templates place the lines and leave the font
 * call to a lambda, so the plain and coloured forms share their layout.
 */
#include "engine/font/graphics_text.h"

#include "engine/graphics/display_device.h"
#include "engine/graphics/embedded_images.h"
#include "engine/graphics/texture_table.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/utf8_text.h"
#include "engine/font/font_state.h"
#include "engine/font/font_table.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/hash_newlines.h"

namespace {

constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kSpace = 32;

// The glyph boxes {x, y, width, height} of the default font's characters 32..136: the cells of
// the debug font picture.
std::vector<uint8_t> debug_glyph_table() {
    std::vector<uint8_t> table;
    for (int c = 32; c <= 136; ++c)
        table.insert(table.end(), {uint8_t((c % 32) * kDebugFontCellW), uint8_t((c / 32) * kDebugFontCellH),
                                   uint8_t(kDebugFontGlyphW), uint8_t(kDebugFontGlyphH)});
    return table;
}

int WidthLimit(int limit) {
    return limit < 0 ? kTextNoWidthLimit : limit;
}

// e may equal the text length, as the buffer has one extra element for the final 0. Starts are
// kept as offsets into that buffer.
void end_line(TStringList* lines, size_t s, size_t e) {
    lines->buffer[e] = 0;
    lines->starts.push_back(s);
}

// Breaks at CR, LF or a pair of the two in either order. "a\r\nb" gives "a" and "b", while "\n\n"
// gives two empty lines. A break at the very end adds no empty line after it.
void break_unlimited(TStringList* lines, size_t n) {
    std::vector<uint16_t>& b = lines->buffer;
    size_t i = 0, s = 0;
    uint16_t previous = n > 0 ? b[0] : 0;
    while (s < n) {
        while (i < n && b[i] != kCarriageReturn && b[i] != kLineFeed) ++i;
        if (i == s && i < n &&
            ((previous == kLineFeed && b[i] == kCarriageReturn) ||
             (previous == kCarriageReturn && b[i] == kLineFeed))) {
            // The second half of a CR LF or LF CR pair; the pair is used up.
            previous = 0;
            s = ++i;
            continue;
        }
        previous = i < n ? b[i] : 0;
        end_line(lines, s, i);
        s = ++i;
    }
}

// Fills each line up to w pixels, then goes back to a space. With characters 8 wide and w = 60,
// "hello world" overflows at the eighth character, so i steps back to 7 and the last space before
// it, at 5, ends the line "hello". Leading spaces stay in the line but do not count toward w.
void break_width(TStringList* lines, size_t n, int w, CFontPV* font) {
    std::vector<uint16_t>& b = lines->buffer;
    size_t i = 0, s = 0;
    while (s < n) {
        while (i < n && b[i] == kSpace) ++i;
        int sum = 0;
        while (i < n && sum < w && b[i] != kCarriageReturn) sum += font->get_shift(b[i++]);
        // The last character added went over the limit and belongs to the next line; a sum of
        // exactly w still fits.
        if (sum > w) --i;
        if (i < n && b[i] == kCarriageReturn) {
            end_line(lines, s, i);
            s = ++i;
            continue;
        }
        // Not even one character fits, as with a limit of 5 and a character 8 wide. Breaking ends
        // here, as s could not advance, and the rest of the text gets no line.
        if (i == s) return;
        size_t brk = s;
        bool found = false;
        if (i == n || b[i] == kSpace) {
            brk = i;
            found = true;
        } else {
            for (size_t p = i; p-- > s;)
                if (b[p] == kSpace) {
                    brk = p;
                    found = true;
                    break;
                }
        }
        if (found && brk > s) {
            while (brk > s && b[brk - 1] == kSpace) --brk;
            // The stretch held only spaces: it makes no line, and the scan starts again one
            // character on.
            if (brk == s) {
                s = i = brk + 1;
                continue;
            }
            end_line(lines, s, brk);
            s = i = brk + 1;
            continue;
        }
        // The only space found is the one at the start, so it is dropped and the word behind it is
        // tried again without it.
        if (b[s] == kSpace) {
            i = ++s;
            continue;
        }
        // A word wider than the limit is not split: the line runs to the next space or the end of
        // the text and is wider than w.
        size_t e = s;
        while (e < n && b[e] != kSpace) ++e;
        end_line(lines, s, e);
        s = i = e + 1;
    }
}

// Line offset for the horizontal alignment: integer halves toward zero.
int align_offset(int width) {
    return g_font.text.halign == 1 ? -(width / 2) : g_font.text.halign == 2 ? -width : 0;
}
}  // namespace

void text_set_font(int font) {
    if (Font_IsValid(font)) {
        g_font.text.font = font;
        return;
    }
    // An invalid font selects the default one, which is stored as -1.
    text_ensure_default_font();
    g_font.text.font = -1;
}

int text_get_font() {
    return g_font.text.font;
}

void text_set_halign(int value) {
    g_font.text.halign = value >= 0 && value <= 2 ? value : 0;
}

int text_get_halign() {
    return g_font.text.halign;
}

void text_set_valign(int value) {
    g_font.text.valign = value >= 0 && value <= 2 ? value : 0;
}

int text_get_valign() {
    return g_font.text.valign;
}

void text_reset_state() {
    g_font.text.font = -1;
    g_font.text.halign = g_font.text.valign = 0;
    draw_colour_reset();
}

void text_shutdown() {
    // The texture index is read from the font, so this has to come before the reset that destroys
    // it.
    if (g_font.text.default_font != nullptr) GR_Texture_Unregister(g_font.text.default_font->page.texture);
    g_font.text.default_font.reset();
    text_reset_state();
}

void text_ensure_default_font() {
    if (g_font.text.default_font != nullptr) return;
    g_font.text.default_font = std::make_unique<CFontPV>();
    // Without a device the glyphs measure but draw nothing.
    DeviceTexture* picture =
        display_device_exists() ? embedded_image_texture(kEmbeddedImageDebugFont) : nullptr;
    const int texture =
        picture != nullptr ? GR_Texture_Register(picture, kDebugFontTextureW, kDebugFontTextureH) : -1;
    // The glyph table is a temporary that ends with this statement, so create_debug_font must not
    // keep the pointer.
    g_font.text.default_font->create_debug_font(debug_glyph_table().data(), 32, 136, texture);
}

CFontPV* text_default_font() {
    return g_font.text.default_font.get();
}

// The index is checked on each call, not just when set, as the font may have become invalid since.
CFontPV* text_call_font() {
    if (Font_IsValid(g_font.text.font)) return Font_Get(g_font.text.font);
    text_ensure_default_font();
    return g_font.text.default_font.get();
}

void text_break_lines(char* text, int width_limit, TStringList* lines) {
    // A null text leaves the list as it was; the callers here pass a new one and so get no lines.
    if (text == nullptr) return;
    lines->clear();
    // n is the number of characters to decode, not of bytes, and it sizes the buffer.
    const int n = convert_hash_newlines(text);
    lines->buffer.resize(size_t(n) + 1);
    const char* p = text;
    for (int k = 0; k < n; ++k) lines->buffer[size_t(k)] = utf8_next(&p);
    lines->buffer[size_t(n)] = 0;
    const int w = WidthLimit(width_limit);
    if (w == kTextNoWidthLimit)
        break_unlimited(lines, size_t(n));
    else
        break_width(lines, size_t(n), w, text_call_font());
}

// The separation has no effect on the width. The result can exceed width_limit when a single word
// does.
int text_measure_width(char* text, int, int width_limit) {
    CFontPV* font = text_call_font();
    TStringList lines;
    text_break_lines(text, width_limit, &lines);
    int widest = 0;
    for (int k = 0; k < lines.count(); ++k) widest = std::max(widest, font->text_width(lines.line(k)));
    return widest;
}

int text_measure_height(char* text, int separation, int width_limit) {
    CFontPV* font = text_call_font();
    TStringList lines;
    text_break_lines(text, width_limit, &lines);
    if (lines.count() == 0) return 0;
    if (separation < 0) separation = font->get_line_height();
    // The separation counts only between lines: three lines of height 16 with separation 20
    // measure 16 + 20 * 2 = 56.
    return font->get_line_height() + separation * (lines.count() - 1);
}

namespace {
template <class Draw>
void draw_lines(float x, float y, char* text, int separation, int width_limit, Draw draw) {
    CFontPV* font = text_call_font();
    TStringList lines;
    text_break_lines(text, width_limit, &lines);
    if (separation < 0) separation = font->get_line_height();
    const int count = lines.count();
    if (g_font.text.valign == 1)
        y -= float((separation * count) / 2);
    else if (g_font.text.valign == 2)
        y -= float(separation * count);
    for (int k = 0; k < count; ++k) {
        const uint16_t* line = lines.line(k);
        // An empty line draws nothing but still moves y down below.
        if (line[0] != 0) draw(font, x + float(align_offset(font->text_width(line))), y, line);
        y += float(separation);
    }
}

template <class Draw>
void draw_lines_transformed(float x, float y, char* text, int separation, int width_limit, float xscale,
                            float yscale, float angle, Draw draw) {
    CFontPV* font = text_call_font();
    TStringList lines;
    text_break_lines(text, width_limit, &lines);
    if (separation < 0) separation = font->get_line_height();
    const float a = angle * 3.1415927f / 180.0f;
    const float sn = std::sin(a), cs = std::cos(a);
    // The step from one line to the next, turned with the text. At 90 degrees with yscale 1 and
    // separation 20 it is about (20, 0): lines follow each other to the right while the text runs
    // upward.
    const float sx = sn * yscale * float(separation), sy = cs * yscale * float(separation);
    const float count = float(lines.count());
    if (g_font.text.valign == 1) {
        x -= count * sx * 0.5f;
        y -= count * sy * 0.5f;
    } else if (g_font.text.valign == 2) {
        x -= count * sx;
        y -= count * sy;
    }
    for (int k = 0; k < lines.count(); ++k) {
        const uint16_t* line = lines.line(k);
        if (line[0] != 0) {
            const float width = float(font->text_width(line));
            const float d = g_font.text.halign == 1   ? -(width * xscale * 0.5f)
                            : g_font.text.halign == 2 ? -(width * xscale)
                                                      : 0.0f;
            draw(font, x + d * cs, y - d * sn, line);
        }
        x += sx;
        y += sy;
    }
}
}  // namespace

void text_draw(float x, float y, char* text, int separation, int width_limit) {
    draw_lines(x, y, text, separation, width_limit,
               [](CFontPV* font, float lx, float ly, const uint16_t* line) {
                   font->draw_text(lx, ly, line, draw_get_colour_direct(), draw_get_alpha_direct());
               });
}

void text_draw_colour(float x, float y, char* text, int separation, int width_limit, uint32_t c1, uint32_t c2,
                      uint32_t c3, uint32_t c4, float alpha) {
    draw_lines(x, y, text, separation, width_limit,
               [&](CFontPV* font, float lx, float ly, const uint16_t* line) {
                   font->draw_text_colour(lx, ly, line, c1, c2, c3, c4, alpha);
               });
}

void text_draw_transformed(float x, float y, char* text, int separation, int width_limit, float xscale,
                           float yscale, float angle) {
    draw_lines_transformed(x, y, text, separation, width_limit, xscale, yscale, angle,
                           [&](CFontPV* font, float lx, float ly, const uint16_t* line) {
                               font->draw_text_transformed(lx, ly, line, xscale, yscale, angle,
                                                           draw_get_colour_direct(), draw_get_alpha_direct());
                           });
}

void text_draw_transformed_colour(float x, float y, char* text, int separation, int width_limit, float xscale,
                                  float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, float alpha) {
    draw_lines_transformed(x, y, text, separation, width_limit, xscale, yscale, angle,
                           [&](CFontPV* font, float lx, float ly, const uint16_t* line) {
                               font->draw_text_transformed_colour(lx, ly, line, xscale, yscale, angle, c1, c2,
                                                                  c3, c4, alpha);
                           });
}
