/*
 * Sprites are placed in left-to-right rows on a sheet of fixed width, then drawn in a second pass,
 * once the rows have settled the height. The first pass turns each request into a cell with a
 * position and size and keeps a pointer to the request, so the list must not change in between.
 * Ordinary sprites appear as a strip of their first frames, cropped to the cell, while sprite
 * fonts appear as a sample line spaced by the ink found in their glyphs.
 */
#include "tools/art/contact_sheet.h"

#include <algorithm>

#include "tools/art/art.h"
#include "tools/art/pixel_font.h"

namespace {

constexpr int kSheetWidth = 1600;
constexpr int kGap = 6;
constexpr int kLabel = 10;
constexpr int kMaxStrip = 8;  // frames shown per sprite

bool IsFont(const ArtRequest& request) {
    return request.name.rfind("spr_fnt_", 0) == 0;
}

// A line of text set in a sprite font the way the game sets it: proportional, 1 pixel apart.
void DrawFontSample(Canvas& sheet, const ArtRequest& font, int x, int y) {
    // A font of 95 files starts at the space, one of any other size at '!', so 'A' (65) is frame
    // 33 or 32.
    const int first = font.files.size() == 95 ? 32 : 33;
    int pen = x;
    for (const char c : std::string("Skyward Barrage 0123456789 +-.,!?")) {
        const int frame = c - first;
        if (frame < 0 || frame >= int(font.files.size())) {
            pen += font.width / 2;
            continue;
        }
        const Canvas glyph = DrawArt(font, frame);
        // The rightmost inked column sets the advance: a glyph ending in column 4 moves the pen 6,
        // leaving one blank pixel, and one without ink moves it half a cell.
        int right = -1;
        for (int gy = 0; gy < glyph.Height(); ++gy)
            for (int gx = 0; gx < glyph.Width(); ++gx)
                if (glyph.Get(gx, gy).a != 0) right = std::max(right, gx);
        sheet.Draw(glyph, pen, y);
        pen += right < 0 ? font.width / 2 : right + 2;
    }
}

}  // namespace

Canvas DrawContactSheet(const std::vector<ArtRequest>& requests) {
    struct Placed {
        const ArtRequest* request;
        int x, y, frames, width, height;
    };
    // Lay the cells out in rows, the backgrounds shown at most 320 wide.
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const ArtRequest& request : requests) {
        const int frames = std::min<int>(int(request.files.size()), kMaxStrip);
        const int stripWidth = IsFont(request)
                                   ? 34 * request.width
                                   : std::min(frames * (request.width + 1), kSheetWidth - 2 * kGap);
        // Six pixels a character, with two characters spare for the " >" that may follow the name.
        const int label = int(request.name.size() + 2) * 6;
        const int width = std::max(stripWidth, label), height = std::min(request.height, 400) + kLabel;
        if (x + width > kSheetWidth - kGap) x = kGap, y += rowHeight + kGap, rowHeight = 0;
        placed.push_back({&request, x, y, frames, width, height});
        x += width + kGap;
        rowHeight = std::max(rowHeight, height);
    }
    Canvas sheet(kSheetWidth, y + rowHeight + kGap);
    sheet.Clear(RgbHex(0x303040));
    for (const Placed& p : placed) {
        // A checker behind each cell shows transparency.
        for (int j = 0; j < p.height - kLabel; ++j)
            for (int i = 0; i < p.width; ++i)
                sheet.Set(p.x + i, p.y + kLabel + j,
                          ((i / 4 + j / 4) % 2) ? RgbHex(0x505060) : RgbHex(0x464656));
        if (IsFont(*p.request)) {
            DrawFontSample(sheet, *p.request, p.x, p.y + kLabel);
            DrawText(sheet, p.x, p.y, p.request->name, RgbHex(0xE0E0E0));
            continue;
        }
        for (int k = 0; k < p.frames; ++k) {
            const Canvas frame = DrawArt(*p.request, k);
            const int fx = p.x + k * (p.request->width + 1);
            // A strip capped at 1588 pixels crops its frames: of 320-pixel frames, the one at 1284
            // is drawn in part and the one at 1605 is dropped.
            if (fx - p.x + 1 > p.width) break;
            for (int j = 0; j < std::min(frame.Height(), p.height - kLabel); ++j)
                for (int i = 0; i < frame.Width() && fx + i < p.x + p.width; ++i)
                    sheet.Blend(fx + i, p.y + kLabel + j, frame.Get(i, j));
        }
        // Sprites drawn facing their heading are marked with an arrow: the game turns them.
        DrawText(sheet, p.x, p.y, p.request->name + (FacesHeading(*p.request) ? " >" : ""), RgbHex(0xE0E0E0));
    }
    return sheet;
}
