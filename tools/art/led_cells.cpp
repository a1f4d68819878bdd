/*
 * Turns a character into a sixteen-bit segment mask and paints those segments as small boxes on a
 * canvas. The segment number ties it together: it is the bit position in a glyph's mask and the
 * index of the box in the geometry table. The glyph and the back panel take their boxes from that
 * one table, so their shapes line up once the panel's centring offset is added. No state is kept
 * between calls.
 */
#include "tools/art/led_cells.h"

namespace {

// Builds a mask at compile time by setting one bit per segment number: kLedTopLeft is 4 and
// kLedTopRight is 5, so kTop is 0x30. Numbers 0 to 15 fill the type exactly; a higher bit would be
// lost in the cast.
constexpr uint16_t Bits(std::initializer_list<int> segments) {
    uint16_t bits = 0;
    for (int s : segments) bits = uint16_t(bits | 1u << s);
    return bits;
}

// Corners are lit where the glyph's outline turns square and left dark where it is round.
constexpr uint16_t kCorners =
    Bits({kLedCornerTopLeft, kLedCornerTopRight, kLedCornerBottomLeft, kLedCornerBottomRight});
constexpr uint16_t kTop = Bits({kLedTopLeft, kLedTopRight});
constexpr uint16_t kMiddle = Bits({kLedMiddleLeft, kLedMiddleRight});
constexpr uint16_t kBottom = Bits({kLedBottomLeft, kLedBottomRight});
constexpr uint16_t kLeft = Bits({kLedLeftUpper, kLedLeftLower});
constexpr uint16_t kRight = Bits({kLedRightUpper, kLedRightLower});
constexpr uint16_t kCentre = Bits({kLedCentreUpper, kLedCentreLower});

struct Glyph {
    char character;
    uint16_t bits;
};

// Corners alone tell some glyphs apart: '0' is 0x3F3F and 'O', with its four corners dark, is
// 0x3F30.
constexpr Glyph kGlyphs[] = {
    {'0', kCorners | kTop | kBottom | kLeft | kRight},
    {'1', Bits({kLedCornerTopRight, kLedCornerBottomRight}) | kRight},
    {'2', kCorners | kTop | kMiddle | kBottom | Bits({kLedRightUpper, kLedLeftLower})},
    {'3', kCorners | kTop | kMiddle | kBottom | kRight},
    {'4',
     Bits({kLedCornerTopLeft, kLedCornerTopRight, kLedCornerBottomRight, kLedLeftUpper}) | kMiddle | kRight},
    {'5', kCorners | kTop | kMiddle | kBottom | Bits({kLedLeftUpper, kLedRightLower})},
    {'6', kCorners | kTop | kMiddle | kBottom | kLeft | Bits({kLedRightLower})},
    {'7', Bits({kLedCornerTopLeft, kLedCornerTopRight, kLedCornerBottomRight}) | kTop | kRight},
    {'8', kCorners | kTop | kMiddle | kBottom | kLeft | kRight},
    {'9', kCorners | kTop | kMiddle | kBottom | kRight | Bits({kLedLeftUpper})},
    {'A', Bits({kLedCornerBottomLeft, kLedCornerBottomRight}) | kTop | kMiddle | kLeft | kRight},
    {'C', kCorners | kTop | kBottom | kLeft},
    {'E', kCorners | kTop | kMiddle | kBottom | kLeft},
    {'G', kCorners | kTop | kBottom | kLeft | Bits({kLedMiddleRight, kLedRightLower})},
    {'L', Bits({kLedCornerTopLeft, kLedCornerBottomLeft, kLedCornerBottomRight}) | kLeft | kBottom},
    {'M', kCorners | kTop | kLeft | kRight | Bits({kLedCentreUpper})},
    {'O', kTop | kBottom | kLeft | kRight},
    {'R', Bits({kLedCornerTopLeft, kLedCornerBottomLeft, kLedCornerBottomRight}) | kTop | kMiddle | kLeft |
              kRight},
    {'S', Bits({kLedCornerTopRight, kLedCornerBottomLeft}) | kTop | kMiddle | kBottom |
              Bits({kLedLeftUpper, kLedRightLower})},
    {'T', Bits({kLedCornerTopLeft, kLedCornerTopRight}) | kTop | kCentre},
    {'V', Bits({kLedCornerTopLeft, kLedCornerTopRight}) | kLeft | kRight | kBottom},
};

constexpr Rgba kUnlit{0, 0, 0, 255};
constexpr Rgba kPanel{38, 41, 47, 255};

// Both ends of the box are inclusive, hence <= in the loops: 0 to 2 paints three pixels.
void FillBox(Canvas& canvas, const LedBox& box, int dx, int dy, Rgba colour) {
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) canvas.Set(x + dx, y + dy, colour);
}

}  // namespace

// The table follows the order of LedSegment, so reordering either one alone would move segments.
// The index is not range-checked and must be from 0 to 15.
LedBox LedSegmentBox(int segment) {
    // Rows: corner 0-2, gap, upper verticals 4-20, gap, middle bar 22-25, gap, lower verticals
    // 27-43, gap, corner 45-47. Columns: left 0-2, gap, bar halves 4-8 and 10-14 split at the
    // centre column 9 (where the centre vertical 8-10 runs), gap, right 16-18.
    static constexpr LedBox kBoxes[kLedSegmentCount] = {
        {0, 0, 2, 2},    {16, 0, 18, 2},   {0, 45, 2, 47}, {16, 45, 18, 47}, {4, 0, 8, 2},  {10, 0, 14, 2},
        {4, 22, 8, 25},  {10, 22, 14, 25}, {4, 45, 8, 47}, {10, 45, 14, 47}, {0, 4, 2, 20}, {0, 27, 2, 43},
        {16, 4, 18, 20}, {16, 27, 18, 43}, {8, 4, 10, 20}, {8, 27, 10, 43},
    };
    return kBoxes[segment];
}

// A linear search with an exact match, so lowercase letters get 0 too.
uint16_t LedGlyph(char character) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == character) return glyph.bits;
    return 0;
}

// Paints just the segment boxes, so the gaps keep what the canvas already held. A character
// without a glyph comes out with every segment unlit.
void DrawLedGlyph(Canvas& canvas, char character, Rgba lit) {
    const uint16_t bits = LedGlyph(character);
    for (int s = 0; s < kLedSegmentCount; ++s)
        FillBox(canvas, LedSegmentBox(s), 0, 0, (bits >> s & 1) ? lit : kUnlit);
}

void DrawLedBack(Canvas& canvas) {
    canvas.Clear(kPanel);
    // Half the spare space goes on each side: a 23 x 50 canvas gives dx 2 and dy 1.
    const int dx = (canvas.Width() - kLedCellWidth) / 2, dy = (canvas.Height() - kLedCellHeight) / 2;
    for (int s = 0; s < kLedSegmentCount; ++s) FillBox(canvas, LedSegmentBox(s), dx, dy, kUnlit);
}
