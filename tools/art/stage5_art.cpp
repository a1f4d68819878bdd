// Stage 5's boss: a walking fortress with two shoulder cannons and a head, a wide gunship with side
// guns and two glowing orbs beneath, and a great keel-shaped citadel with its orbs at the flanks and
// two guns low on its hull; every picture puts the guns and orbs where the forms fire from. The
// wrecks are the forms burnt; the two that are wider than tall tumble a quarter turn.

#include <string>

#include "tools/art/art_kit.h"

namespace {

constexpr uint32_t kArmour = 0x6E747E, kDark = 0x3A3E46, kRust = 0xA8643C, kGlow = 0xFFB040, kCore = 0x60E0FF;

// A gun barrel pointing down the screen from (x, y).
void Barrel(Canvas& c, float x, float y, float length, float width) {
    c.FillShaded(Rect(x - width, y - 2, x + width, y + length), MakeRamp(kDark));
    c.Fill(Rect(x - width + 1, y + length - 2, x + width - 1, y + length), RgbHex(0x181818));
}

// An orb in its socket, glowing.
void Orb(Canvas& c, float x, float y, float r) {
    c.FillBall(x, y, r + 3, r + 3, MakeRamp(kDark));
    c.FillBall(x, y, r, r, MakeRamp(kCore));
    Glow(c, x, y, r * 1.6f, RgbHex(kCore, 140));
}

// The first form: legs striding below, a broad armoured torso down to the origin's row, a head
// above it and a cannon on each shoulder.
void Walker(Canvas& c, float ox, float oy) {
    const Ramp armour = MakeRamp(kArmour), dark = MakeRamp(kDark), rust = MakeRamp(kRust);
    c.FillShaded(Capsule(ox - 18, oy + 10, ox - 26, oy + 70, 8), dark);  // thigh and shin
    c.FillShaded(Rect(ox - 38, oy + 64, ox - 12, oy + 100), armour);     // foot
    c.FillShaded(Capsule(ox - 30, oy - 30, ox - 44, oy + 4, 9), dark);   // shoulder joint
    c.FillShaded(Rect(ox - 56, oy - 10, ox - 32, oy + 14), rust);        // cannon housing
    Barrel(c, ox - 44, oy + 4, 18, 4);
    c.FillShaded(Polygon({ox - 34, oy - 46, ox, oy - 48, ox, oy + 4, ox - 26, oy}), armour);  // torso
    c.Fill(Rect(ox - 26, oy - 20, ox, oy - 16), RgbHex(kGlow));
    c.MirrorLeftToRight();
    c.FillBall(ox, oy - 26, 12, 13, rust);  // the head
    c.Fill(Rect(ox - 8, oy - 28, ox + 8, oy - 24), RgbHex(0x202020));
    Glow(c, ox, oy - 26, 6, RgbHex(kGlow, 220));  // its visor
    c.Outline(dark[0]);
}

// The second form: a wide hull with the head forward, swept wings carrying the side guns, and the
// two orbs hanging beneath.
void Gunship(Canvas& c, float ox, float oy) {
    const Ramp armour = MakeRamp(kArmour), dark = MakeRamp(kDark), rust = MakeRamp(kRust);
    c.FillShaded(Polygon({ox - 64, oy - 10, ox - 20, oy - 30, ox, oy - 30, ox, oy + 30, ox - 44, oy + 20}),
                 armour);  // wing
    c.FillShaded(Rect(ox - 50, oy - 4, ox - 34, oy + 12), rust);
    Barrel(c, ox - 42, oy + 8, 14, 3);
    c.FillShaded(Capsule(ox - 30, oy + 20, ox - 30, oy + 40, 5), dark);  // orb pylon
    c.FillShaded(Polygon({ox - 22, oy - 56, ox, oy - 58, ox, oy + 36, ox - 18, oy + 28}), armour);  // hull
    c.Fill(Rect(ox - 16, oy - 8, ox, oy - 4), RgbHex(kGlow));
    c.MirrorLeftToRight();
    c.FillShaded(Ellipse(ox, oy - 36, 10, 12), rust);  // the head
    Glow(c, ox, oy - 36, 5, RgbHex(kGlow, 220));
    c.Outline(dark[0]);
    Orb(c, ox - 30, oy + 50, 6);
    Orb(c, ox + 30, oy + 50, 6);
}

// The third form: a keel-shaped citadel tapering toward the player, its orbs on the flanks level
// with the centre and a gun on each lower corner.
void Citadel(Canvas& c, float ox, float oy) {
    const Ramp armour = MakeRamp(kArmour), dark = MakeRamp(kDark), rust = MakeRamp(kRust);
    c.FillShaded(Polygon({ox - 44, oy - 80, ox, oy - 82, ox, oy + 82, ox - 30, oy + 70, ox - 58, oy + 20}),
                 armour);  // hull
    c.FillShaded(Polygon({ox - 70, oy + 50, ox - 50, oy + 40, ox - 40, oy + 74, ox - 64, oy + 74}),
                 rust);  // lower gun mount
    Barrel(c, ox - 67, oy + 65, 14, 3);
    c.FillShaded(Rect(ox - 68, oy - 12, ox - 44, oy + 12), dark);  // orb arm
    for (float y = oy - 70; y < oy + 60; y += 18) c.Fill(Rect(ox - 36, y, ox, y + 3), dark[1]);
    c.MirrorLeftToRight();
    c.FillBall(ox, oy, 18, 18, rust);  // the core
    Glow(c, ox, oy, 10, RgbHex(kGlow, 230));
    c.Outline(dark[0]);
    Orb(c, ox - 55, oy, 8);
    Orb(c, ox + 55, oy, 8);
}

// The form a name draws, on a canvas of the form's own size.
bool DrawForm(const std::string& form, Canvas& c) {
    if (form == "spr_st5boss1") {
        Walker(c, 60, 48);
    } else if (form == "spr_st5boss2") {
        Gunship(c, 68, 58);
    } else if (form == "spr_st5boss3") {
        Citadel(c, 71, 83);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool DrawStage5Art(const ArtFrame& f, Canvas& canvas) {
    const std::string& name = f.request.name;
    if (DrawForm(name, canvas)) return true;
    static const struct {
        const char *wreck, *form;
        int width, height;
        bool tumbled;
    } kWrecks[] = {{"spr_st5boss1fried", "spr_st5boss1", 121, 154, false},
                   {"spr_st5boss2fried", "spr_st5boss2", 137, 117, true},
                   {"spr_st5boss3fried", "spr_st5boss3", 143, 166, true}};
    for (const auto& w : kWrecks) {
        if (name != w.wreck) continue;
        Canvas form(w.width, w.height);
        DrawForm(w.form, form);
        const Canvas wreck = w.tumbled ? TurnLeft(form) : form;
        canvas.Draw(Resize(wreck, canvas.Width(), canvas.Height()), 0, 0);
        Char(canvas, HashName(name.c_str()));
        return true;
    }
    return false;
}
