/*
 * Draws text by testing each cell of a character's grid and painting the set ones as scale-sized
 * squares; unset cells leave the canvas untouched.
 */
#include "tools/art/pixel_font.h"

#include "engine/base/pixel_glyphs.h"

const uint8_t* GlyphColumns(char character) {
    // Without the cast, bytes above 127 would be negative where char is signed.
    return PixelGlyph(uint8_t(character));
}

bool GlyphPixel(char character, int column, int row) {
    if (column < 0 || column >= kGlyphColumns || row < 0 || row >= kGlyphRows) return false;
    return (GlyphColumns(character)[column] >> row) & 1;
}

void DrawText(Canvas& canvas, int x, int y, const std::string& text, Rgba colour, int scale) {
    // Characters advance six columns, one of them a gap: at scale 2 the second starts at x + 12.
    for (size_t i = 0; i < text.size(); ++i)
        for (int column = 0; column < kGlyphColumns; ++column)
            for (int row = 0; row < kGlyphRows; ++row)
                if (GlyphPixel(text[i], column, row))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            canvas.Set(x + (int(i) * (kGlyphColumns + 1) + column) * scale + dx,
                                       y + row * scale + dy, colour);
}
