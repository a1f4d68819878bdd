// The side wallpapers. The wallpaper is stretched over the window and the game image drawn over its
// middle, so each is composed for the strips beside it: at every landscape window size the options
// offer the image leaves at least the 96 columns at either side of the 480 free (more at 16:9), so
// the pilot's ship flies in one strip and the pilot's card stands in the other, over a scene of its
// own that runs on under the middle.
#include <cmath>
#include <string>

#include "tools/art/art_kit.h"
#include "tools/art/pixel_font.h"

namespace {

constexpr float kPi = 3.14159265f;
// The strips beside the game image, in the wallpaper's columns.
constexpr int kLeftStrip = 96, kRightStrip = 384;

const char* const kShips[] = {"spr_makoto", "spr_axel", "spr_arashi", "spr_karin", "spr_amelia"};
const char* const kPilots[] = {"MAKOTO", "AXEL", "ARASHI", "KARIN", "AMELIA"};

Canvas DrawNamed(const ArtRequest& like, const char* kind, const std::string& name, int w, int h, int frame,
                 int frames) {
    ArtRequest request = like;
    request.kind = kind;
    request.name = name;
    request.width = w;
    request.height = h;
    request.files.assign(size_t(frames), "");
    return DrawArt(request, frame);
}

uint32_t MixHex(uint32_t a, uint32_t b, float t) {
    const Rgba m = Mix(RgbHex(a), RgbHex(b), t);
    return uint32_t(m.r) << 16 | uint32_t(m.g) << 8 | m.b;
}

// A vertical gradient over rows y0 to y1 through a middle colour.
void Gradient(Canvas& c, int y0, int y1, uint32_t top, uint32_t middle, uint32_t bottom) {
    for (int y = y0; y < y1; ++y) {
        const float t = float(y - y0) / float(std::max(1, y1 - y0 - 1));
        const Rgba colour = t < 0.5f ? Mix(RgbHex(top), RgbHex(middle), t * 2)
                                     : Mix(RgbHex(middle), RgbHex(bottom), (t - 0.5f) * 2);
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, colour);
    }
}

void Stars(Canvas& c, int count, int maxY, uint64_t seed) {
    Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        const int x = dice.Range(0, c.Width() - 1), y = dice.Range(0, maxY);
        const uint8_t a = uint8_t(dice.Range(90, 255));
        c.Blend(x, y, RgbHex(0xFFFFFF, a));
        if (a > 240) {
            for (const int d : {-1, 1}) {
                c.Blend(x + d, y, RgbHex(0xC0D8FF, 120));
                c.Blend(x, y + d, RgbHex(0xC0D8FF, 120));
            }
        }
    }
}

void Sun(Canvas& c, float x, float y, float r, uint32_t core, uint32_t halo) {
    Glow(c, x, y, r * 3.2f, RgbHex(halo, 150));
    c.Fill(Ellipse(x, y, r, r), RgbHex(core));
    c.Fill(Ellipse(x - r * 0.2f, y - r * 0.2f, r * 0.7f, r * 0.7f),
           Mix(RgbHex(core), RgbHex(0xFFFFFF), 0.4f));
}

// A bank of round puffs along row y with flat bellies, lit from above.
void CloudBank(Canvas& c, float y, float height, uint32_t lit, uint32_t shade, uint64_t seed, int x0 = 0,
               int x1 = -1) {
    if (x1 < 0) x1 = c.Width();
    Dice dice(seed);
    for (float x = float(x0) - 10; x < float(x1) + 10; x += 6 + dice.Unit() * 10) {
        const float r = height * (0.4f + dice.Unit() * 0.6f), cy = y - dice.Unit() * height * 0.3f;
        for (int py = int(cy - r); py <= int(y + 2); ++py)
            for (int px = int(x - r); px <= int(x + r); ++px) {
                const float dx = px + 0.5f - x, dy = py + 0.5f - cy;
                if (dx * dx + dy * dy > r * r && py < cy) continue;
                if (std::abs(dx) > r) continue;
                const float t = std::clamp((py - (cy - r)) / (2 * r), 0.0f, 1.0f);
                c.Set(px, py, Mix(RgbHex(lit), RgbHex(shade), t * t));
            }
    }
}

// Mountain ridges along a base line, their tops seeded.
void Ridges(Canvas& c, float base, float height, uint32_t colour, uint64_t seed) {
    Dice dice(seed);
    std::vector<float> xy = {0, float(c.Height())};
    for (float x = 0; x <= c.Width() + 40; x += 20 + dice.Unit() * 30) {
        xy.push_back(x);
        xy.push_back(base - height * (0.3f + dice.Unit() * 0.7f));
    }
    xy.push_back(float(c.Width()));
    xy.push_back(float(c.Height()));
    c.FillShaded(Polygon(xy), MakeRamp(colour));
}

// Water from row y down with glints; a path of light under a low sun at sunX.
void Sea(Canvas& c, int y, uint32_t near, uint32_t far, float sunX, uint32_t glint, uint64_t seed) {
    Gradient(c, y, c.Height(), far, MixHex(far, near, 0.5f), near);
    Dice dice(seed);
    for (int row = y + 2; row < c.Height(); row += 3) {
        const float spread = 6 + (row - y) * 0.9f;
        for (int k = 0; k < 10; ++k) {
            const float x = sunX + (dice.Unit() * 2 - 1) * spread, len = 2 + dice.Unit() * (row - y) * 0.2f;
            c.Fill(Rect(x, float(row), x + len, row + 1.0f), RgbHex(glint, 200));
        }
        for (int k = 0; k < 6; ++k) {
            const float x = dice.Unit() * c.Width();
            c.Fill(Rect(x, float(row), x + 3 + dice.Unit() * 6, row + 1.0f), RgbHex(0xFFFFFF, 50));
        }
    }
}

// Buildings standing on the bottom edge, lit windows in rows.
void Skyline(Canvas& c, float top, uint32_t wall, uint32_t window, uint64_t seed) {
    Dice dice(seed);
    const float H = float(c.Height());
    for (float x = -4; x < c.Width(); x += 4 + dice.Unit() * 18) {
        const float w = 14 + dice.Unit() * 24, h = (H - top) * (0.35f + dice.Unit() * 0.65f);
        c.FillShaded(Rect(x, H - h, x + w, H), MakeRamp(wall));
        if (dice.Range(0, 3) == 0) c.Line(x + w / 2, H - h, x + w / 2, H - h - 10, RgbHex(wall));
        for (float wy = H - h + 4; wy < H - 3; wy += 5)
            for (float wx = x + 3; wx < x + w - 3; wx += 4)
                if (dice.Range(0, 2) == 0) c.Fill(Rect(wx, wy, wx + 2, wy + 2), RgbHex(window));
    }
}

void Lightning(Canvas& c, float x, float y0, float y1, uint64_t seed) {
    Dice dice(seed);
    float px = x, py = y0;
    while (py < y1) {
        const float nx = px + (dice.Unit() * 2 - 1) * 10, ny = py + 6 + dice.Unit() * 10;
        for (const int d : {-1, 1}) c.Line(px + d, py, nx + d, ny, RgbHex(0x8090FF, 110));
        c.Line(px, py, nx, ny, RgbHex(0xF0F4FF));
        if (dice.Range(0, 3) == 0) c.Line(nx, ny, nx + (dice.Unit() * 2 - 1) * 16, ny + 12, RgbHex(0xC8D0FF));
        px = nx, py = ny;
    }
    Glow(c, x, y0 + (y1 - y0) * 0.3f, 40, RgbHex(0xA0B0FF, 70));
}

void Rain(Canvas& c, uint64_t seed) {
    Dice dice(seed);
    for (int i = 0; i < 500; ++i) {
        const float x = dice.Unit() * c.Width(), y = dice.Unit() * c.Height();
        c.Line(x, y, x - 2, y + 6, RgbHex(0xB0C0D8, 70));
    }
}

void Planet(Canvas& c, float x, float y, float r, uint32_t colour) {
    Glow(c, x, y, r * 1.6f, RgbHex(colour, 90));
    c.FillBall(x, y, r, r, MakeRamp(colour));
    for (int band = -2; band <= 2; ++band)
        c.Fill(Minus(Ellipse(x, y + band * r * 0.3f, r * 0.95f, r * 0.06f),
                     Minus(Rect(0, 0, 1e4f, 1e4f), Ellipse(x, y, r, r))),
               RgbHex(0xFFFFFF, 40));
    // A ring tilted across it, its far half hidden by the planet.
    const Shape ring = Minus(Ellipse(x, y, r * 1.9f, r * 0.45f), Ellipse(x, y, r * 1.45f, r * 0.3f));
    c.Fill(Minus(ring, Minus(Ellipse(x, y, r, r), Rect(0, y, 1e4f, 1e4f))), RgbHex(0xE8D8B0, 200));
}

void Nebula(Canvas& c, float x, float y, float r, uint32_t colour, uint64_t seed) {
    Dice dice(seed);
    for (int i = 0; i < 14; ++i)
        Glow(c, x + (dice.Unit() * 2 - 1) * r, y + (dice.Unit() * 2 - 1) * r * 0.6f,
             r * (0.4f + dice.Unit() * 0.5f), RgbHex(colour, 60));
}

// A palm tree from its foot at (x, y), leaning by `lean` pixels at the top.
void Palm(Canvas& c, float x, float y, float height, float lean) {
    const Ramp trunk = MakeRamp(0x8A6038), leaf = MakeRamp(0x2E8A3A);
    const float tx = x + lean, ty = y - height;
    for (int k = 0; k < 10; ++k) {
        const float t0 = k / 10.0f, t1 = (k + 1) / 10.0f;
        auto at = [&](float t) { return std::pair{x + lean * t * t, y - height * t}; };
        const auto [ax, ay] = at(t0);
        const auto [bx, by] = at(t1);
        c.FillShaded(Capsule(ax, ay, bx, by, 4.5f - 2 * t0), trunk);
        c.Line(ax - 3, ay, ax + 3, ay - 1, trunk[0]);
    }
    for (int k = 0; k < 7; ++k) {
        const float a = -kPi * (0.05f + 0.9f * k / 6.0f), len = height * 0.45f;
        const float ex = tx + std::cos(a) * len, ey = ty - std::sin(a) * len * 0.4f + len * 0.35f;
        const float mx = tx + std::cos(a) * len * 0.5f, my = ty - std::sin(a) * len * 0.35f - 4;
        c.FillShaded(Polygon({tx, ty, mx, my - 4, ex, ey, mx, my + 3}), leaf);
    }
    for (const float d : {-3.0f, 2.0f}) c.FillBall(tx + d, ty + 4, 3, 3, MakeRamp(0x6A4A20));
}

// The pilot's card: the portrait doubled on a framed plate, the name under it.
void PilotCard(const ArtFrame& f, Canvas& c, int pilot, uint32_t plate, bool right) {
    const int x0 = right ? kRightStrip - 2 : 2, y0 = 58;
    const Canvas face =
        Resize(DrawNamed(f.request, "sprites", "spr_player_portrait", 48, 48, pilot + 1, 6), 96, 96);
    const Ramp frame = MakeRamp(plate);
    c.Fill(Rect(x0 - 3.0f, y0 - 3.0f, x0 + 99.0f, y0 + 121.0f), frame[0]);
    c.FillShaded(Rect(x0 - 2.0f, y0 - 2.0f, x0 + 98.0f, y0 + 120.0f), frame);
    c.Draw(face, x0, y0);
    const std::string name = kPilots[pilot];
    const int width = int(name.size()) * 12 - 2, tx = x0 + 48 - width / 2, ty = y0 + 101;
    DrawText(c, tx + 1, ty + 1, name, RgbHex(0x000000, 200), 2);
    DrawText(c, tx, ty, name, RgbHex(0xFFFFFF), 2);
}

// The pilot's ship flying up the left strip with its exhaust trail, and its shadow when the ground
// is seen from above.
void HeroShip(const ArtFrame& f, Canvas& c, int pilot, uint32_t trail, bool shadow, bool left) {
    const int size = 88, middle = left ? kLeftStrip / 2 : (kRightStrip + c.Width()) / 2,
              x0 = middle - size / 2, y0 = 70;
    const Canvas ship = DrawNamed(f.request, "sprites", kShips[pilot], size, size, 2, 5);
    for (int y = y0 + size - 14; y < c.Height(); ++y) {
        const float t = float(y - (y0 + size - 14)) / float(c.Height() - y0 - size + 14);
        const float w = 10 * (1 - t);
        c.Fill(Rect(middle - w, float(y), middle + w, y + 1.0f), RgbHex(trail, uint8_t(180 * (1 - t))));
    }
    if (shadow) {
        Canvas dark(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (ship.Get(x, y).a > 128) dark.Set(x, y, RgbHex(0x000000, 90));
        c.Draw(Resize(dark, size * 3 / 4, size * 3 / 4), x0 + 26, y0 + 44);
    }
    c.Draw(ship, x0, y0);
}

// Speed lines streaming down the strips.
void SpeedLines(Canvas& c, uint32_t colour, uint64_t seed) {
    Dice dice(seed);
    for (int i = 0; i < 40; ++i) {
        const float x = dice.Unit() < 0.5f ? dice.Unit() * kLeftStrip : kRightStrip + dice.Unit() * 96;
        const float y = dice.Unit() * c.Height(), len = 10 + dice.Unit() * 30;
        c.Fill(Rect(x, y, x + 1, y + len), RgbHex(colour, 70));
    }
}

// The horizon scenes of the first set, one a pilot.
void HorizonScene(Canvas& c, int pilot, uint64_t seed) {
    const int W = c.Width(), H = c.Height();
    switch (pilot) {
        case 0:  // dawn over the sea
            Gradient(c, 0, 180, 0x1C2E78, 0xB06890, 0xF8B070);
            Stars(c, 60, 60, seed);
            Sun(c, 60, 176, 22, 0xFFE8A0, 0xFFA060);
            CloudBank(c, 120, 16, 0xF8C8A8, 0x9A5A80, seed + 1);
            Sea(c, 180, 0x0C2450, 0x6A5A90, 60, 0xFFD890, seed + 2);
            break;
        case 1:  // the city at night under the moon
            Gradient(c, 0, H, 0x06061A, 0x201848, 0x603070);
            Stars(c, 150, 140, seed);
            Sun(c, 440, 40, 14, 0xF0F0E0, 0x8090C0);
            for (int k = 0; k < 4; ++k) {
                const float x = k < 2 ? 20.0f + k * 50 : 380.0f + (k - 2) * 70, a = 0.35f * (k % 2 ? 1 : -1);
                c.Fill(Polygon({x, float(H), x + std::sin(a) * 300 - 8, float(H) - 300,
                                x + std::sin(a) * 300 + 8, float(H) - 300}),
                       RgbHex(0xC0D0FF, 26));
            }
            Skyline(c, 150, 0x1A1830, 0xFFD870, seed + 1);
            break;
        case 2:  // the storm
            Gradient(c, 0, H, 0x141820, 0x38424E, 0x4A5868);
            CloudBank(c, 40, 30, 0x4A5260, 0x1C2028, seed + 1);
            CloudBank(c, 90, 24, 0x5A6270, 0x262A34, seed + 2);
            Lightning(c, 30, 60, 240, seed + 3);
            Lightning(c, 450, 70, 250, seed + 4);
            Ridges(c, 250, 40, 0x20262E, seed + 5);
            Rain(c, seed + 6);
            break;
        case 3:  // sunset over the mountains
            Gradient(c, 0, H, 0x2A1850, 0xC04878, 0xF8A060);
            Sun(c, 430, 150, 26, 0xFFE0A0, 0xFF8060);
            CloudBank(c, 70, 10, 0xF8B0A0, 0x8A4070, seed + 1);
            Ridges(c, 190, 60, 0x6A3A70, seed + 2);
            Ridges(c, 225, 50, 0x4A2656, seed + 3);
            Ridges(c, 262, 40, 0x2C1838, seed + 4);
            break;
        default:  // deep space
            Gradient(c, 0, H, 0x02020A, 0x0A0C24, 0x141838);
            Nebula(c, 60, 200, 50, 0xC040A0, seed);
            Nebula(c, 420, 60, 50, 0x4080E0, seed + 1);
            Stars(c, 400, H - 1, seed + 2);
            Planet(c, 430, 210, 30, 0xD08850);
            c.FillBall(40, 30, 10, 10, MakeRamp(0x9098A8));
            break;
    }
    (void)W;
}

// The second set: the pilot's own stage seen from above as the ship flies over it.
void GroundScene(const ArtFrame& f, Canvas& c, int pilot) {
    static const char* const kGround[] = {"bkg_st2water", "bkg_nightcitynew", "bkg_st4", "bkg_ST1citybkg",
                                          "bkg_sky"};
    c.Draw(DrawNamed(f.request, "backgrounds", kGround[pilot], c.Width(), c.Height(), 0, 1), 0, 0);
    // Shade the ground towards the edges so the ship and card stand out.
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float edge = std::abs(y - c.Height() / 2.0f) / (c.Height() / 2.0f);
            c.Blend(x, y, RgbHex(0x000010, uint8_t(30 + 80 * edge * edge)));
        }
    if (pilot == 0)
        c.Draw(DrawNamed(f.request, "backgrounds", "bkg_clouds", c.Width(), c.Height(), 0, 1), 0, 0);
}

// The secret wallpaper: a beach at sunset framed in gold, the five ships flying over the sea, palms
// on either side.
void Beach(const ArtFrame& f, Canvas& c, uint64_t seed) {
    const int W = c.Width(), H = c.Height();
    Gradient(c, 0, 150, 0x241C6A, 0xE0608A, 0xFFC070);
    Stars(c, 50, 40, seed);
    Sun(c, 240, 140, 34, 0xFFF0B0, 0xFFA050);
    CloudBank(c, 60, 12, 0xFFC8B0, 0xA05088, seed + 1);
    CloudBank(c, 110, 8, 0xFFD8B0, 0xC06080, seed + 2);
    Sea(c, 150, 0x1A4A90, 0x8A5A98, 240, 0xFFE0A0, seed + 3);
    // The sand, a wave's foam along its edge, shells.
    const Ramp sand = MakeRamp(0xF0D090);
    std::vector<float> shore = {0, float(H)};
    for (int x = 0; x <= W; x += 16) {
        shore.push_back(float(x));
        shore.push_back(214 + 8 * std::sin(x * 0.03f) + 4 * std::sin(x * 0.11f));
    }
    shore.push_back(float(W));
    shore.push_back(float(H));
    c.FillShaded(Polygon(shore), sand);
    for (int x = 0; x < W; ++x) {
        const float y = 212 + 8 * std::sin(x * 0.03f) + 4 * std::sin(x * 0.11f);
        c.Fill(Rect(float(x), y - 1, x + 1.0f, y + 2 + 1.5f * std::sin(x * 0.4f)), RgbHex(0xF8FCFF, 220));
    }
    Dice dice(seed + 4);
    for (int i = 0; i < 40; ++i)
        c.Set(dice.Range(0, W - 1), dice.Range(226, H - 4), RgbHex(dice.Range(0, 1) ? 0xFFF0E0 : 0xC8A070));
    // A parasol and a towel on the left, a surfboard on the right.
    c.Line(60, 200, 60, 250, RgbHex(0x603820));
    c.FillShaded(Polygon({28, 206, 60, 186, 92, 206}), MakeRamp(0xE04050));
    c.Fill(Polygon({44, 200, 60, 190, 52, 203}), RgbHex(0xFFFFFF));
    c.Fill(Polygon({70, 200, 60, 190, 76, 203}), RgbHex(0xFFFFFF));
    c.FillShaded(Rect(30, 240, 56, 256), MakeRamp(0x40A0E0));
    c.Fill(Rect(30, 246, 56, 249), RgbHex(0xFFFFFF));
    c.FillShaded(Capsule(412, 250, 440, 210, 5), MakeRamp(0xFFD040));
    c.Line(416, 245, 436, 215, RgbHex(0xE04030));
    Palm(c, 18, 262, 150, 30);
    Palm(c, 470, 266, 160, -36);
    Palm(c, 446, 258, 110, -18);
    // The five ships in a V over the sea, the lead in the left strip.
    for (int i = 0; i < 5; ++i) {
        const Canvas ship = DrawNamed(f.request, "sprites", kShips[i], 36, 36, 2, 5);
        static constexpr int kAt[5][2] = {{30, 70}, {6, 100}, {56, 100}, {398, 60}, {440, 60}};
        c.Draw(ship, kAt[i][0], kAt[i][1]);
    }
    // A gold frame with corner gems, and sparkles.
    const Ramp gold = MakeRamp(0xE0B030);
    c.FillShaded(Minus(Rect(0, 0, float(W), float(H)), Rect(5, 5, W - 5.0f, H - 5.0f)), gold);
    c.Fill(Minus(Rect(2, 2, W - 2.0f, H - 2.0f), Rect(3, 3, W - 3.0f, H - 3.0f)), gold[4]);
    for (const float x : {6.0f, W - 7.0f})
        for (const float y : {6.0f, H - 7.0f}) {
            c.FillBall(x, y, 7, 7, gold);
            c.FillBall(x, y, 4, 4, MakeRamp(0x40C8F0));
        }
    for (int i = 0; i < 24; ++i) {
        const float x = dice.Unit() < 0.5f ? 10 + dice.Unit() * 80 : 390 + dice.Unit() * 80,
                    y = 12 + dice.Unit() * 180;
        c.Line(x - 2, y, x + 2, y, RgbHex(0xFFF8D0, 220));
        c.Line(x, y - 2, x, y + 2, RgbHex(0xFFF8D0, 220));
    }
}

}  // namespace

void DrawWallpaper(const ArtFrame& f, Canvas& canvas) {
    const std::string& n = f.request.name;
    const uint64_t seed = HashName(n.c_str());
    Canvas c(480, 270);
    if (f.NameHas("secret")) {
        Beach(f, c, seed);
    } else {
        // bkg_new<pilot> for the first set, bkg_wallpaper1 to 5 in pilot order for the second.
        int pilot = 0;
        const bool first = f.NameStarts("bkg_new");
        for (int k = 0; k < 5; ++k)
            if (first ? n == std::string("bkg_new") + (kShips[k] + 4)
                      : n == "bkg_wallpaper" + std::to_string(k + 1))
                pilot = k;
        static constexpr uint32_t kColours[] = {0x3C6CD8, 0xD04848, 0x40A060, 0xD060A0, 0xE0A030};
        if (first) {
            HorizonScene(c, pilot, seed);
            HeroShip(f, c, pilot, 0xFFD080, false, true);
        } else {
            GroundScene(f, c, pilot);
            SpeedLines(c, 0xFFFFFF, seed);
            HeroShip(f, c, pilot, 0x90E0FF, true, false);
        }
        // The second set mirrors the first: the card on the left, the ship on the right.
        PilotCard(f, c, pilot, kColours[pilot], first);
    }
    canvas.Draw(c.Width() == f.Width() && c.Height() == f.Height() ? c : Resize(c, f.Width(), f.Height()), 0,
                0);
}
