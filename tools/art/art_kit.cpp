/*
 * Paints craft parts and whole-picture passes for the drawers to combine. The part painters add
 * shapes to the caller's canvas, each covering what was there before, and the moving ones take a
 * phase that loops from 0 to 1. Char and Glow also work in place, while Bank, the turns and Resize
 * read one canvas and return a new one. Char, Bank and the turns work on pixels already drawn, so
 * they come after the parts. Colours follow from the resource name or a seed, and no state is kept
 * between calls.
 */
#include "tools/art/art_kit.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by stage digit minus one. The limits '1' to '6' and the modulus 6 in PaletteFor must
// change together with the number of rows.
constexpr StagePalette kStagePalettes[] = {
    {0x7C8A9E, 0xC8503C, 0xE8C040, 0xFF9A30},  // 1: city steel and signal red
    {0x4E7FA8, 0xD8D0B8, 0xF07848, 0x70E0FF},  // 2: harbour blue
    {0x6F8E4E, 0xB89458, 0xE0E070, 0xFFB040},  // 3: jungle olive
    {0x8A6CB0, 0x50C8B0, 0xF0A0E0, 0x90FFE0},  // 4: saucer violet
    {0xA05A46, 0x9098A8, 0xF0D060, 0xFF7040},  // 5: rust and chrome
    {0x48506A, 0xB03C5C, 0x60E0F0, 0xFF5080},  // 6: night machine
};

}  // namespace

StagePalette PaletteFor(const std::string& name) {
    // Only the first "st" in the name counts, and the digit must come straight after it:
    // "bkg_st3intro" gives '3', so row 2.
    const auto st = name.find("st");
    if (st != std::string::npos && st + 2 < name.size() && name[st + 2] >= '1' && name[st + 2] <= '6')
        return kStagePalettes[name[st + 2] - '1'];
    // A name without a stage digit still gets the same palette on each run, because the hash
    // depends on its characters alone.
    return kStagePalettes[HashName(name.c_str()) % 6];
}

uint32_t ColourVariant(const std::string& name, uint32_t fallback) {
    struct Variant {
        const char* suffix;
        uint32_t rgb;
    };
    static constexpr Variant kVariants[] = {{"_blu", 0x3C78FF}, {"_aqu", 0x30E0E8}, {"_grn", 0x50E040},
                                            {"_pur", 0xB050FF}, {"_pnk", 0xFF60C0}, {"_red", 0xFF3828}};
    // The suffix may stand anywhere in the name. If a name held two of them, the earlier table row
    // would win.
    for (const Variant& v : kVariants)
        if (name.find(v.suffix) != std::string::npos) return v.rgb;
    return fallback;
}

void DrawEngineFlame(Canvas& canvas, float cx, float y, float width, float length, float phase) {
    // The sine runs through two whole cycles while phase goes from 0 to 1, so the loop closes.
    // Flicker stays between 0.5 and 1, so the flame is never shorter than half its length.
    const float flicker = 0.75f + 0.25f * std::sin(phase * 6.2831853f * 2.0f + 1.0f);
    const float l = length * flicker;
    canvas.Fill(Polygon({cx - width, y, cx + width, y, cx, y + l}), RgbHex(0xFF7020, 230));
    canvas.Fill(Polygon({cx - width * 0.55f, y, cx + width * 0.55f, y, cx, y + l * 0.6f}), RgbHex(0xFFE060));
    canvas.Fill(Ellipse(cx, y + 0.5f, width * 0.4f, 1.2f), RgbHex(0xFFFFF0));
}

void DrawCockpit(Canvas& canvas, float cx, float cy, float rx, float ry) {
    canvas.FillBall(cx, cy, rx, ry, MakeRamp(0x58B8E8));
}

void DrawRotor(Canvas& canvas, float cx, float cy, float radius, float phase) {
    // Phase 1 is only half a turn. That is enough to close the loop, as each blade spans the full
    // diameter and looks the same after it.
    const float a = phase * 3.14159265f;
    canvas.Fill(Ellipse(cx, cy, radius, radius), RgbHex(0xD0D8E0, 50));
    for (int blade = 0; blade < 2; ++blade) {
        const float angle = a + blade * 1.5707963f;
        const float dx = std::cos(angle) * radius, dy = std::sin(angle) * radius;
        canvas.Fill(Capsule(cx - dx, cy - dy, cx + dx, cy + dy, 1.0f), RgbHex(0x30343C, 220));
    }
    canvas.FillBall(cx, cy, 2.0f, 2.0f, MakeRamp(0x9098A0));
}

void DrawTurret(Canvas& canvas, float cx, float cy, float radius, float angle, const Ramp& ramp) {
    // Angle 0 points the barrel down the picture and a quarter of pi times two points it right,
    // since sine drives x and cosine drives y.
    const float dx = std::sin(angle) * radius * 1.9f, dy = std::cos(angle) * radius * 1.9f;
    // The barrel goes first so that the ball drawn below hides its root. The floor of 1 keeps it
    // visible on tiny turrets.
    canvas.FillShaded(Capsule(cx, cy, cx + dx, cy + dy, std::max(1.0f, radius * 0.28f)), MakeRamp(0x60646C));
    canvas.Fill(Ellipse(cx + dx, cy + dy, std::max(1.0f, radius * 0.3f), std::max(1.0f, radius * 0.3f)),
                RgbHex(0x202020));
    canvas.FillBall(cx, cy, radius, radius, ramp);
    canvas.Fill(Ellipse(cx - radius * 0.3f, cy - radius * 0.3f, radius * 0.25f, radius * 0.25f), ramp[4]);
}

void DrawTrack(Canvas& canvas, float x0, float y0, float x1, float y1, float phase) {
    const Ramp dark = MakeRamp(0x4A4840);
    canvas.FillShaded(Rect(x0, y0, x1, y1), dark);
    // Tread bars sit four rows apart, so shifting them by 0 to 3 rows makes a seamless loop: phase
    // 0.5 moves them two rows.
    const int offset = int(phase * 4) % 4;
    for (int y = int(y0) + offset; y < int(y1); y += 4)
        for (int x = int(x0) + 1; x < int(x1) - 1; ++x) canvas.Set(x, y, dark[0]);
}

void Char(Canvas& canvas, uint64_t seed) {
    Dice dice(seed);
    const Rgba soot = RgbHex(0x241C18);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgba c = canvas.Get(x, y);
            if (c.a == 0) continue;
            // Weighted brightness, with weights that add up to 10 so that white stays at 255.
            const uint8_t grey = uint8_t((c.r * 3 + c.g * 5 + c.b * 2) / 10);
            c = Mix(Rgba{grey, uint8_t(grey * 0.9f), uint8_t(grey * 0.8f), c.a}, soot, 0.45f);
            canvas.Set(x, y, c);
        }
    // The count grows with area up to 40: a 64 by 64 canvas has 4096 pixels, giving 2 + 3 = 5
    // marks. Holes need a sixth mark, so small wrecks have none.
    const int marks = std::min(40, 2 + canvas.Width() * canvas.Height() / 1200);
    for (int i = 0; i < marks; ++i) {
        const float x = dice.Unit() * canvas.Width(), y = dice.Unit() * canvas.Height();
        const float r = 1.5f + dice.Unit() * std::max(2.0f, canvas.Width() / 14.0f);
        const Shape scorch = Ellipse(x, y, r, r * 0.8f);
        for (int py = int(y - r); py <= int(y + r); ++py)
            for (int px = int(x - r); px <= int(x + r); ++px) {
                if (!scorch(px, py)) continue;
                const Rgba c = canvas.Get(px, py);
                if (c.a == 0) continue;
                // A few scorches are holes right through.
                canvas.Set(px, py, i % 6 == 5 ? Rgba{} : Mix(c, soot, 0.55f));
            }
    }
    for (int i = 0; i < marks * 3; ++i) {
        // Embers land on remaining pixels only, so they must follow the scorches or they could be
        // burnt away again.
        const int x = dice.Range(0, canvas.Width() - 1), y = dice.Range(0, canvas.Height() - 1);
        if (canvas.Get(x, y).a != 0) canvas.Set(x, y, i % 2 ? RgbHex(0xFF8030) : RgbHex(0xFFD060));
    }
}

void Glow(Canvas& canvas, float cx, float cy, float radius, Rgba colour) {
    for (int y = int(cy - radius); y <= int(cy + radius); ++y)
        for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d >= 1) continue;
            // Alpha falls with the square of the distance left to the rim: halfway out, an alpha
            // of 200 becomes 50.
            canvas.Blend(x, y, WithAlpha(colour, uint8_t(colour.a * (1 - d) * (1 - d))));
        }
}

Canvas Bank(const Canvas& level, float bank) {
    Canvas out(level.Width(), level.Height());
    const float cx = level.Width() / 2.0f;
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x) {
            const float rel = x + 0.5f - cx;
            // The near side is the right half for a positive bank and the left half for a negative
            // one.
            const bool near = (rel < 0) == (bank < 0);
            const float squeeze = 1 - (near ? 0.38f : 0.12f) * std::fabs(bank);
            // Dividing by squeeze reads further out than it writes, which narrows the picture. At
            // width 32 and bank 1, column 25 reads column 31, and column 26 reads past the edge
            // and comes out transparent.
            const int sx = int(std::floor(cx + rel / squeeze));
            Rgba c = level.Get(sx, y);
            if (c.a != 0 && bank != 0)
                c = Scale(c, near ? 1 - 0.18f * std::fabs(bank) : 1 + 0.08f * std::fabs(bank));
            out.Set(x, y, c);
        }
    return out;
}

Canvas FlipVertical(const Canvas& canvas) {
    Canvas out(canvas.Width(), canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) out.Set(x, canvas.Height() - 1 - y, canvas.Get(x, y));
    return out;
}

Canvas TurnLeft(const Canvas& canvas) {
    Canvas out(canvas.Height(), canvas.Width());
    // The source's right column becomes the top row, read from top to bottom into left to right.
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.Set(x, y, canvas.Get(canvas.Width() - 1 - y, x));
    return out;
}

Canvas Resize(const Canvas& canvas, int width, int height) {
    Canvas out(width, height);
    // Integer division picks the source pixel: going from 10 columns to 4 reads columns 0, 2, 5
    // and 7.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.Set(x, y,
                    canvas.Get(x * canvas.Width() / std::max(width, 1),
                               y * canvas.Height() / std::max(height, 1)));
    return out;
}
