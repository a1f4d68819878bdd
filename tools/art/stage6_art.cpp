// Stage 6: the mid-boss with its rifle, the boss's great first form whose two arm guns swing in
// toward its body, the small second form, its afterimage, and the wrecks of all three. Craft are
// drawn facing the player, down the screen; a wreck is its craft burnt and tumbled on its side.
#include <cmath>
#include <string>

#include "game/stage6_boss/onishin_guns.h"
#include "tools/art/art_kit.h"

namespace {

constexpr float kTau = 6.2831853f;

// ---- The mid-boss ----

// A heavy mecha: thrusters on its back (top), a shield on its right arm, a rifle in its left hand
// whose muzzle is the shot origin (x - 7, y + 12). Frames 0 to 5 idle, 6 and 7 raise the rifle, 8
// to 10 fire, 11 holds.
void Brannic(Canvas& c, int frame) {
    const Ramp armour = MakeRamp(0x5A6484), plate = MakeRamp(0x8C94B0), dark = MakeRamp(0x2E3244),
               trim = MakeRamp(0xB03C5C);
    const float pulse = 0.5f + 0.5f * std::sin(frame * kTau / 6);
    for (const float tx : {13.0f, 29.0f}) {
        c.FillShaded(Rect(tx - 4, 2, tx + 4, 12), dark);
        DrawEngineFlame(c, tx, 2, 2.5f, -3 - 2 * pulse, frame / 6.0f);
    }
    c.FillShaded(Polygon({9, 12, 33, 12, 31, 40, 26, 46, 16, 46, 11, 40}), armour);
    c.FillShaded(Rect(15, 18, 27, 34), plate);
    c.Fill(Rect(19, 22, 23, 30), trim[2]);
    for (const float sx : {6.0f, 36.0f}) c.FillBall(sx, 18, 6, 7, plate);
    c.FillShaded(Ellipse(21, 45, 5, 4), plate);
    c.Fill(Rect(18, 45, 24, 47), WithAlpha(RgbHex(0xFF5080), uint8_t(160 + 90 * pulse)));
    // Shield arm on the right, rifle arm on the left.
    c.FillShaded(Capsule(36, 22, 35, 38, 3), dark);
    c.FillShaded(Polygon({31, 34, 40, 32, 41, 52, 33, 56}), trim);
    const float raise = frame < 6 ? 0 : frame < 8 ? (frame - 5) * 2.0f : 6;
    c.FillShaded(Capsule(6, 22, 10, 34 - raise, 3), dark);
    c.FillShaded(Rect(11, 30 - raise, 17, 44), armour);
    c.Fill(Rect(13, 38, 15, 46), RgbHex(0x1A1C24));
    c.Outline(dark[0]);
    if (frame >= 8 && frame <= 10) {
        const float flash = 3.0f + (frame - 8) * 1.5f;
        Glow(c, 14, 47, flash + 2, RgbHex(0xFF9040, 200));
        c.Fill(Ellipse(14, 47, flash * 0.5f, flash * 0.7f), RgbHex(0xFFF0C0));
    }
}

// ---- The boss, first form ----

// A towering armoured figure in the top half (its body within x 48..103, y 0..72), two long arms
// reaching down and out to cannons that hang at the gun points.
void Onishin(Canvas& c, int frame) {
    const Ramp armour = MakeRamp(0x48506A), plate = MakeRamp(0x7A84A4), dark = MakeRamp(0x24283A),
               crimson = MakeRamp(0xB03C5C), gold = MakeRamp(0xC8A048);
    const float ox = 76, oy = 80;
    const float pulse = 0.5f + 0.5f * std::sin(frame * kTau / 7);
    // The arm guns by frame, from the origin (ox, oy): the swing brings them in and up.
    const stage6::Guns g = stage6::guns_of(frame);
    // Back wings, then the body.
    for (const float side : {-1.0f, 1.0f}) {
        c.FillShaded(Polygon({ox + side * 8, 4, ox + side * 27, 0, ox + side * 27, 30, ox + side * 14, 40}),
                     dark);
        c.Fill(
            Rect(std::min(ox + side * 24, ox + side * 26), 4, std::max(ox + side * 24, ox + side * 26), 26),
            crimson[3]);
    }
    c.FillShaded(Polygon({ox - 18, 8, ox + 18, 8, ox + 22, 40, ox + 12, 64, ox - 12, 64, ox - 22, 40}),
                 armour);
    c.FillShaded(Polygon({ox - 12, 14, ox + 12, 14, ox + 10, 40, ox, 48, ox - 10, 40}), plate);
    c.FillBall(ox, 28, 5, 6, MakeRamp(0xFF5080));
    Glow(c, ox, 28, 9, WithAlpha(RgbHex(0xFF5080), uint8_t(90 + 100 * pulse)));
    // The helm, facing the player, horns swept back.
    c.FillShaded(Ellipse(ox, 62, 9, 9), armour);
    c.FillShaded(Polygon({ox - 8, 58, ox - 15, 50, ox - 4, 55}), gold);
    c.FillShaded(Polygon({ox + 8, 58, ox + 15, 50, ox + 4, 55}), gold);
    c.Fill(Rect(ox - 5, 64, ox + 5, 66), RgbHex(0x60E0F0));
    // Shoulders, arms to the gun points, and the cannons.
    for (const float side : {-1.0f, 1.0f}) {
        const float sx = ox + side * 24, sy = 20;
        const float gx = ox + side * g.dx, gy = oy + g.dy;
        const float ex = (sx + gx) / 2 + side * 8, ey = (sy + gy) / 2 - 4;
        c.FillShaded(Capsule(sx, sy, ex, ey, 6), dark);
        c.FillBall(ex, ey, 6, 6, plate);
        c.FillShaded(Capsule(ex, ey, gx, gy - 8, 5), armour);
        c.FillBall(sx, sy, 9, 8, plate);
        c.FillShaded(Rect(gx - 5, gy - 14, gx + 5, gy - 1), crimson);
        c.Fill(Rect(gx - 2, gy - 2, gx + 2, gy + 2), RgbHex(0x14161E));
    }
    c.Outline(dark[0]);
    for (const float side : {-1.0f, 1.0f}) {
        const float glow = frame >= 7 ? 2.5f + 2.5f * (1 - std::fabs(frame - 10.0f) / 3) : 1.5f + pulse;
        Glow(c, ox + side * g.dx, oy + g.dy, glow + 2, RgbHex(0xFF7090, 200));
    }
}

// ---- The boss, second form, and its afterimage ----

// A slight masked figure in a flowing cloak, at the centre; frames 0 to 2 flare up as it appears,
// 3 to 5 breathe its aura, 6 and 7 dim.
void OnishinTwo(Canvas& c, int frame, uint8_t alpha = 255, uint32_t tint = 0) {
    const auto tinted = [&](uint32_t rgb) { return MakeRamp(tint != 0 ? tint : rgb); };
    const Ramp cloak = tinted(0x3A2E4E), body = tinted(0x6A7090), mask = tinted(0xE8E0D8),
               dark = MakeRamp(0x18141E);
    const float aura = frame < 3 ? 12.0f + frame * 4 : frame < 6 ? 19 + 2 * std::sin(frame * kTau / 3) : 15;
    Canvas fig(c.Width(), c.Height());
    fig.FillShaded(Polygon({21, 6, 31, 14, 35, 38, 27, 34, 21, 40, 15, 34, 7, 38, 11, 14}), cloak);
    fig.FillShaded(Polygon({21, 10, 27, 16, 25, 30, 21, 33, 17, 30, 15, 16}), body);
    fig.FillBall(21, 27, 5, 5, mask);
    fig.Fill(Rect(18, 27, 20, 29), RgbHex(0xFF3060));
    fig.Fill(Rect(22, 27, 24, 29), RgbHex(0xFF3060));
    fig.Fill(Capsule(13, 20, 9, 30, 1.5f), body[3]);
    fig.Fill(Capsule(29, 20, 33, 30, 1.5f), body[3]);
    fig.Outline(dark[0]);
    Glow(c, 21, 22, aura, RgbHex(tint != 0 ? tint : 0xB050FF, uint8_t(150 * alpha / 255)));
    for (int y = 0; y < fig.Height(); ++y)
        for (int x = 0; x < fig.Width(); ++x) {
            Rgba p = fig.Get(x, y);
            if (p.a == 0) continue;
            p.a = uint8_t(p.a * alpha / 255);
            c.Blend(x, y, p);
        }
}

// The trail: the figure's outline in violet light, paler and wider each frame.
void Afterimage(Canvas& c, int frame, int frames) {
    const float t = frames > 1 ? float(frame) / float(frames - 1) : 0;
    OnishinTwo(c, 4, uint8_t(170 - 150 * t), 0x9A60E0);
    Glow(c, 21, 24, 6 + 10 * t, RgbHex(0xC090FF, uint8_t(80 - 60 * t)));
}

// ---- Wrecks ----

// The wreck's canvas is its craft's turned: the broken craft lies on its side.
void Wreck(Canvas& c, int w, int h, void (*craft)(Canvas&, int), const std::string& name) {
    Canvas whole(w, h);
    craft(whole, 0);
    Canvas lying = w == c.Width() ? whole : TurnLeft(whole);
    Char(lying, HashName(name.c_str()));
    c.Draw(lying, 0, 0);
}

void OnishinTwoStill(Canvas& c, int) {
    OnishinTwo(c, 6);
}

}  // namespace

bool DrawStage6Art(const ArtFrame& f, Canvas& c) {
    const std::string& n = f.request.name;
    if (n == "spr_brannic") {
        Brannic(c, f.frame);
    } else if (n == "spr_onishin1") {
        Onishin(c, f.frame);
    } else if (n == "spr_onishin2") {
        OnishinTwo(c, f.frame);
    } else if (n == "spr_onishinafter") {
        Afterimage(c, f.frame, f.frames);
    } else if (n == "spr_brannicfired") {
        Wreck(c, 42, 60, Brannic, n);
    } else if (n == "spr_onishinfried") {
        Wreck(c, 152, 160, Onishin, n);
    } else if (n == "spr_onishin2fried") {
        Wreck(c, 42, 42, OnishinTwoStill, n);
    } else {
        return false;
    }
    return true;
}
