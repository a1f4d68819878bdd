#pragma once
// A packed game holding one test font, loaded through the game data loader. The packer's types
// stay in font_packing_test.cpp (its glyph record shares the engine's name).

#include <cstdint>
#include <vector>

enum class TestFontVariant { kPlain, kWithBoxGlyph, kOutOfOrder, kNoAdvance };

// Glyph boxes of the plain variant on a 64 x 16 opaque white page, x side by side from 0:
// ' ' w0 h10 s4, '#' w5 h10 s5, 'A' w6 h12 s7 (kerning B -1, C 2), 'B' w5 h12 s6, 'C' w5 h12 s6,
// 'H' w6 h12 s6, 'd' w5 h12 s5, 'e' w5 h10 s5, 'l' w2 h12 s3 offset 1, 'o' w5 h10 s5,
// 'r' w3 h10 s4, 'w' w6 h10 s7. "Hello" measures 22. The no-advance variant: every shift 0.
// Packs and loads; false when the loader refuses the file.
bool LoadPackedTestFont(TestFontVariant variant, std::vector<uint8_t>* bytes);
