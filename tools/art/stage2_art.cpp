// Stage 2's own art: the biker gang and its leader. The boss's bike, its turns, the jet it becomes
// and the rider's head share one armoured shell of hexagonal plates; the bikers ride smaller bikes
// in their gang colours; the mid-boss is a wide gunship. Every craft faces down the screen, and
// the wrecks drawn turned by the game are drawn turned back here.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/art/art_kit.h"

namespace {

constexpr uint32_t kShell = 0x3E6E64, kTrim = 0xD8B048, kPaint = 0xC83C3C, kLeather = 0x2C2C3A;
constexpr uint32_t kTyre = 0x26262C, kChrome = 0xB8C0C8, kCoat = 0xE8E4DA, kLamp = 0xFFF0B0;

// The pixels both shapes cover.
Shape Both(const Shape& a, const Shape& b) {
    return Minus(a, Minus(a, b));
}

// A hexagon of radius r about (cx, cy), flat sides left and right.
std::vector<float> Hexagon(float cx, float cy, float r) {
    std::vector<float> xy;
    for (int k = 0; k < 6; ++k) {
        const float a = 3.14159265f / 3 * float(k) + 3.14159265f / 6;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return xy;
}

// The armoured shell: plates of lighter hexagons inside a darker rim, a gold edge.
void DrawShell(Canvas& c, const Shape& body, float cx, float cy, float plate) {
    const Ramp shell = MakeRamp(kShell), trim = MakeRamp(kTrim);
    c.FillShaded(body, trim);
    // Shrink the body by one pixel for the gold edge to show.
    const Shape inner = [body](int x, int y) {
        return body(x, y) && body(x - 1, y) && body(x + 1, y) && body(x, y - 1) && body(x, y + 1);
    };
    c.FillShaded(inner, shell);
    const float step = plate * 1.75f;
    for (int row = -3; row <= 3; ++row)
        for (int col = -3; col <= 3; ++col) {
            const float px = cx + col * step + (row % 2 != 0 ? step / 2 : 0), py = cy + row * plate * 1.5f;
            const Shape hex = Both(Polygon(Hexagon(px, py, plate * 0.8f)), inner);
            c.Fill(hex, shell[3]);
            c.Fill(Both(Polygon(Hexagon(px - 0.5f, py - 0.5f, plate * 0.55f)), inner), shell[2]);
        }
    c.Outline(shell[0]);
}

void DrawTyre(Canvas& c, float x0, float y0, float x1, float y1, float width, float phase) {
    const Ramp tyre = MakeRamp(kTyre);
    c.FillShaded(Capsule(x0, y0, x1, y1, width), tyre);
    const int offset = int(phase * 6) % 3;
    for (float t = 0.1f + offset * 0.1f; t < 0.95f; t += 0.3f)
        c.Fill(Capsule(x0 + (x1 - x0) * t - width * 0.6f, y0 + (y1 - y0) * t,
                       x0 + (x1 - x0) * t + width * 0.6f, y0 + (y1 - y0) * t, 0.6f),
               tyre[3]);
}

// The rider's back and arms from above, the coat flying behind; the head is drawn apart.
void DrawRider(Canvas& c, float cx, float shoulders, float grips_y, float grip_dx, float phase) {
    const Ramp coat = MakeRamp(kCoat), leather = MakeRamp(kLeather);
    const float flap = 2 * std::sin(phase * 6.2831853f);
    c.FillShaded(Polygon({cx - 12, shoulders, cx + 12, shoulders, cx + 17 + flap, shoulders - 26, cx + 5,
                          shoulders - 21, cx - 5, shoulders - 24, cx - 17 - flap, shoulders - 26}),
                 coat);
    c.Fill(Rect(cx - 1, shoulders - 22, cx + 1, shoulders - 2), MakeRamp(kPaint)[2]);  // the coat's stripe
    for (const float side : {-1.0f, 1.0f})
        c.FillShaded(Capsule(cx + side * 11, shoulders + 2, cx + side * grip_dx, grips_y, 3), leather);
    c.FillBall(cx, shoulders + 3, 12, 9, leather);
}

// The boss's bike from above, its front wheel down; origin (ox, oy) is where its guns sit. Steer
// -1 turns the front wheel to the left of the screen, 1 to the right.
Canvas BossBike(int w, int h, float ox, float oy, float steer, float phase) {
    Canvas c(w, h);
    const float cx = ox;
    // Exhausts out of the back, flaming upward.
    for (const float side : {-1.0f, 1.0f}) {
        c.FillShaded(Capsule(cx + side * 22, oy - 16, cx + side * 30, oy - 54, 3.5f), MakeRamp(kChrome));
        DrawEngineFlame(c, cx + side * 30, oy - 56, 3, -8, phase + (side > 0 ? 0.3f : 0));
    }
    DrawTyre(c, cx, oy - 64, cx, oy - 38, 7, phase);
    DrawTyre(c, cx + steer * 2, oy + 30, cx + steer * 9, oy + 54, 6, phase);
    // The front fork and the fairing with its lamp.
    c.FillShaded(Polygon({cx - 14, oy + 16, cx + 14, oy + 16, cx + 6 + steer * 5, oy + 42, cx - 6 + steer * 5,
                          oy + 42}),
                 MakeRamp(kPaint));
    Glow(c, cx + steer * 5, oy + 40, 7, RgbHex(kLamp, 230));
    DrawShell(c,
              Polygon({cx, oy - 44, cx + 36, oy - 28, cx + 42, oy + 4, cx + 28, oy + 24, cx, oy + 30, cx - 28,
                       oy + 24, cx - 42, oy + 4, cx - 36, oy - 28}),
              cx, oy - 8, 6);
    // Handlebars turned with the wheel, the two guns under the rider.
    c.FillShaded(Capsule(cx - 32, oy + 12 - steer * 4, cx + 32, oy + 12 + steer * 4, 2), MakeRamp(kChrome));
    for (const float side : {-1.0f, 1.0f}) {
        c.FillShaded(Capsule(cx + side * 32, oy + 12 + side * steer * 4, cx + side * 36,
                             oy + 13 + side * steer * 4, 2.5f),
                     MakeRamp(kLeather));
        c.FillShaded(Capsule(cx + side * 8, oy - 6, cx + side * 8, oy + 9, 2.2f), MakeRamp(0x50545C));
        c.Fill(Ellipse(cx + side * 8, oy + 9, 1.3f, 1.3f), RgbHex(0x101010));
    }
    DrawRider(c, cx, oy - 30, oy + 12, 30, phase);
    return c;
}

// The boss's second form: the shell on a hover frame with wing pods at either side, three lift
// jets along its lower edge, the rider in the middle.
Canvas BossJet(int w, int h, float ox, float oy, float phase) {
    Canvas c(w, h);
    const float cx = ox;
    const Ramp metal = MakeRamp(0x5A6470), paint = MakeRamp(kPaint);
    c.FillShaded(Polygon({cx - 14, oy - 18, cx - 36, oy + 4, cx - 38, oy + 12, cx - 14, oy + 16}), metal);
    c.FillShaded(Polygon({cx + 14, oy - 18, cx + 36, oy + 4, cx + 38, oy + 12, cx + 14, oy + 16}), metal);
    for (const float side : {-1.0f, 1.0f}) {
        c.FillShaded(Capsule(cx + side * 32, oy - 6, cx + side * 32, oy + 14, 4), paint);
        c.Fill(Ellipse(cx + side * 32, oy + 14, 1.5f, 1.5f), RgbHex(0x101010));
    }
    for (const float dx : {-19.0f, 0.0f, 19.0f}) {
        c.FillShaded(Rect(cx + dx - 5, oy + 22, cx + dx + 5, oy + 32), MakeRamp(kChrome));
        DrawEngineFlame(c, cx + dx, oy + 32, 4, 10, phase + dx / 40);
    }
    DrawShell(c,
              Polygon({cx, oy - 40, cx + 24, oy - 28, cx + 28, oy + 2, cx + 18, oy + 24, cx, oy + 30, cx - 18,
                       oy + 24, cx - 28, oy + 2, cx - 24, oy - 28}),
              cx, oy - 6, 5);
    c.FillShaded(Polygon({cx - 10, oy + 20, cx + 10, oy + 20, cx, oy + 36}), paint);  // the nose
    Glow(c, cx, oy + 30, 6, RgbHex(kLamp, 220));
    DrawRider(c, cx, oy - 4, oy + 10, 16, phase);
    return c;
}

// The rider's helmet from above: black with a red crest, the visor toward the front (down), the
// scarf flying behind.
void DrawHead(const ArtFrame& f, Canvas& c) {
    const float cx = f.request.xOrigin, cy = f.request.yOrigin;
    const float flutter = f.frame == 0 ? 0 : 2;
    c.FillShaded(Polygon({cx - 3, cy - 6, cx + 3, cy - 6, cx + 8 + flutter, cy - 15, cx + 4, cy - 15}),
                 MakeRamp(kPaint));
    for (const float side : {-1.0f, 1.0f}) c.FillBall(cx + side * 13, cy + 5, 5, 4, MakeRamp(kTrim));
    const Shape helmet = Ellipse(cx, cy, 10, 11);
    c.FillBall(cx, cy, 10, 11, MakeRamp(0x34343E));
    c.Fill(Both(Rect(cx - 1.5f, cy - 12, cx + 1.5f, cy + 4), helmet), MakeRamp(kPaint)[3]);
    c.Fill(Both(Minus(Ellipse(cx, cy + 6, 9, 5), Ellipse(cx, cy + 2, 9, 5)), helmet), RgbHex(0x70E0FF));
    c.Set(int(cx - 4), int(cy + 8), RgbHex(0xFFFFFF));
    c.Outline(RgbHex(0x101014));
}

// A gang biker: paint, a tall back rest with its flag (first gang) or a long front cowl (second).
Canvas GangBike(int w, int h, float cx, float cy, bool second, float phase) {
    Canvas c(w, h);
    const Ramp paint = MakeRamp(second ? 0x9040B0 : 0xD04030);
    DrawTyre(c, cx, cy - 22, cx, cy - 10, 4, phase);
    DrawTyre(c, cx, cy + 10, cx, cy + 23, 3.5f, phase);
    c.FillShaded(Capsule(cx - 7, cy - 6, cx - 12, cy - 20, 1.8f), MakeRamp(kChrome));
    c.FillShaded(Capsule(cx, cy - 10, cx, cy + 12, 6.5f), paint);
    if (second)
        c.FillShaded(Polygon({cx - 9, cy + 6, cx + 9, cy + 6, cx + 4, cy + 19, cx - 4, cy + 19}), paint);
    else
        c.Fill(Polygon({cx + 3, cy - 14, cx + 14, cy - 19, cx + 14, cy - 11, cx + 3, cy - 9}),
               RgbHex(0xF0E040));
    c.FillShaded(Capsule(cx - 15, cy + 5, cx + 15, cy + 5, 1.3f), MakeRamp(kChrome));
    for (const float side : {-1.0f, 1.0f})
        c.FillShaded(Capsule(cx + side * 5, cy - 4, cx + side * 14, cy + 5, 1.8f), MakeRamp(kLeather));
    c.FillBall(cx, cy - 5, 6, 5, MakeRamp(kLeather));
    c.FillBall(cx, cy - 2, 4.5f, 4.5f, MakeRamp(second ? 0xE8E8F0 : 0xF0D040));  // helmet
    c.Fill(Minus(Ellipse(cx, cy + 0.5f, 4, 2.5f), Ellipse(cx, cy - 1, 4, 2.5f)), RgbHex(0x303848));
    Glow(c, cx, cy + 22, 4, RgbHex(kLamp, 200));
    c.Outline(paint[0]);
    return c;
}

// The mid-boss: a wide gunship flying down the screen, engines at the wing roots, its four guns
// about its origin.
Canvas Gunship(int w, int h, float ox, float oy, float phase) {
    Canvas c(w, h);
    const float cx = ox;
    const Ramp hull = MakeRamp(0x4E7FA8), trim = MakeRamp(0xD8D0B8), accent = MakeRamp(0xF07848);
    c.FillShaded(Polygon({cx, oy - 26, cx + 78, oy + 6, cx + 76, oy + 20, cx + 40, oy + 16, cx + 18, oy + 40,
                          cx - 18, oy + 40, cx - 40, oy + 16, cx - 76, oy + 20, cx - 78, oy + 6}),
                 hull);
    c.Fill(Polygon({cx + 50, oy + 6, cx + 76, oy + 9, cx + 75, oy + 15, cx + 50, oy + 12}), accent[2]);
    c.Fill(Polygon({cx - 50, oy + 6, cx - 76, oy + 9, cx - 75, oy + 15, cx - 50, oy + 12}), accent[2]);
    for (const float side : {-1.0f, 1.0f}) {
        c.FillShaded(Capsule(cx + side * 44, oy - 10, cx + side * 44, oy + 22, 7), trim);
        DrawRotor(c, cx + side * 44, oy + 4, 11, phase);
        DrawEngineFlame(c, cx + side * 44, oy - 17, 4, -9, phase);
    }
    c.FillShaded(Capsule(cx, oy - 14, cx, oy + 30, 15), trim);
    c.FillShaded(Ellipse(cx, oy + 30, 11, 14), hull);
    DrawCockpit(c, cx, oy + 32, 6, 6);
    for (const auto& [dx, dy] : {std::pair{-10.0f, 0.0f}, {10.0f, 0.0f}, {-20.0f, -8.0f}, {20.0f, -8.0f}}) {
        c.FillShaded(Capsule(cx + dx, oy + dy - 8, cx + dx, oy + dy + 4, 2.5f), MakeRamp(0x50545C));
        c.Fill(Ellipse(cx + dx, oy + dy + 4, 1.3f, 1.3f), RgbHex(0x101010));
    }
    c.Outline(hull[0]);
    return c;
}

// Scales a picture, its proportions kept, into the middle of a canvas of the given size.
Canvas FitInto(const Canvas& picture, int w, int h) {
    const float scale = std::min(float(w) / picture.Width(), float(h) / picture.Height());
    const int fw = std::max(1, int(picture.Width() * scale)), fh = std::max(1, int(picture.Height() * scale));
    Canvas out(w, h);
    out.Draw(Resize(picture, fw, fh), (w - fw) / 2, (h - fh) / 2);
    return out;
}

}  // namespace

bool DrawStage2Art(const ArtFrame& f, Canvas& canvas) {
    const std::string& n = f.request.name;
    const int w = f.Width(), h = f.Height();
    const float ox = float(f.request.xOrigin), oy = float(f.request.yOrigin);
    if (n == "spr_genbubike") {
        canvas.Draw(BossBike(w, h, ox, oy, 0, f.Phase()), 0, 0);
    } else if (n == "spr_genbuleft" || n == "spr_genburight") {
        const float steer = n == "spr_genbuleft" ? -1.0f : 1.0f;
        canvas.Draw(Bank(BossBike(w, h, ox, oy, steer, 0), steer * 0.35f), 0, 0);
    } else if (n == "spr_genbuhead1") {
        DrawHead(f, canvas);
    } else if (n == "spr_genbujet") {
        canvas.Draw(BossJet(w, h, ox, oy, f.Phase()), 0, 0);
    } else if (n == "spr_friedbike") {
        // Drawn heading down; the game turns these wrecks to 270 (see the turned list).
        Canvas wreck = FitInto(BossBike(98, 122, 49, 66, 0, 0), w, h);
        Char(wreck, HashName(n.c_str()));
        canvas.Draw(wreck, 0, 0);
    } else if (n == "spr_genbufried") {
        Canvas wreck = FitInto(BossJet(w, h, ox, oy, 0), w, h);
        Char(wreck, HashName(n.c_str()));
        canvas.Draw(wreck, 0, 0);
    } else if (n == "spr_bosozoku1" || n == "spr_bosozoku2" || n == "spr_bosozokuded") {
        Canvas bike = GangBike(w, h, ox, oy, n == "spr_bosozoku2", f.Phase());
        if (n == "spr_bosozokuded") Char(bike, HashName(n.c_str()));
        canvas.Draw(bike, 0, 0);
    } else if (n == "spr_st2midboss" || n == "spr_st2midbossfried") {
        Canvas ship = Gunship(w, h, ox, oy, f.Phase());
        if (n == "spr_st2midbossfried") Char(ship, HashName(n.c_str()));
        canvas.Draw(ship, 0, 0);
    } else {
        return false;
    }
    return true;
}
