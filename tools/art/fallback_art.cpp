// The fallbacks: a decent generic craft, orb, panel or tiling texture for any name without a
// drawer of its own, so that a new description builds at once.
#include <cmath>

#include "tools/art/art.h"

namespace {

constexpr uint32_t kHullColours[] = {0x6C8CB0, 0xB05A48, 0x7FA05A, 0xA08CC0, 0xC0A050, 0x5AA0A0};

// The radius swings between 0.28 and 0.44 of each side over a cycle of the phase, so the ball
// stays inside the halo, which reaches to the edges.
void DrawOrb(const ArtFrame& f, Canvas& canvas, const Ramp& ramp) {
    const float w = float(f.Width()), h = float(f.Height());
    const float pulse = 0.08f * std::sin(6.2831853f * f.Phase());
    canvas.Fill(Ellipse(w / 2, h / 2, w / 2, h / 2), WithAlpha(ramp[3], 90));
    canvas.FillBall(w / 2, h / 2, w * (0.36f + pulse), h * (0.36f + pulse), ramp);
}

void DrawCraft(const ArtFrame& f, Canvas& canvas, const Ramp& hull, const Ramp& trim) {
    const float w = float(f.Width()), h = float(f.Height()), cx = w / 2;
    // Only the left wing is drawn here; the mirroring below supplies the right one. It comes
    // before the hull so that the hull covers its root.
    canvas.FillShaded(Polygon({cx, h * 0.3f, w * 0.04f, h * 0.62f, w * 0.08f, h * 0.74f, cx, h * 0.6f}),
                      trim);
    canvas.FillShaded(Ellipse(cx, h * 0.5f, w * 0.16f, h * 0.44f), hull);
    canvas.FillBall(cx, h * 0.36f, w * 0.07f, h * 0.1f, MakeRamp(0x70D0F0));
    const Rgba flame = f.frame % 2 ? RgbHex(0xFFE080) : RgbHex(0xFF9030);
    canvas.Fill(Ellipse(cx, h * 0.95f, w * 0.05f, h * 0.05f), flame);
    // Mirroring has to precede the outline, so that the rim follows the finished silhouette of
    // both halves.
    canvas.MirrorLeftToRight();
    canvas.Outline(hull[0]);
}

void DrawPanel(const ArtFrame& f, Canvas& canvas, const Ramp& ramp) {
    const float w = float(f.Width()), h = float(f.Height());
    canvas.Fill(Rect(0, 0, w, h), WithAlpha(ramp[0], 220));
    canvas.Fill(Rect(1, 1, w - 1, h - 1), WithAlpha(ramp[1], 200));
    canvas.Fill(Rect(1, 1, w - 1, 2), ramp[3]);
    canvas.Fill(Rect(1, h - 2, w - 1, h - 1), ramp[0]);
}

}  // namespace

void DrawFallbackSprite(const ArtFrame& f, Canvas& canvas) {
    const uint64_t seed = HashName(f.request.name.c_str());
    const Ramp hull = MakeRamp(kHullColours[seed % 6]);
    // The quotient picks the trim separately from the remainder that picks the hull: seed 14 gives
    // hull 2 and trim 3, while seed 15 gives 3 for both.
    const Ramp trim = MakeRamp(kHullColours[(seed / 6 + 1) % 6]);
    const int w = f.Width(), h = f.Height();
    if (w <= 2 && h <= 2) return;  // a placeholder slot stays empty
    if (w <= 20 && h <= 20) {
        DrawOrb(f, canvas, hull);
    } else if (w >= 3 * h || h >= 3 * w) {
        // One side is at least three times the other: 90 by 30 is a panel, 89 by 30 a craft.
        DrawPanel(f, canvas, hull);
    } else {
        DrawCraft(f, canvas, hull, trim);
    }
}

void DrawFallbackBackground(const ArtFrame& f, Canvas& canvas) {
    // A seamless texture: wrapped value noise over the palette's ramp.
    const uint64_t seed = HashName(f.request.name.c_str());
    const Ramp ramp = MakeRamp(kHullColours[seed % 6]);
    const int w = f.Width(), h = f.Height();
    const int cell = 8;
    // At least one cell each way keeps the divisors in the lookup below from being zero on
    // textures under 8 pixels.
    const int gw = std::max(1, w / cell), gh = std::max(1, h / cell);
    std::vector<float> grid(size_t(gw) * gh);
    Dice dice(seed);
    for (float& v : grid) v = dice.Unit();
    auto at = [&](int gx, int gy) {
        return grid[size_t((gy % gh + gh) % gh) * gw + size_t((gx % gw + gw) % gw)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Scaling by the whole cell count makes the last cell end exactly at the edge: 100
            // pixels hold 12 cells of about 8.33 pixels.
            const float fx = float(x) * gw / w, fy = float(y) * gh / h;
            const int gx = int(fx), gy = int(fy);
            const float tx = fx - gx, ty = fy - gy;
            // Bilinear blend of the four surrounding grid values. At x = 60 of 64, fx is 7.5, so
            // columns 7 and 8 mix equally, and 8 wraps to 0, which hides the seam.
            const float v = (at(gx, gy) * (1 - tx) + at(gx + 1, gy) * tx) * (1 - ty) +
                            (at(gx, gy + 1) * (1 - tx) + at(gx + 1, gy + 1) * tx) * ty;
            canvas.Set(x, y, Mix(ramp[1], ramp[2], v));
        }
}
