#pragma once
// A 5 x 8 pixel font for printable ASCII (32-126): the contact sheet's labels and the game's
// sprite fonts are drawn from it.

#include <string>

#include "tools/art/canvas.h"

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 8;  // row 7 holds descenders

// Column bits of a character, bit 0 the top row; blank for characters outside 32-126.
const uint8_t* GlyphColumns(char character);
bool GlyphPixel(char character, int column, int row);

// Draws text with its top-left corner at (x, y), each font pixel `scale` pixels wide.
void DrawText(Canvas& canvas, int x, int y, const std::string& text, Rgba colour, int scale = 1);
