// Named background drawers. Every pattern repeats with a period that divides the image's size,
// so each background tiles seamlessly in both directions.
#include <cmath>
#include <numeric>
#include <vector>

#include "tools/art/art_kit.h"
#include "tools/art/pixel_font.h"

namespace {

// Periodic value noise in [0, 1]: `cells` lattice cells across each side, wrapping around.
class TileNoise {
public:
    TileNoise(int width, int height, uint64_t seed) : width_(width), height_(height), seed_(seed) {}

    // Finds the lattice cell holding the pixel and blends the values at its four corners. At width
    // 256 with 4 cells, x = 96 gives fx = 1.5, halfway between lattice columns 1 and 2.
    float At(int x, int y, int cellsX, int cellsY) const {
        const float fx = float(x) * cellsX / width_, fy = float(y) * cellsY / height_;
        const int gx = int(fx), gy = int(fy);
        const float tx = Smooth(fx - gx), ty = Smooth(fy - gy);
        auto v = [&](int i, int j) {
            // In the last cell the right-hand corner has index cellsX, which wraps to 0. This is
            // what makes the right edge meet the left one.
            i = ((i % cellsX) + cellsX) % cellsX, j = ((j % cellsY) + cellsY) % cellsY;
            // Each corner's value is recomputed from its position instead of being stored, so
            // neighbouring cells agree on shared corners. Including cellsX gives lattices of
            // different widths different patterns.
            Dice dice(seed_ * 31 + uint64_t(cellsX) * 7919 + uint64_t(j) * 104729 + uint64_t(i));
            return dice.Unit();
        };
        return (v(gx, gy) * (1 - tx) + v(gx + 1, gy) * tx) * (1 - ty) +
               (v(gx, gy + 1) * (1 - tx) + v(gx + 1, gy + 1) * tx) * ty;
    }
    // Three octaves; `cells` is the coarsest lattice along the shorter side.
    float Fractal(int x, int y, int cells) const {
        // The longer side gets proportionally more cells, which keeps them about square: 256 by
        // 512 with 4 cells gives 4 across and 8 down. Both counts stay whole, as the wrap in At
        // needs.
        const int cx = std::max(1, cells * width_ / std::min(width_, height_));
        const int cy = std::max(1, cells * height_ / std::min(width_, height_));
        // The weights 4, 2 and 1 add up to 7, so the result stays in At's range. Doubling the
        // counts keeps every octave periodic over the image.
        return (At(x, y, cx, cy) * 4 + At(x, y, cx * 2, cy * 2) * 2 + At(x, y, cx * 4, cy * 4)) / 7;
    }

private:
    // Flat at 0 and 1, so the slope does not jump where two cells meet and the lattice lines stay
    // hidden.
    static float Smooth(float t) { return t * t * (3 - 2 * t); }
    int width_, height_;
    uint64_t seed_;
};

void Water(const ArtFrame& f, Canvas& canvas, uint32_t deep, uint32_t shallow) {
    const TileNoise noise(f.Width(), f.Height(), HashName(f.request.name.c_str()));
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) {
            const float n = noise.Fractal(x, y, 4);
            Rgba c = Mix(RgbHex(deep), RgbHex(shallow), n);
            // Twice as many cells down as across makes the ripples wider than they are high on a
            // square image.
            const float ripple = noise.At(x, y, 12, 24);
            // Starts from nothing at the threshold, so highlights have soft edges: a ripple of 0.9
            // mixes in 36% of the pale colour, and 1.0 would give 66%.
            if (ripple > 0.78f) c = Mix(c, RgbHex(0xE8F8FF), (ripple - 0.78f) * 3);
            canvas.Set(x, y, c);
        }
}

// Fluffy clouds: clusters of round puffs, lit from above with flat shaded bellies, drawn with
// wrap-around so the layer tiles.
void Clouds(const ArtFrame& f, Canvas& canvas, bool withSky) {
    const int W = f.Width(), H = f.Height();
    const TileNoise noise(W, H, HashName(f.request.name.c_str()));
    // Without a sky, pixels between the clouds keep whatever the canvas already holds.
    if (withSky)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                canvas.Set(x, y, Mix(RgbHex(0x4A8ADC), RgbHex(0x70AAEE), noise.At(x, y, 2, 3)));
    // All puffs go into one mask before any colour is chosen, so overlapping puffs are shaded as a
    // single cloud and show no inner edges.
    std::vector<uint8_t> cloud(size_t(W) * H);
    Dice dice(HashName(f.request.name.c_str()) + 1);
    // Density follows area: a 256 by 256 image gets 2 + 7 = 9 clusters with a sky and 2 + 10 = 12
    // without.
    const int clusters = 2 + W * H / (withSky ? 9000 : 6000);
    for (int c = 0; c < clusters; ++c) {
        const float ccx = dice.Unit() * W, ccy = dice.Unit() * H, spread = 14.0f + dice.Unit() * 30;
        const int puffs = dice.Range(5, 9);
        for (int i = 0; i < puffs; ++i) {
            // Puff centres lie on or above the cluster's centre line, never below it, so the
            // cluster piles upwards from its flat base.
            const float r = 6 + dice.Unit() * 10, px = ccx + (dice.Unit() * 2 - 1) * spread,
                        py = ccy - dice.Unit() * r * 0.6f;
            for (int y = int(py - r); y <= int(py + r); ++y)
                for (int x = int(px - r); x <= int(px + r); ++x) {
                    const float dx = x + 0.5f - px, dy = y + 0.5f - py;
                    // Flat bellies: nothing below the cluster's base line.
                    if (dx * dx + dy * dy > r * r || y > ccy + r * 0.35f) continue;
                    // The remainder of a negative number is negative in C++, so W is added before
                    // the second one: with W = 256, x = -3 lands in column 253.
                    cloud[size_t((y % H + H) % H) * W + size_t((x % W + W) % W)] = 1;
                }
        }
    }
    auto in = [&](int x, int y) { return cloud[size_t((y % H + H) % H) * W + size_t((x % W + W) % W)] != 0; };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!in(x, y)) continue;
            Rgba colour = RgbHex(0xFFFFFF);
            // Shade depends on how soon the cloud ends below the pixel: within four rows is the
            // dark belly, within seven the softer band.
            if (!in(x, y + 2) || !in(x, y + 4))
                colour = RgbHex(0xB8C8E8);
            else if (!in(x, y + 7))
                colour = RgbHex(0xDCE6F6);
            // Comes after the belly test so that it wins: the top and left edges stay white even
            // where the cloud is thin.
            if (!in(x, y - 1) || !in(x - 1, y)) colour = RgbHex(0xFFFFFF);
            canvas.Blend(x, y, WithAlpha(colour, withSky ? 255 : 220));
        }
}

// A top-down town: blocks of roofs between roads, lit windows at night.
void City(const ArtFrame& f, Canvas& canvas, bool night, uint32_t roofColour) {
    const int W = f.Width(), H = f.Height();
    const int block = 80;
    // Rounded to whole blocks that are then stretched to fit, so no block is cut off at the image
    // edge: a width of 200 gives two blocks of 100.
    const int bx = std::max(1, W / block), by = std::max(1, H / block);
    const float cw = float(W) / bx, ch = float(H) / by;
    canvas.Clear(night ? RgbHex(0x181820) : RgbHex(0x585C60));
    Dice dice(HashName(f.request.name.c_str()));
    for (int j = 0; j < by; ++j)
        for (int i = 0; i < bx; ++i) {
            // The margin of 8 on each side leaves a road 16 pixels wide between blocks. At the
            // image edges half a road remains, and the opposite edge supplies the other half.
            const float x0 = i * cw + 8, y0 = j * ch + 8, x1 = (i + 1) * cw - 8, y1 = (j + 1) * ch - 8;
            // Split each block into two to four buildings.
            const int parts = dice.Range(2, 4);
            for (int k = 0; k < parts; ++k) {
                // One pixel off each side leaves a two-pixel gap between buildings: a 64-pixel
                // block in four parts gives roofs 14 wide.
                const float px0 = x0 + (x1 - x0) * k / parts + 1, px1 = x0 + (x1 - x0) * (k + 1) / parts - 1;
                const float inset = float(dice.Range(0, 6));
                // Daytime roofs vary by up to 0x18 per channel. A base channel above 0xE7 would
                // carry into the next one and shift the hue.
                const Ramp roof =
                    MakeRamp(night ? 0x303448 : roofColour + uint32_t(dice.Range(0, 3)) * 0x080808);
                canvas.FillShaded(Rect(px0, y0 + inset, px1, y1 - inset), roof);
                if (night) {
                    // Windows sit on a grid of 3 by 4 pixels inside the roof's edge. About a third
                    // are lit, half of those warm and half blue.
                    for (int y = int(y0 + inset) + 3; y < int(y1 - inset) - 2; y += 4)
                        for (int x = int(px0) + 2; x < int(px1) - 2; x += 3)
                            if (dice.Range(0, 2) == 0)
                                canvas.Set(x, y, RgbHex(dice.Range(0, 1) ? 0xFFE080 : 0x80D0FF));
                } else if (dice.Range(0, 3) == 0) {
                    // A little park: grass and round tree tops.
                    canvas.FillShaded(Rect(px0, y0 + inset, px1, y1 - inset), MakeRamp(0x5A8A40));
                    // The lower limit of 1 keeps the random spread positive on plots too narrow
                    // for the 4-pixel border that holds the trees clear of the edge.
                    for (int t = 0; t < 3; ++t)
                        canvas.FillBall(
                            px0 + 4 + dice.Unit() * std::max(1.0f, px1 - px0 - 8),
                            y0 + inset + 4 + dice.Unit() * std::max(1.0f, y1 - y0 - 2 * inset - 8), 3.5f,
                            3.5f, MakeRamp(0x3E7A34));
                } else if (dice.Range(0, 1) == 0) {
                    // A round fixture in the middle of about half the daytime roofs that did not
                    // become parks.
                    canvas.FillBall((px0 + px1) / 2, (y0 + y1) / 2, 4, 4, MakeRamp(0x9098A0));
                }
            }
        }
    // Road markings in the middle of the roads, and a few cars.
    for (int j = 0; j < by; ++j)
        for (int x = 0; x < W; x += 8)
            canvas.Fill(Rect(float(x), j * ch - 0.5f, x + 4.0f, j * ch + 0.5f), RgbHex(0xC8C070));
    for (int i = 0; i < bx; ++i)
        for (int y = 0; y < H; y += 8)
            canvas.Fill(Rect(i * cw - 0.5f, float(y), i * cw + 0.5f, y + 4.0f), RgbHex(0xC8C070));
    static constexpr uint32_t kCars[] = {0xD04030, 0x3060C0, 0xE0C040, 0xE8E8E8};
    for (int k = 0; k < bx * by * 2; ++k) {
        const int i = dice.Range(0, bx - 1);
        // The two offsets are the lanes: a car 3 pixels wide covers 2.5 to 5.5 on either side of
        // the road's centre.
        float x = i * cw + (dice.Range(0, 1) ? 2.5f : -5.5f);
        if (x < 0) x += float(W);  // the road on the left edge continues on the right
        // Keeps the 6-pixel car wholly inside the image, so it needs no vertical wrapping.
        const float y = dice.Unit() * float(H - 8);
        canvas.FillShaded(Rect(x, y, x + 3, y + 6), MakeRamp(night ? 0x404048 : kCars[k % 4]));
        if (night) canvas.Set(int(x + 1), int(y), RgbHex(0xFFF0A0));
    }
}

void Ground(const ArtFrame& f, Canvas& canvas, uint32_t low, uint32_t high, uint32_t detail) {
    const TileNoise noise(f.Width(), f.Height(), HashName(f.request.name.c_str()));
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) {
            const float n = noise.Fractal(x, y, 4);
            Rgba c = Mix(RgbHex(low), RgbHex(high), n);
            // Scaling the row count by the image's proportions keeps the specks square: 256 by 512
            // gives 30 by 60 cells.
            if (noise.At(x, y, 30, 30 * f.Height() / f.Width()) > 0.85f) c = Mix(c, RgbHex(detail), 0.5f);
            // Light from the top left: compare with the neighbour up-left.
            const float d = n - noise.Fractal(x - 2, y - 2, 4);
            // Ground higher than its up-left neighbour faces the light and is brightened. A rise
            // of 0.02 gives a factor of 1.12, and the clamp stops steeper slopes at 25% either
            // way.
            c = Scale(c, 1 + std::clamp(d * 6, -0.25f, 0.25f));
            canvas.Set(x, y, c);
        }
}

// A round canopy lit from the top left, wrapping around the edges.
void Canopy(Canvas& canvas, float cx, float cy, float r, const Ramp& ramp) {
    const int W = canvas.Width(), H = canvas.Height();
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r, dd = dx * dx + dy * dy;
            if (dd > 1) continue;
            // Positive towards the top left, with a bonus that is largest in the middle. The
            // centre scores 0.5, just enough for the brightest shade used here.
            const float light = -0.6f * dx - 0.6f * dy + 0.5f * (1 - dd);
            const int shade = light > 0.45f ? 3 : light > -0.1f ? 2 : 1;
            // The darkest colour goes only on the rim away from the light, which separates
            // overlapping trees. Pixels are overwritten, so later canopies lie on top of earlier
            // ones.
            canvas.Set((x % W + W) % W, (y % H + H) % H, dd > 0.8f && shade < 2 ? ramp[0] : ramp[shade]);
        }
}

// Machine floors: riveted panels with glowing seams.
void Machine(const ArtFrame& f, Canvas& canvas, uint32_t plate, uint32_t glow, int panel) {
    const int W = f.Width(), H = f.Height();
    const Ramp ramp = MakeRamp(plate);
    // Panels are stretched like the city's blocks so that a whole number fits: a width of 256 with
    // panel 60 gives four panels of 64.
    const int px = std::max(1, W / panel), py = std::max(1, H / panel);
    const float cw = float(W) / px, ch = float(H) / py;
    // This colour shows through the gaps between panels as the seams. It also wipes the canvas, so
    // anything meant to lie on the floor must be drawn after this call.
    canvas.Clear(ramp[0]);
    Dice dice(HashName(f.request.name.c_str()));
    for (int j = 0; j < py; ++j)
        for (int i = 0; i < px; ++i) {
            const float x0 = i * cw + 1, y0 = j * ch + 1, x1 = (i + 1) * cw - 1, y1 = (j + 1) * ch - 1;
            canvas.FillShaded(Rect(x0, y0, x1, y1), ramp);
            // Offsets of 3 and 4 put the rivets equally far in, because a rectangle's right and
            // bottom limits are exclusive: a panel from 1 to 63 ends at column 62 and has rivets
            // in columns 4 and 59.
            for (float rx : {x0 + 3, x1 - 4})
                for (float ry : {y0 + 3, y1 - 4}) canvas.Set(int(rx), int(ry), ramp[4]);
            if (dice.Range(0, 3) == 0)
                canvas.Fill(Rect(x0 + 6, (y0 + y1) / 2 - 1, x1 - 6, (y0 + y1) / 2 + 1), RgbHex(glow));
            // Drawn last, so on a panel that rolls both, this inner plate lies over the glowing
            // strip. Every channel of the plate colour must be at least 0x10, or the subtraction
            // borrows from the next channel.
            if (dice.Range(0, 4) == 0)
                canvas.FillShaded(Rect(x0 + 5, y0 + 5, x1 - 5, y1 - 5), MakeRamp(plate - 0x101010));
        }
}

void Pipes(const ArtFrame& f, Canvas& canvas, uint32_t colour) {
    // The floor has to come first because Machine clears the canvas.
    Machine(f, canvas, 0x404650, 0x60E0F0, 60);
    const Ramp pipe = MakeRamp(colour);
    for (int i = 0; i < 4; ++i) {
        // Pipe centres sit in the middle of four equal strips, at 32, 96, 160 and 224 for a width
        // of 256, so the spacing carries on across the edge.
        const float x = f.Width() * (i + 0.5f) / 4;
        canvas.FillShaded(Rect(x - 7, 0, x + 7, float(f.Height())), pipe);
        for (int y = 0; y < f.Height(); y += 40)
            canvas.FillShaded(Rect(x - 9, float(y), x + 9, y + 5.0f), pipe);
    }
}

}  // namespace

bool DrawBackgroundArt(const ArtFrame& f, Canvas& canvas) {
    // These two drawers get first refusal, and a name they accept never reaches the chain below.
    // In the chain, exact names and prefixes are tried in order, so a broad test such as "water"
    // takes a name before the later ones see it.
    if (DrawStageThreeArt(f, canvas) || DrawShoreTiles(f, canvas)) return true;
    const std::string& n = f.request.name;
    if (f.NameStarts("bkg_scanline")) {
        // Only even rows are written, as translucent black, so the odd rows let the picture
        // beneath through.
        for (int y = 0; y < f.Height(); y += 2)
            for (int x = 0; x < f.Width(); ++x)
                canvas.Set(x, y, RgbHex(0x000000, n == "bkg_scanline1" ? 64 : 112));
    } else if (n == "bkg_black" || n == "bkg_white") {
        canvas.Clear(n == "bkg_black" ? RgbHex(0x000000) : RgbHex(0xFFFFFF));
    } else if (n == "bkg_sky") {
        Clouds(f, canvas, true);
    } else if (n == "bkg_clouds") {
        Clouds(f, canvas, false);
    } else if (n == "bkg_brickwall") {
        const Ramp brick = MakeRamp(0x9A5A40);
        canvas.Clear(RgbHex(0x504840));
        // Odd rows shift right by half a brick, so columns start at -1 to fill the gap at the left
        // edge. Each brick leaves one pixel of the cleared mortar colour at its top and left.
        for (int row = 0; row * 10 < f.Height(); ++row)
            for (int col = -1; col * 20 < f.Width(); ++col) {
                const float x = col * 20.0f + (row % 2) * 10.0f, y = row * 10.0f;
                canvas.FillShaded(Rect(x + 1, y + 1, x + 20, y + 10), brick);
            }
    } else if (n == "bkg_back45") {
        // Diagonal stripes repeat across both sides only with a period dividing both.
        const int common = std::gcd(f.Width(), f.Height());
        // Looks for the common divisor nearest 24, keeping the smaller on a tie. For 256 by 192
        // the common divisor is 64, and 16 and 32 are equally near, so the period is 16.
        int period = common;
        for (int d = 1; d <= common; ++d)
            if (common % d == 0 && std::abs(d - 24) < std::abs(period - 24)) period = d;
        for (int y = 0; y < f.Height(); ++y)
            for (int x = 0; x < f.Width(); ++x)
                canvas.Set(x, y, (x + y) % period < period / 2 ? RgbHex(0x202840) : RgbHex(0x283050));
    } else if (n == "bkg_rightcover") {
        Machine(f, canvas, 0x383C48, 0x4080C0, 40);
    } else if (f.NameStarts("bkg_nightcity")) {
        // The roof colour is ignored at night, so 0 is only a filler.
        City(f, canvas, true, 0);
    } else if (n == "bkg_ST1citybkg" || n == "bkg_st1dome" || n == "bkg_bossbkg") {
        City(f, canvas, false, n == "bkg_st1dome" ? 0x8C7C6C : 0x7C8290);
    } else if (f.NameHas("water")) {
        Water(f, canvas, n == "bkg_deepwater" ? 0x0C2450 : 0x1850A0,
              n == "bkg_deepwater" ? 0x2050A0 : 0x40A0D8);
    } else if (f.NameStarts("bkg_st2")) {
        Water(f, canvas, 0x103C70, 0x3088C0);
        if (n == "bkg_st2boss") Machine(f, canvas, 0x6A7282, 0xF07848, 80);
    } else if (n == "bkg_st3intro") {
        Ground(f, canvas, 0x2E5A2A, 0x6E9A48, 0xB8A060);
        Dice dice(HashName(n.c_str()));
        const Ramp leaves = MakeRamp(0x2E6A28), palms = MakeRamp(0x4A8A30);
        // Clumps of trees around a few centres, leaving clearings between them.
        for (int clump = 0; clump < f.Width() * f.Height() / 6000; ++clump) {
            const float x = dice.Unit() * f.Width(), y = dice.Unit() * f.Height();
            // Fourteen canopies fall within 20 pixels of the clump's centre on each axis. Every
            // third one, starting with the first, uses the palm colour.
            for (int i = 0; i < 14; ++i)
                Canopy(canvas, x + (dice.Unit() - 0.5f) * 40, y + (dice.Unit() - 0.5f) * 40,
                       4 + dice.Unit() * 5, i % 3 ? leaves : palms);
        }
    } else if (n == "bkg_st4") {
        Ground(f, canvas, 0x3A2E50, 0x7A6498, 0x50C8B0);
    } else if (n == "bkg_st5intro" || n == "bkg_st5a" || n == "bkg_st5parallax") {
        Machine(f, canvas, 0x7A5446, 0xFFB040, n == "bkg_st5parallax" ? 48 : 80);
    } else if (n == "bkg_st5bosslayer") {
        const Ramp girder = MakeRamp(0x706058);
        for (int i = 0; i < 4; ++i) {
            const float x = f.Width() * i / 4.0f;
            canvas.FillShaded(Rect(x + 4, 0, x + 14, float(f.Height())), girder);
        }
        // Outline colours only pixels less than half opaque, so it edges the girders where the
        // space beside them is still see-through.
        canvas.Outline(girder[0]);
    } else if (n == "bkg_pipes") {
        Pipes(f, canvas, 0x8A9098);
    } else if (n == "bkg_st6tube") {
        Pipes(f, canvas, 0xB03C5C);
    } else if (n == "bkg_st6" || n == "bkg_st62") {
        Machine(f, canvas, n == "bkg_st6" ? 0x40485E : 0x38304A, 0xFF5080, 60);
    } else if (f.NameStarts("bkg_wallpaper") || f.NameStarts("bkg_new")) {
        DrawWallpaper(f, canvas);
    } else {
        // Reached when no branch knows the name, so that the caller can tell nothing was drawn.
        return false;
    }
    return true;
}
