// The land tiles of stages 2 and 3 laid over the sea: each image is a sheet of square cells (16
// pixels for stage 2's islands, 24 for stage 3's quays, wide enough for a crate), one cell for
// every way a land cell can border the water (which of its eight neighbours are land), then plain
// inland cells. The room generator (tools/rooms/generate_rooms.py) picks each tile's cell by
// its neighbours the same way. Every cell is drawn from its distance to the neighbouring water, so
// shores run on from cell to cell: stage 2's are sandy islands with surf, stage 3's steel quays.
#include <cmath>
#include <vector>

#include "tools/art/art_kit.h"

namespace {

// Neighbour bits clockwise from north: N, NE, E, SE, S, SW, W, NW.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A corner neighbour matters only when both the edge neighbours beside it are land.
int Canonical(int mask) {
    for (int corner = 1; corner < 8; corner += 2) {
        const int before = 1 << (corner - 1), after = 1 << ((corner + 1) % 8);
        if ((mask & before) == 0 || (mask & after) == 0) mask &= ~(1 << corner);
    }
    return mask;
}

// The 47 borders in increasing order; the last, 255, is land all round.
std::vector<int> Borders() {
    std::vector<int> borders;
    for (int mask = 0; mask < 256; ++mask)
        if (Canonical(mask) == mask) borders.push_back(mask);
    return borders;
}

// Noise on a four-pixel grid repeating every cell, so that whatever cells meet, their edges agree.
float CellNoise(float x, float y, int cell, uint64_t seed) {
    const int period = cell / 4;
    auto at = [&](int i, int j) {
        Dice dice(seed * 977 + uint64_t((i % period) * period + (j % period)));
        return dice.Unit();
    };
    const float fx = x / 4, fy = y / 4;
    const int gx = int(std::floor(fx)), gy = int(std::floor(fy));
    const float tx = fx - gx, ty = fy - gy;
    return (at(gx, gy) * (1 - tx) + at(gx + 1, gy) * tx) * (1 - ty) +
           (at(gx, gy + 1) * (1 - tx) + at(gx + 1, gy + 1) * tx) * ty;
}

// Distance from a point of the cell to the water among its neighbours; corners of land that the
// water meets on two sides are rounded with radius `round`.
float ShoreDistance(int mask, int cell, float px, float py, float round) {
    float d = 1e6f;
    for (int k = 0; k < 8; ++k) {
        if (mask & (1 << k)) continue;
        const float ex = kDx[k] < 0 ? px : kDx[k] > 0 ? cell - px : 0;
        const float ey = kDy[k] < 0 ? py : kDy[k] > 0 ? cell - py : 0;
        d = std::min(d, kDx[k] != 0 && kDy[k] != 0 ? std::hypot(ex, ey) : kDx[k] != 0 ? ex : ey);
    }
    for (int corner = 1; corner < 8; corner += 2) {
        const int before = 1 << (corner - 1), after = 1 << ((corner + 1) % 8);
        if ((mask & before) || (mask & after)) continue;
        const float ex = kDx[corner] < 0 ? px : cell - px, ey = kDy[corner] < 0 ? py : cell - py;
        if (ex < round && ey < round) d = std::min(d, round - std::hypot(round - ex, round - ey));
    }
    return d;
}

struct Look {
    bool quay;  // steel quays, else sandy islands
    uint64_t seed;
    int cell;  // the cells' side in pixels
};

// One pixel of land at distance d from the water; transparent where the water shows.
Rgba LandPixel(const Look& look, float px, float py, float d) {
    const float wobble = CellNoise(px, py, look.cell, look.seed);
    if (look.quay) {
        if (d < 1.0f) return d > 0.0f ? RgbHex(0xE8F4FF, 110) : Rgba{};  // the wash at the quay's foot
        if (d < 3.0f) return RgbHex(0x3A4048);                           // the quay wall in shadow
        if (d < 4.0f) return RgbHex(0xB8BEC8);                           // its lit edge
        if (d < 7.0f) {
            // Hazard stripes along the edge.
            const bool yellow = int(std::floor((px + py) / 3)) % 2 == 0;
            return yellow ? RgbHex(0xE0B020) : RgbHex(0x282828);
        }
        // Deck plates: a seam along each cell's top and left edge, rivets beside them.
        const int x = int(px), y = int(py);
        Rgba plate = Mix(RgbHex(0x6A7280), RgbHex(0x7E8694), wobble);
        if (x == 0 || y == 0) plate = RgbHex(0x4A5060);
        if (x == 1 || y == 1) plate = Mix(plate, RgbHex(0xA8B0BC), 0.4f);
        const int far = look.cell - 4;
        if ((x == 3 || x == far) && (y == 3 || y == far)) plate = RgbHex(0xB0B8C4);
        return plate;
    }
    const float shore = 2.0f + wobble * 2.0f;
    if (d < shore - 2.5f) return Rgba{};
    if (d < shore) return RgbHex(0xF4FAFF, uint8_t(150 + 80 * (d - shore + 2.5f) / 2.5f));  // surf
    if (d < shore + 2.0f) return Mix(RgbHex(0xB89A60), RgbHex(0xC8AC70), wobble);           // wet sand
    if (d < shore + 5.0f) return Mix(RgbHex(0xE8D498), RgbHex(0xF4E2A8), wobble);           // dry sand
    // Grass, a rim of darker tufts where it meets the sand.
    Rgba grass = Mix(RgbHex(0x4A8A38), RgbHex(0x5E9E44), CellNoise(px * 2, py * 2, look.cell, look.seed + 1));
    if (d < shore + 6.5f) grass = Mix(grass, RgbHex(0x8AA050), 0.5f);
    return grass;
}

// Inland cells get a feature now and then, kept inside the middle 16 pixels of the cell.
void Feature(Canvas& c, int x0, int y0, const Look& look, int variant) {
    x0 += (look.cell - 16) / 2;
    y0 += (look.cell - 16) / 2;
    Dice dice(look.seed + uint64_t(variant) * 7919);
    const float cx = x0 + 5 + dice.Unit() * 6, cy = y0 + 5 + dice.Unit() * 6;
    const int kind = dice.Range(0, look.quay ? 9 : 5);
    if (look.quay) {
        if (kind == 0) {  // a hatch
            c.FillShaded(Rect(x0 + 4.0f, y0 + 4.0f, x0 + 12.0f, y0 + 12.0f), MakeRamp(0x505864));
            c.Fill(Rect(x0 + 5.0f, y0 + 7.0f, x0 + 11.0f, y0 + 8.0f), RgbHex(0x303640));
        } else if (kind == 1) {  // a vent grille
            for (int k = 0; k < 4; ++k)
                c.Fill(Rect(x0 + 4.0f, y0 + 4.0f + k * 2, x0 + 12.0f, y0 + 5.0f + k * 2), RgbHex(0x303640));
        } else if (kind == 2) {  // a bollard
            c.FillBall(cx, cy, 2.5f, 2.5f, MakeRamp(0x303030));
        } else if (kind == 3) {  // a painted arrow
            c.Fill(Polygon({x0 + 8.0f, y0 + 3.0f, x0 + 12.0f, y0 + 8.0f, x0 + 4.0f, y0 + 8.0f}),
                   RgbHex(0xE8E8E0, 180));
            c.Fill(Rect(x0 + 7.0f, y0 + 8.0f, x0 + 9.0f, y0 + 13.0f), RgbHex(0xE8E8E0, 180));
        }
        return;
    }
    if (kind == 0) {  // a palm top
        const Ramp leaf = MakeRamp(0x2E7A30);
        for (int k = 0; k < 5; ++k) {
            const float a = k * 1.2566f + dice.Unit();
            c.Fill(Capsule(cx, cy, cx + std::cos(a) * 4.5f, cy + std::sin(a) * 4.5f, 1.1f),
                   k % 2 ? leaf[2] : leaf[3]);
        }
        c.Set(int(cx), int(cy), RgbHex(0x6A4A20));
    } else if (kind == 1 || kind == 2) {  // a bush
        c.FillBall(cx, cy, 3.5f, 3, MakeRamp(0x357A2C));
    } else if (kind == 3) {  // a rock
        c.FillBall(cx, cy, 2.5f, 2, MakeRamp(0x8A8880));
    } else if (kind == 4) {  // flowers
        for (int k = 0; k < 4; ++k) c.Set(x0 + dice.Range(2, 13), y0 + dice.Range(2, 13), RgbHex(0xF0E060));
    }
}

}  // namespace

bool DrawShoreTiles(const ArtFrame& f, Canvas& canvas) {
    const std::string& n = f.request.name;
    if (n != "bkg_st2trans" && n != "bkg_st3intro") return false;
    const bool quay = n == "bkg_st3intro";
    const Look look{quay, HashName(n.c_str()), quay ? 24 : 16};
    const int cell = look.cell;
    const std::vector<int> borders = Borders();
    const int columns = f.Width() / cell, rows = f.Height() / cell;
    for (int k = 0; k < columns * rows; ++k) {
        const int mask = k < int(borders.size()) ? borders[size_t(k)] : 255;
        const int x0 = (k % columns) * cell, y0 = (k / columns) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const float d = ShoreDistance(mask, cell, x + 0.5f, y + 0.5f, look.quay ? 5.0f : 8.0f);
                canvas.Set(x0 + x, y0 + y, LandPixel(look, x + 0.5f, y + 0.5f, d));
            }
        if (k >= int(borders.size()) - 1) Feature(canvas, x0, y0, look, k);
    }
    return true;
}
