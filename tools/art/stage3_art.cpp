// Stage 3: the cloud layer's patches, the flying tank, the battleship (hull, core, scenery and
// wreck), the second form and the third form with its firing frames, and their wrecks. Craft are
// drawn nose down, as they fly at the player.
#include <cmath>
#include <string>

#include "tools/art/art_kit.h"

namespace {

// ---- The cloud layer ----

// Grey patches with soft edges, at most 0.63 opaque, clear between them; every blob wraps round
// both sides so the image tiles.
void CloudPatches(const ArtFrame& f, Canvas& canvas) {
    const int W = f.Width(), H = f.Height();
    struct Blob {
        float x, y, rx, ry;
    };
    std::vector<Blob> blobs;
    Dice dice(HashName(f.request.name.c_str()));
    for (int patch = 0; patch < 9; ++patch) {
        const float px = dice.Unit() * W, py = dice.Unit() * H;
        const int parts = dice.Range(4, 8);
        for (int i = 0; i < parts; ++i)
            blobs.push_back({px + (dice.Unit() * 2 - 1) * 34, py + (dice.Unit() * 2 - 1) * 16,
                             12 + dice.Unit() * 16, 8 + dice.Unit() * 9});
    }
    auto density = [&](float x, float y) {
        float d = 0;
        for (const Blob& b : blobs) {
            float dx = std::fmod(std::fabs(x - b.x), float(W)), dy = std::fmod(std::fabs(y - b.y), float(H));
            dx = std::min(dx, W - dx), dy = std::min(dy, H - dy);
            d += std::exp(-(dx * dx) / (b.rx * b.rx) - (dy * dy) / (b.ry * b.ry));
        }
        return d;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float d = density(x + 0.5f, y + 0.5f);
            const float cover = std::clamp((d - 0.35f) / 0.9f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            // Lit from above: a patch is lighter where it thins out upward.
            const float lit = std::clamp(0.5f + (d - density(x + 0.5f, y - 2.5f)) * 0.6f, 0.0f, 1.0f);
            const Rgba grey = Mix(RgbHex(0x9CA4AE), RgbHex(0xE4E8EC), lit);
            canvas.Set(x, y, WithAlpha(grey, uint8_t(std::lround(160 * cover * cover * (3 - 2 * cover)))));
        }
}

// ---- The flying tank ----

void FlyingTank(const ArtFrame& f, Canvas& c) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const Ramp hull = MakeRamp(0x6A7450), dark = MakeRamp(0x3E4438), fan = MakeRamp(0x707880);
    // Four lift fans on outriggers, the hull between them, nose down.
    for (const float fy : {H * 0.24f, H * 0.74f}) {
        c.FillShaded(Rect(cx - W * 0.44f, fy - 3, cx, fy + 3), dark);
        c.FillBall(cx - W * 0.36f, fy, W * 0.13f, W * 0.13f, fan);
        c.Fill(Ellipse(cx - W * 0.36f, fy, W * 0.09f, W * 0.09f), RgbHex(0x202428));
        Glow(c, cx - W * 0.36f, fy, W * 0.08f, RgbHex(0x80D0FF, 150));
    }
    c.FillShaded(
        Polygon({cx, H * 0.04f, cx - W * 0.22f, H * 0.12f, cx - W * 0.24f, H * 0.84f, cx, H * 0.97f}), hull);
    c.FillShaded(Rect(cx - W * 0.16f, H * 0.3f, cx, H * 0.7f), MakeRamp(0x7E8860));
    c.Fill(Rect(cx - W * 0.2f, H * 0.86f, cx - W * 0.05f, H * 0.89f), RgbHex(0xE0C040));
    c.MirrorLeftToRight();
    c.Outline(dark[0]);
}

// ---- The battleship ----

constexpr float kOrbX = 52, kOrbY = 90;  // the orbs, from the origin

// The hull seen from above, stern up, bow down toward the player; the orbs in their sponsons.
Canvas BattleshipHull(const ArtFrame& f) {
    Canvas c(f.Width(), f.Height());
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const float ox = float(f.request.xOrigin), oy = float(f.request.yOrigin);
    const Ramp steel = MakeRamp(0x7A8290), deck = MakeRamp(0x9C968A), dark = MakeRamp(0x4A505A);
    c.FillShaded(Polygon({cx, 4, cx - W * 0.3f, 10, cx - W * 0.38f, 60, cx - W * 0.38f, H * 0.7f,
                          cx - W * 0.16f, H * 0.93f, cx, H - 2}),
                 steel);
    const Shape deck_area = Polygon({cx, 12, cx - W * 0.26f, 18, cx - W * 0.32f, 62, cx - W * 0.32f,
                                     H * 0.69f, cx - W * 0.12f, H * 0.9f, cx, H * 0.96f});
    c.Fill(deck_area, deck[2]);
    // Planks across the deck.
    for (int y = 24; y < H * 0.94f; y += 9)
        for (int x = 0; x < int(cx); ++x)
            if (deck_area(x, y)) c.Set(x, y, deck[1]);
    // The sponsons of the orbs.
    c.FillShaded(Ellipse(ox - kOrbX, oy + kOrbY, 17, 22), dark);
    c.FillBall(ox - kOrbX, oy + kOrbY, 11, 11, MakeRamp(0xC04060));
    Glow(c, ox - kOrbX, oy + kOrbY, 10, RgbHex(0xFF90C0, 200));
    // Gun turrets on the centre line, fore and aft.
    for (const float ty : {H * 0.08f, H * 0.16f, H * 0.7f, H * 0.8f}) {
        c.FillShaded(Ellipse(cx, ty, 10, 9), dark);
        c.FillShaded(Rect(cx - 5, ty, cx - 2, ty + 20), MakeRamp(0x5A6068));
    }
    c.MirrorLeftToRight();
    c.Outline(dark[0]);
    return c;
}

// The bridge and its core, inside the box where the boss can be hit.
void BattleshipCore(Canvas& c) {
    const float cx = c.Width() / 2.0f;
    const Ramp tower = MakeRamp(0x8A909C), dark = MakeRamp(0x3A3E48);
    c.FillShaded(Polygon({cx, 84, cx - 22, 92, cx - 24, 158, cx, 164}), tower);
    c.FillShaded(Rect(cx - 16, 100, cx, 118), dark);
    c.MirrorLeftToRight();
    for (int k = 0; k < 4; ++k) c.Fill(Rect(cx - 14 + 8 * k, 104, cx - 9 + 8 * k, 108), RgbHex(0x90E0FF));
    c.FillBall(cx, 138, 12, 12, MakeRamp(0xD03838));
    Glow(c, cx, 138, 14, RgbHex(0xFFB060, 220));
    c.Outline(dark[0]);
}

// ---- The second form: a hornet-striped gunship with two pods ----

void SecondForm(const ArtFrame& f, Canvas& c) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const float ox = float(f.request.xOrigin), oy = float(f.request.yOrigin);
    const Ramp body = MakeRamp(0xE0B030), stripe = MakeRamp(0x2A2620), pod = MakeRamp(0x707A88);
    c.Fill(Ellipse(cx - W * 0.22f, H * 0.22f, W * 0.22f, H * 0.16f), RgbHex(0xC8E8FF, 110));  // wing
    c.FillShaded(Rect(ox - 27 - 3, oy - 10, ox - 27 + 3, oy + 12), pod);  // pod arm and barrel
    c.FillBall(ox - 27, oy + 2, 8, 10, pod);
    c.Fill(Rect(ox - 27 - 1, oy + 8, ox - 27 + 2, oy + 14), RgbHex(0x202020));
    c.FillShaded(Ellipse(cx, H * 0.45f, W * 0.2f, H * 0.42f), body);
    const Shape abdomen = Ellipse(cx, H * 0.45f, W * 0.2f, H * 0.42f);
    for (const float y : {H * 0.3f, H * 0.5f, H * 0.7f}) {
        const Shape band = Rect(0, y, cx, y + H * 0.07f);
        c.Fill([&](int px, int py) { return abdomen(px, py) && band(px, py); }, stripe[2]);
    }
    c.MirrorLeftToRight();
    c.FillBall(cx, H * 0.86f, W * 0.07f, H * 0.08f, MakeRamp(0xD04040));  // the sensor eye, facing down
    c.Outline(stripe[0]);
}

// ---- The third form: a mecha with a gun arm; frame 2 fires, frame 1 cools ----

void ThirdForm(const ArtFrame& f, Canvas& c) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const float ox = float(f.request.xOrigin), oy = float(f.request.yOrigin);
    const Ramp armour = MakeRamp(0xD0D4DC), trim = MakeRamp(0x3060B0), dark = MakeRamp(0x3A3E48);
    Canvas body(f.Width(), f.Height());
    body.FillShaded(Rect(cx - W * 0.2f, H * 0.62f, cx - W * 0.06f, H * 0.9f), dark);  // legs
    body.FillShaded(
        Polygon({cx, H * 0.2f, cx - W * 0.24f, H * 0.28f, cx - W * 0.18f, H * 0.66f, cx, H * 0.7f}),
        armour);                                                         // chest
    body.FillBall(cx - W * 0.34f, H * 0.3f, W * 0.14f, H * 0.1f, trim);  // shoulder
    body.MirrorLeftToRight();
    body.FillBall(cx, H * 0.14f, W * 0.12f, H * 0.1f, armour);  // head
    body.Fill(Rect(cx - 3, H * 0.15f, cx + 3, H * 0.18f), RgbHex(0xFF5050));
    // The gun arm on the right of the picture's left side, its muzzle where the shots leave.
    const float mx = ox - 5, my = oy + 20;
    body.FillShaded(Capsule(mx, H * 0.34f, mx, my - 2, 3.0f), MakeRamp(0x5A6068));
    body.Fill(Rect(mx - 1, my - 3, mx + 2, my), RgbHex(0x181818));
    body.Outline(dark[0]);
    c.Draw(body, 0, 0);
    // The flash, then its afterglow.
    if (f.frame == 2) {
        Glow(c, mx + 0.5f, my + 1, 9, RgbHex(0xFFE080, 255));
        c.Fill(Ellipse(mx + 0.5f, my + 1.5f, 2.5f, 3.5f), RgbHex(0xFFFFF0));
    } else if (f.frame == 1) {
        Glow(c, mx + 0.5f, my, 6, RgbHex(0xFF9040, 230));
        c.Fill(Ellipse(mx + 0.5f, my, 1.5f, 1.5f), RgbHex(0xFFD080));
    }
}

// ---- Dispatch ----

bool DrawIntact(const std::string& name, const ArtFrame& f, Canvas& c) {
    if (name == "spr_flytank") {
        FlyingTank(f, c);
    } else if (name == "spr_battleship") {
        c.Draw(BattleshipHull(f), 0, 0);
    } else if (name == "spr_bathitbox") {
        BattleshipCore(c);
    } else if (name == "spr_batfake") {
        c.Draw(BattleshipHull(f), 0, 0);
        BattleshipCore(c);
    } else if (name == "spr_notthebees") {
        SecondForm(f, c);
    } else if (name == "spr_yamada") {
        ThirdForm(f, c);
    } else {
        return false;
    }
    return true;
}

// The wrecks burn the craft they come from (the battleship's with its core).
const char* WreckOf(const std::string& name) {
    if (name == "spr_friedflytank") return "spr_flytank";
    if (name == "obj_batshipfried") return "spr_batfake";
    if (name == "spr_beefried") return "spr_notthebees";
    if (name == "spr_yamfried") return "spr_yamada";
    return nullptr;
}

}  // namespace

bool DrawStageThreeArt(const ArtFrame& f, Canvas& canvas) {
    const std::string& name = f.request.name;
    if (f.request.kind == "backgrounds") {
        if (name != "bkg_cloud") return false;
        CloudPatches(f, canvas);
        return true;
    }
    if (const char* craft = WreckOf(name)) {
        ArtRequest base = f.request;
        base.name = craft;
        DrawIntact(craft, ArtFrame{base, 0, 1}, canvas);
        Char(canvas, HashName(name.c_str()));
        return true;
    }
    return DrawIntact(name, f, canvas);
}
