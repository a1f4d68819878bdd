#pragma once
// The LED banner cells: a glyph of sixteen segments on a 19 x 48 cell, and the unlit back panel
// (23 x 50) centred on the same point.

#include <cstdint>

#include "tools/art/canvas.h"

enum LedSegment : int {
    kLedCornerTopLeft,
    kLedCornerTopRight,
    kLedCornerBottomLeft,
    kLedCornerBottomRight,
    kLedTopLeft,
    kLedTopRight,
    kLedMiddleLeft,
    kLedMiddleRight,
    kLedBottomLeft,
    kLedBottomRight,
    kLedLeftUpper,
    kLedLeftLower,
    kLedRightUpper,
    kLedRightLower,
    kLedCentreUpper,
    kLedCentreLower,
    kLedSegmentCount
};

constexpr int kLedCellWidth = 19, kLedCellHeight = 48;

struct LedBox {
    int x0, y0, x1, y1;  // inclusive
};
LedBox LedSegmentBox(int segment);

// Segment bits of a digit or capital letter; 0 for a character without a glyph.
uint16_t LedGlyph(char character);

// A glyph cell: lit segments in `lit`, unlit ones opaque black, the gaps transparent.
void DrawLedGlyph(Canvas& canvas, char character, Rgba lit);
// The back panel: the segment shapes black over dark grey, fully opaque.
void DrawLedBack(Canvas& canvas);
