// The final boss: the winged fortress of its first form with its two wing guns, the slim mecha of
// its second form with its gun arm, the burning core of its last form, their wrecks, and the warp
// tunnel's ring and backdrop. The guns sit where the forms fire from on each frame.
#include <cmath>
#include <string>

#include "tools/art/art_kit.h"

namespace {

constexpr float kPi = 3.14159265f;

// The first form: a wide dark-violet fortress, nose down, its wing guns at (+-46, +15) from the
// middle while idle, drawn in to +-40 then +-30 while firing.
void Fortress(const ArtFrame& f, Canvas& c) {
    const float cx = 65, cy = 67;
    const bool firing = f.frame >= 7;
    const float span = f.frame == 7 || f.frame == 15 ? 40 : firing ? 30 : 46;
    const float gunY = cy + (f.frame == 7 || f.frame == 15 ? 20 : 15);
    const Ramp hull = MakeRamp(0x4A3A6A), armour = MakeRamp(0x7A6A9A), dark = MakeRamp(0x2A2238);
    // Wings swept back from the body to the guns, the left one drawn and mirrored.
    c.FillShaded(Polygon({cx - 10, cy - 40, cx - span - 16, cy - 4, cx - span - 18, gunY + 14, cx - span + 2,
                          gunY + 20, cx - 10, cy + 30}),
                 hull);
    c.FillShaded(Polygon({cx - 12, cy - 30, cx - span - 6, cy + 2, cx - span, gunY + 8, cx - 12, cy + 16}),
                 armour);
    c.FillShaded(Capsule(cx - span, gunY - 14, cx - span, gunY + 2, 6), dark);
    c.FillBall(cx - span, gunY, 5, 5, armour);
    c.MirrorLeftToRight();
    // The body: a long hull with a crest, the core glowing through its middle.
    c.FillShaded(Ellipse(cx, cy - 4, 17, 52), hull);
    c.FillShaded(Ellipse(cx, cy - 14, 9, 30), armour);
    c.FillShaded(Polygon({cx - 6, cy + 30, cx + 6, cy + 30, cx, cy + 58}), dark);
    const float pulse = 0.5f + 0.5f * std::sin(f.frame * 2 * kPi / (firing ? 9 : 7));
    Glow(c, cx, cy, 10 + 4 * pulse, RgbHex(0xFF3060, uint8_t(150 + 80 * pulse)));
    c.FillBall(cx, cy, 5, 5, MakeRamp(0xFF6080));
    for (const float side : {-1.0f, 1.0f}) {
        DrawEngineFlame(c, cx + side * 9, cy - 58, 5, 8, f.Phase());
        if (firing) Glow(c, cx + side * span, gunY + 4, 7, RgbHex(0xFFB040, 200));
    }
    c.Outline(dark[0]);
}

// The second form: a slim mecha with a gun arm on its left, lowered while firing; its muzzle is at
// the form's firing point of the frame.
void Mecha(const ArtFrame& f, Canvas& c) {
    const float cx = 21, cy = 25;
    float dx = -12, dy = 10;
    if (f.frame == 5) dx = -10, dy = 10;
    if (f.frame == 6) dx = -9, dy = 13;
    if (f.frame == 7 || f.frame == 10) dx = -9, dy = 14;
    if (f.frame == 8 || f.frame == 9) dx = -9, dy = 17;
    const Ramp hull = MakeRamp(0x8A2A3A), armour = MakeRamp(0xC0C0D0), dark = MakeRamp(0x301820);
    // Wings behind, then the legs above (the mecha flies head down), the body and the head.
    c.FillShaded(Polygon({cx - 3, cy - 8, cx - 20, cy - 22, cx - 16, cy - 4, cx - 4, cy + 4}), hull);
    c.FillShaded(Polygon({cx + 3, cy - 8, cx + 20, cy - 22, cx + 16, cy - 4, cx + 4, cy + 4}), hull);
    c.FillShaded(Capsule(cx - 4, cy - 22, cx - 4, cy - 8, 3), armour);
    c.FillShaded(Capsule(cx + 4, cy - 22, cx + 4, cy - 8, 3), armour);
    c.FillShaded(Ellipse(cx, cy, 8, 11), armour);
    c.FillShaded(Ellipse(cx, cy + 1, 5, 7), hull);
    c.FillBall(cx, cy + 13, 4, 4, armour);
    c.Fill(Rect(cx - 2, cy + 13, cx + 3, cy + 15), RgbHex(0x40FFD0));
    c.FillShaded(Capsule(cx + 8, cy - 4, cx + 11, cy + 8, 2.5f), armour);
    c.FillShaded(Capsule(cx - 8, cy - 4, cx + dx, cy + dy - 3, 3), dark);
    c.FillBall(cx + dx, cy + dy - 1, 3, 3, armour);
    if (f.frame >= 5 && f.frame <= 10) Glow(c, cx + dx, cy + dy, 4, RgbHex(0xFFE080, 220));
    c.Outline(dark[0]);
}

// The last form: a burning core in a cage of blades, pulsing while idle and flaring while firing.
void Core(const ArtFrame& f, Canvas& c) {
    const float cx = 21, cy = 30;
    const bool firing = f.frame >= 4;
    const float pulse = firing ? 1.0f : 0.5f + 0.5f * std::sin(f.frame * kPi / 2);
    const Ramp blade = MakeRamp(0xE0D8F0), dark = MakeRamp(0x302848);
    Glow(c, cx, cy, 18 + 3 * pulse, RgbHex(firing ? 0xFFFFFF : 0xFF60C0, uint8_t(120 + 100 * pulse)));
    for (int k = 0; k < 4; ++k) {
        const float a = (k + 0.5f) * kPi / 2 + (firing ? 0.15f * (f.frame - 4) : 0);
        const float tx = cx + std::cos(a) * 19, ty = cy + std::sin(a) * 28;
        c.FillShaded(Polygon({cx + std::cos(a + 0.5f) * 8, cy + std::sin(a + 0.5f) * 10, tx, ty,
                              cx + std::cos(a - 0.5f) * 8, cy + std::sin(a - 0.5f) * 10}),
                     blade);
    }
    c.FillBall(cx, cy, 7, 10, MakeRamp(firing ? 0xFFE0F0 : 0xFF4090));
    c.FillShaded(Polygon({cx - 3, cy - 27, cx + 3, cy - 27, cx, cy - 14}), dark);
    c.FillShaded(Polygon({cx - 3, cy + 27, cx + 3, cy + 27, cx, cy + 14}), dark);
    c.Outline(dark[0]);
}

// The warp ring: a red swirl on black, brightest in a band two thirds out.
void WarpRing(const ArtFrame& f, Canvas& c) {
    const float r0 = f.Width() / 2.0f;
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) {
            const float dx = x + 0.5f - r0, dy = y + 0.5f - r0, r = std::hypot(dx, dy) / r0;
            const float band = std::exp(-std::pow((r - 0.7f) / 0.16f, 2.0f));
            const float swirl = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 6 + r * 14);
            const float v = band * (0.35f + 0.65f * swirl);
            c.Set(x, y, Rgba{uint8_t(255 * v), uint8_t(60 * v * v), uint8_t(40 * v * v), 255});
        }
}

}  // namespace

bool DrawFinalBossArt(const ArtFrame& f, Canvas& canvas) {
    const std::string& n = f.request.name;
    if (n == "spr_rakuga1") {
        Fortress(f, canvas);
    } else if (n == "spr_rakuga2") {
        Mecha(f, canvas);
    } else if (n == "spr_rakugafinal") {
        Core(f, canvas);
    } else if (n == "spr_rakugafried" || n == "spr_rakugafried2") {
        const ArtFrame intact{f.request, 0, 1};
        if (n == "spr_rakugafried")
            Fortress(intact, canvas);
        else
            Core(intact, canvas);
        Char(canvas, HashName(n.c_str()));
    } else if (n == "spr_warp2") {
        WarpRing(f, canvas);
    } else if (n == "spr_dbluepixel") {
        canvas.Clear(RgbHex(0x000040));
    } else {
        return false;
    }
    return true;
}
