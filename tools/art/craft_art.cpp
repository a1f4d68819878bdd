// Craft: player ships and air fighters, helicopters, tanks and turrets, saucers, mechas, bikes,
// ships, boss structures, and their wrecks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/art/art_kit.h"
#include "tools/art/pixel_font.h"

namespace {

constexpr float kPi = 3.14159265f;

bool In(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

struct ShipLook {
    uint32_t hull, wing;
    float sweep, span;
    bool twinTail;
};

ShipLook PlayerLook(const std::string& name) {
    if (name == "spr_makoto") return {0xE8ECF4, 0x3C6CD8, 0.55f, 0.48f, false};
    if (name == "spr_axel") return {0xD84030, 0x3A3E48, 0.7f, 0.46f, true};
    if (name == "spr_arashi") return {0x58A048, 0xE0D8B0, 0.35f, 0.5f, false};
    if (name == "spr_karin") return {0xF0A0D0, 0x8050C0, 0.6f, 0.44f, true};
    if (name == "spr_amelia") return {0xF0B030, 0xE06030, 0.45f, 0.5f, false};
    if (name == "spr_dualizer") return {0x40B8B0, 0x284858, 0.5f, 0.5f, true};
    const uint64_t seed = HashName(name.c_str());
    const StagePalette p = PaletteFor(name);
    // The hash is split like digits in base 5, 3 and 2, so the three choices vary independently. A
    // seed of 22 gives 22 % 5 = 2, a sweep of 0.55; 22 / 5 % 3 = 1, a span of 0.46; and 22 / 15 =
    // 1, a twin tail.
    return {p.hull, p.trim, 0.35f + (seed % 5) * 0.1f, 0.42f + (seed / 5 % 3) * 0.04f, (seed / 15) % 2 == 1};
}

// A fighter drawn nose up and level.
Canvas LevelFighter(int w, int h, const ShipLook& look, float phase, bool flame) {
    Canvas c(w, h);
    const float cx = w / 2.0f, W = float(w), H = float(h);
    const Ramp hull = MakeRamp(look.hull), wing = MakeRamp(look.wing);
    const float root = H * 0.42f, tipY = root + H * look.sweep * 0.45f;
    const float tipX = cx - W * look.span;
    // Wings and tail come before the hull capsule, which covers the places where they join it.
    // They stop at the centre line because the right half is replaced below.
    c.FillShaded(
        Polygon({cx, root - H * 0.06f, tipX, tipY, tipX + W * 0.04f, tipY + H * 0.1f, cx, root + H * 0.28f}),
        wing);
    if (look.twinTail)
        c.FillShaded(
            Polygon({cx - W * 0.12f, H * 0.68f, cx - W * 0.22f, H * 0.9f, cx - W * 0.08f, H * 0.88f}), wing);
    else
        c.FillShaded(Polygon({cx, H * 0.7f, cx - W * 0.24f, H * 0.92f, cx, H * 0.86f}), wing);
    c.FillShaded(Capsule(cx, H * 0.12f, cx, H * 0.8f, std::max(2.0f, W * 0.1f)), hull);
    c.Fill(Rect(cx - W * 0.02f, H * 0.5f, cx, H * 0.78f), hull[3]);
    c.Fill(Capsule(tipX + W * 0.04f, tipY - 1, tipX + W * 0.04f, tipY + H * 0.06f, 0.8f), RgbHex(0xF04040));
    DrawCockpit(c, cx, H * 0.34f, std::max(1.5f, W * 0.06f), std::max(2.0f, H * 0.1f));
    // Mirroring comes after the shading, so both wings are lit alike, and before the outline,
    // which then runs round the finished silhouette. The flame follows the outline so that it gets
    // none.
    c.MirrorLeftToRight();
    c.Outline(Mix(hull[0], RgbHex(0x000000), 0.5f));
    if (flame) DrawEngineFlame(c, cx, H * 0.84f, std::max(1.5f, W * 0.07f), H * 0.15f, phase);
    return c;
}

void DrawFighter(const ArtFrame& f, Canvas& canvas, bool player) {
    const ShipLook look = PlayerLook(f.request.name);
    const Canvas level = LevelFighter(f.Width(), f.Height(), look, f.Phase(), player);
    // Five frames mean a set of banking poses: frames 0 to 4 give -1, -0.5, 0, 0.5 and 1. With
    // another count the ship stays level.
    if (player && f.frames == 5) {
        canvas.Draw(Bank(level, (f.frame - 2) / 2.0f), 0, 0);  // frame 2 level
    } else if (player) {
        canvas.Draw(level, 0, 0);
    } else {
        // Enemies head down the screen, so the nose-up drawing is flipped. Its flame was left out
        // above and is added here, near the tail at the top, with a negative length to stream
        // upwards.
        canvas.Draw(FlipVertical(level), 0, 0);
        const float cx = f.Width() / 2.0f;
        DrawEngineFlame(canvas, cx, f.Height() * 0.16f, std::max(1.5f, f.Width() * 0.06f),
                        -f.Height() * 0.14f, f.Phase());
    }
}

void DrawHeli(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const StagePalette p = PaletteFor(f.request.name);
    const Ramp hull = MakeRamp(p.hull), trim = MakeRamp(p.trim);
    // The airframe gets a canvas of its own so that it can be mirrored, outlined and flipped as
    // one piece. The flip moves the end of the tail boom from 0.92 of the height to 0.08. The
    // rotor is drawn afterwards on the target, over the body, and so has no outline.
    Canvas body(f.Width(), f.Height());
    body.FillShaded(Capsule(cx, H * 0.2f, cx, H * 0.92f, W * 0.07f), trim);  // tail boom
    body.FillShaded(Rect(cx - W * 0.2f, H * 0.86f, cx, H * 0.9f), trim);
    body.FillShaded(Ellipse(cx, H * 0.42f, W * 0.22f, H * 0.28f), hull);
    body.FillShaded(Rect(cx - W * 0.36f, H * 0.38f, cx - W * 0.18f, H * 0.5f), trim);  // stub wing
    body.FillBall(cx - W * 0.33f, H * 0.5f, W * 0.05f, H * 0.08f, MakeRamp(0x707880));
    body.MirrorLeftToRight();
    DrawCockpit(body, cx, H * 0.58f, W * 0.1f, H * 0.1f);
    body.Outline(hull[0]);
    canvas.Draw(FlipVertical(body), 0, 0);
    DrawRotor(canvas, cx, H * 0.55f, std::min(W, H) * 0.46f, f.Phase());
}

void DrawTank(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2, cy = H / 2;
    const std::string& name = f.request.name;
    static constexpr uint32_t kArmy[] = {0x6E7A4A, 0x8A7C58, 0x5E6A70, 0x7A6A50, 0x4E6A58};
    const uint64_t seed = HashName(name.c_str());
    // Hull and top take different digits of the hash, so names with the same hull can still differ
    // on top. A seed of 13 takes entry 3 for the hull and (2 + 2) % 5 = 4 for the top; some seeds
    // give both the same colour.
    const Ramp hull = MakeRamp(kArmy[seed % 5]), top = MakeRamp(kArmy[(seed / 5 + 2) % 5]);
    const bool hover = f.NameHas("hover"), big = W >= 40;
    if (name == "spr_box1") {
        const Ramp wood = MakeRamp(0xA87838);
        canvas.FillShaded(Rect(2, 2, W - 2, H - 2), wood);
        canvas.Line(3, 3, W - 4, H - 4, wood[1]);
        canvas.Line(W - 4, 3, 3, H - 4, wood[1]);
        canvas.Outline(wood[0]);
        return;
    }
    if (f.NameHas("turret")) {
        canvas.FillShaded(Polygon({W * 0.2f, H * 0.1f, W * 0.8f, H * 0.1f, W * 0.95f, H * 0.5f, W * 0.8f,
                                   H * 0.9f, W * 0.2f, H * 0.9f, W * 0.05f, H * 0.5f}),
                          MakeRamp(0x6A6E78));
        const float tx = f.request.xOrigin ? float(f.request.xOrigin) : cx;
        DrawTurret(canvas, tx, cy, std::min(W, H) * 0.22f, 0, top);
        canvas.Outline(hull[0]);
        return;
    }
    // Hover tanks take a halo in place of tracks; its alpha flips between 60 on even frames and
    // 100 on odd ones, which makes it shimmer.
    if (hover) {
        canvas.Fill(Ellipse(cx, cy, W * 0.48f, H * 0.46f),
                    RgbHex(0x80D0FF, uint8_t(60 + 40 * (f.frame % 2))));
        canvas.FillShaded(Ellipse(cx, cy, W * 0.42f, H * 0.4f), MakeRamp(0x505860));
    } else {
        DrawTrack(canvas, W * 0.08f, H * 0.06f, W * 0.3f, H * 0.94f, f.Phase());
        DrawTrack(canvas, W * 0.7f, H * 0.06f, W * 0.92f, H * 0.94f, f.Phase());
    }
    canvas.FillShaded(Polygon({W * 0.24f, H * 0.16f, W * 0.76f, H * 0.16f, W * 0.8f, H * 0.3f, W * 0.8f,
                               H * 0.84f, W * 0.2f, H * 0.84f, W * 0.2f, H * 0.3f}),
                      hull);
    canvas.Fill(Rect(W * 0.3f, H * 0.2f, W * 0.7f, H * 0.24f), hull[3]);  // front plate
    canvas.Fill(Rect(W * 0.3f, H * 0.74f, W * 0.7f, H * 0.8f), hull[1]);  // engine deck
    // The step is at least 2 pixels, so that the dots stay separate on small sprites: at 20 wide,
    // 0.08 of the width would be 1.6, and the dots go to columns 6, 8, 10 and 12.
    for (float x = W * 0.34f; x < W * 0.66f; x += std::max(2.0f, W * 0.08f))
        canvas.Set(int(x), int(H * 0.77f), hull[0]);
    const float r = big ? W * 0.16f : W * 0.17f;
    // From 40 pixels wide a tank carries two small turrets side by side. They are drawn before the
    // dome, which partly covers them, whereas the single turret of a smaller tank goes on top of
    // the dome.
    if (big) {
        DrawTurret(canvas, cx - r * 0.45f, cy, r * 0.5f, 0, top);
        DrawTurret(canvas, cx + r * 0.45f, cy, r * 0.5f, 0, top);
    }
    canvas.FillBall(cx, cy - H * 0.02f, r, r * 1.1f, top);
    if (!big) DrawTurret(canvas, cx, cy - H * 0.02f, r * 0.8f, 0, top);
    canvas.Fill(Ellipse(cx - r * 0.3f, cy - r * 0.4f, r * 0.2f, r * 0.2f), top[4]);
    canvas.Outline(hull[0]);
}

// A gun on a swivel, heading down: the head turns about the sprite's origin, and the barrel runs to
// the muzzle half the sprite's length ahead of it.
void DrawSwivelGun(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height());
    const float px = float(f.request.xOrigin), py = float(f.request.yOrigin);
    // The head is as large as the nearest of the left, right and top edges allows, less half a
    // pixel; the bottom is left out because the barrel runs that way. For a 24 by 48 sprite with
    // its origin at (12, 12), r is 11.5 and the muzzle lies at 36. The origin must be well inside
    // the sprite: on an edge r would be -0.5.
    const float r = std::min({px, W - px, py}) - 0.5f, muzzle = py + H / 2;
    const Ramp steel = MakeRamp(0x60646C), head = MakeRamp(PaletteFor(f.request.name).hull);
    canvas.FillShaded(Capsule(px, py, px, muzzle, std::max(1.5f, r * 0.28f)), steel);
    canvas.FillShaded(Rect(px - r * 0.45f, muzzle - 2, px + r * 0.45f, muzzle + 2), steel);
    canvas.Fill(Rect(px - 1, muzzle, px + 1, muzzle + 2), RgbHex(0x202020));
    canvas.FillBall(px, py, r, r, head);
    canvas.Fill(Rect(px - r * 0.5f, py + r * 0.2f, px + r * 0.5f, py + r * 0.45f), head[1]);  // gun slot
    canvas.Fill(Ellipse(px - r * 0.3f, py - r * 0.3f, r * 0.25f, r * 0.25f), head[4]);
    canvas.Outline(head[0]);
}

void DrawSaucer(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const StagePalette p = PaletteFor(f.request.name);
    // An origin in the top 40% of the sprite puts the body's centre at 0.4 of the height;
    // otherwise, or with an origin of 0, it is halfway down. At 0.4 the hull still fits, running
    // from 0.1 to 0.7.
    const float cy = f.request.yOrigin > 0 && f.request.yOrigin < H * 0.4f ? H * 0.4f : H / 2;
    const Ramp hull = MakeRamp(p.hull), dome = MakeRamp(p.accent);
    canvas.FillShaded(Ellipse(cx, cy, W * 0.48f, H * 0.3f), hull);
    canvas.Fill(Ellipse(cx, cy + H * 0.04f, W * 0.4f, H * 0.18f), hull[1]);
    const int lights = std::max(4, int(W / 10));
    for (int i = 0; i < lights; ++i) {
        // Adding the phase to the index moves the ring on by one gap as the phase goes from 0 to
        // 1, so light i arrives where light i + 1 began and the loop closes without a jump.
        const float a = kPi * 2 * (i + f.Phase()) / lights;
        const float lx = cx + std::cos(a) * W * 0.4f, ly = cy + std::sin(a) * H * 0.2f;
        const Rgba light = (i + f.frame) % 3 == 0 ? RgbHex(0xFFFFA0) : RgbHex(p.glow);
        canvas.Fill(Ellipse(lx, ly, std::max(1.0f, W * 0.025f), std::max(1.0f, W * 0.025f)), light);
    }
    canvas.FillBall(cx, cy - H * 0.06f, W * 0.2f, H * 0.2f, dome);
    canvas.Outline(hull[0]);
}

void DrawMecha(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    static constexpr uint32_t kArmour[] = {0xA05A46, 0x5C7CA8, 0x6E8E52, 0xB0A060,
                                           0x8A6CB0, 0x9098A8, 0xC06078, 0x4E8E8A};
    const uint64_t seed = HashName(f.request.name.c_str());
    // The dice are seeded from the name and rolled afresh for each frame, so the build stays the
    // same through the animation. The rolls go shoulders, waist, head, arm, hover; a new one among
    // them would change the later ones for existing sprites, so add any at the end.
    Dice dice(seed);
    const StagePalette p = PaletteFor(f.request.name);
    const Ramp armour = MakeRamp(kArmour[seed % 8]), joint = MakeRamp(0x585C66),
               trim = MakeRamp(kArmour[(seed / 8 + 3) % 8]);
    // Runs between -1 and 1 and moves the feet by 0.03 of the height: on a sprite 100 high the leg
    // ends between 87 and 93. The legs are mirrored copies, so both bob together instead of taking
    // turns.
    const float step = std::sin(f.Phase() * kPi * 2);
    const float shoulder = 0.1f + 0.06f * dice.Unit(), waist = 0.1f + 0.06f * dice.Unit();
    const int head = dice.Range(0, 2), arm = dice.Range(0, 1);
    const bool hover = dice.Range(0, 3) == 0;
    Canvas body(f.Width(), f.Height());
    // From here to the mirroring, parts are laid from back to front on the left half: legs or
    // skirt, arm, shoulder, torso, head. Later parts hide the joints of earlier ones, so moving a
    // block changes what overlaps.
    if (hover) {
        body.FillShaded(
            Polygon({cx - W * 0.3f, H * 0.95f, cx - W * 0.16f, H * 0.62f, cx, H * 0.62f, cx, H * 0.95f}),
            trim);
    } else {
        body.FillShaded(
            Capsule(cx - W * 0.16f, H * 0.6f, cx - W * 0.2f, H * (0.9f + 0.03f * step), W * 0.07f), joint);
        body.FillShaded(
            Rect(cx - W * 0.3f, H * (0.84f + 0.03f * step), cx - W * 0.1f, H * (0.97f + 0.02f * step)),
            armour);
    }
    body.FillShaded(Capsule(cx - W * 0.36f, H * 0.3f, cx - W * 0.4f, H * 0.66f, W * 0.06f), joint);
    if (arm == 0) {
        body.FillShaded(Rect(cx - W * 0.47f, H * 0.55f, cx - W * 0.33f, H * 0.8f), trim);  // gun pod
        body.Fill(Rect(cx - W * 0.42f, H * 0.8f, cx - W * 0.38f, H * 0.88f), RgbHex(0x202020));
    } else {
        body.FillShaded(Polygon({cx - W * 0.46f, H * 0.62f, cx - W * 0.32f, H * 0.62f, cx - W * 0.36f,
                                 H * 0.86f, cx - W * 0.48f, H * 0.8f}),
                        trim);  // claw
    }
    body.FillShaded(Ellipse(cx - W * 0.3f, H * 0.28f, W * (shoulder + 0.04f), H * shoulder), armour);
    body.FillShaded(
        Polygon({cx - W * 0.24f, H * 0.22f, cx, H * 0.18f, cx, H * 0.66f, cx - W * waist, H * 0.64f}),
        armour);
    body.Fill(Rect(cx - W * 0.12f, H * 0.36f, cx, H * 0.4f), trim[2]);
    if (head == 0) body.FillShaded(Ellipse(cx, H * 0.14f, W * 0.1f, H * 0.08f), armour);
    if (head == 1) body.FillShaded(Rect(cx - W * 0.1f, H * 0.06f, cx, H * 0.2f), armour);
    if (head == 2) {
        body.FillShaded(Ellipse(cx, H * 0.15f, W * 0.09f, H * 0.07f), armour);
        body.FillShaded(
            Polygon({cx - W * 0.08f, H * 0.12f, cx - W * 0.16f, H * 0.02f, cx - W * 0.04f, H * 0.1f}), trim);
    }
    body.MirrorLeftToRight();
    body.Fill(Rect(cx - W * 0.06f, H * 0.13f, cx + W * 0.06f, H * 0.16f), RgbHex(p.glow));
    body.Outline(Mix(armour[0], RgbHex(0x000000), 0.4f));
    Glow(body, cx, H * 0.45f, W * 0.09f, WithAlpha(RgbHex(p.glow), uint8_t(160 + 60 * std::fabs(step))));
    if (hover) DrawEngineFlame(body, cx, H * 0.95f, W * 0.08f, H * 0.05f, f.Phase());
    canvas.Draw(body, 0, 0);
}

void DrawBike(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const StagePalette p = PaletteFor(f.request.name);
    const Ramp paint = MakeRamp(f.NameHas("2") ? 0xC040A0 : p.trim);
    // Riding down the screen: front wheel and handlebar below, the exhaust trailing above.
    canvas.FillShaded(Capsule(cx, H * 0.7f, cx, H * 0.92f, W * 0.09f), MakeRamp(0x303030));
    canvas.FillShaded(Capsule(cx, H * 0.08f, cx, H * 0.3f, W * 0.1f), MakeRamp(0x303030));
    canvas.FillShaded(Capsule(cx, H * 0.25f, cx, H * 0.75f, W * 0.16f), paint);
    canvas.FillShaded(Capsule(cx - W * 0.3f, H * 0.74f, cx + W * 0.3f, H * 0.74f, 1.5f), MakeRamp(0xB0B0B8));
    canvas.FillBall(cx, H * 0.54f, W * 0.14f, H * 0.1f, MakeRamp(0xE8E0D0));  // rider's helmet
    canvas.Outline(paint[0]);
    // Frames half a flicker apart, so that two frames differ.
    DrawEngineFlame(canvas, cx, H * 0.07f, W * 0.06f, -H * 0.07f, f.frame * 0.25f);
}

void DrawNaval(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const StagePalette p = PaletteFor(f.request.name);
    // Tested before the width check, because the fish is already drawn lying on its side, head to
    // the left and tail to the right, and must not be turned.
    if (f.request.name == "spr_fish") {
        const Ramp scale = MakeRamp(0x70A8C8);
        canvas.FillShaded(Ellipse(W * 0.45f, H / 2, W * 0.36f, H * 0.32f), scale);
        canvas.FillShaded(Polygon({W * 0.75f, H / 2, W * 0.98f, H * 0.15f, W * 0.98f, H * 0.85f}), scale);
        canvas.Set(int(W * 0.2f), int(H * 0.42f), RgbHex(0x101010));
        canvas.Outline(scale[0]);
        return;
    }
    if (W > H * 1.5f) {
        // A wide craft sails sideways: draw it bow up at the turned size, then turn it.
        ArtRequest upright = f.request;
        // Swapping the sides makes the copy taller than wide, so the inner call takes the upright
        // path and the recursion goes one level deep.
        std::swap(upright.width, upright.height);
        Canvas turned(upright.width, upright.height);
        DrawNaval(ArtFrame{upright, f.frame, f.frames}, turned);
        // A quarter turn clockwise: column x of the result reads row height - 1 - x of the upright
        // drawing, so the bow ends up on the right. For a 96 by 32 sprite, pixel (95, 16) reads
        // (16, 0), at the tip of the bow.
        for (int y = 0; y < f.Height(); ++y)
            for (int x = 0; x < f.Width(); ++x) canvas.Set(x, y, turned.Get(y, upright.height - 1 - x));
        return;
    }
    // The deck is brown or grey by comparing the trim with one exact colour, so changing that
    // colour in the palette would also change these decks.
    const Ramp hull = MakeRamp(0x6A7282), deck = MakeRamp(p.trim == 0xD8D0B8 ? 0xA89070 : 0x8C8478);
    canvas.FillShaded(
        Polygon({cx, 0, W * 0.95f, H * 0.2f, W * 0.9f, H * 0.96f, W * 0.1f, H * 0.96f, W * 0.05f, H * 0.2f}),
        hull);
    canvas.FillShaded(Polygon({cx, H * 0.04f, W * 0.86f, H * 0.22f, W * 0.82f, H * 0.92f, W * 0.18f,
                               H * 0.92f, W * 0.14f, H * 0.22f}),
                      deck);
    canvas.FillShaded(Rect(W * 0.3f, H * 0.42f, W * 0.7f, H * 0.64f), hull);  // bridge
    canvas.FillShaded(Rect(W * 0.38f, H * 0.36f, W * 0.62f, H * 0.46f), MakeRamp(0x9AA2B0));
    for (float y : {0.18f, 0.28f, 0.72f, 0.84f})
        DrawTurret(canvas, cx, H * y, W * 0.07f, y < 0.5f ? 0 : kPi, hull);
    canvas.Outline(hull[0]);
    if (f.NameHas("hitbox")) canvas.Fill(Rect(0, 0, W, H), RgbHex(0xFF0000, 40));
}

// Warning stripes along a rectangle.
void Hazard(Canvas& canvas, float x0, float y0, float x1, float y1) {
    // Stripes depend on x + y in canvas coordinates, so they slant, are 4 pixels wide along a row
    // and line up across neighbouring rectangles. In row 0, columns 0 to 3 are dark and 4 to 7
    // yellow.
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = int(x0); x < int(x1); ++x)
            canvas.Set(x, y, (x + y) / 4 % 2 ? RgbHex(0xE8C030) : RgbHex(0x282420));
}

void Vent(Canvas& canvas, float x0, float y0, float x1, float y1, const Ramp& ramp) {
    canvas.FillShaded(Rect(x0, y0, x1, y1), ramp);
    // Slats fill alternate rows inside a margin: from 10 to 20 they fall on rows 12, 14, 16 and
    // 18.
    for (int y = int(y0) + 2; y < int(y1) - 1; y += 2)
        canvas.Fill(Rect(x0 + 2, float(y), x1 - 2, y + 1.0f), ramp[0]);
}

// The fortress roof, the giant tank's hull and its turret body.
void DrawBuilding(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const StagePalette p = PaletteFor("st1");
    const Ramp steel = MakeRamp(0x707C8C), dark = MakeRamp(0x4A5260), trim = MakeRamp(p.trim);
    const std::string& n = f.request.name;
    if (n == "spr_bosshull") {
        // The tracks go down first and lie partly under the hull, which spans 0.1 to 0.9 of the
        // width; the outer pair stick out at the sides.
        for (float x : {0.02f, 0.2f, 0.62f, 0.8f})
            DrawTrack(canvas, W * x, H * 0.04f, W * (x + 0.18f), H * 0.96f, f.Phase());
        canvas.FillShaded(Polygon({W * 0.14f, H * 0.1f, W * 0.86f, H * 0.1f, W * 0.9f, H * 0.2f, W * 0.9f,
                                   H * 0.9f, W * 0.1f, H * 0.9f, W * 0.1f, H * 0.2f}),
                          MakeRamp(0x6E7A4A));
        Hazard(canvas, W * 0.16f, H * 0.12f, W * 0.84f, H * 0.15f);
        for (float x : {0.2f, 0.7f}) Vent(canvas, W * x, H * 0.74f, W * (x + 0.1f), H * 0.86f, dark);
        for (float x : {0.22f, 0.78f}) DrawTurret(canvas, W * x, H * 0.3f, W * 0.05f, 0, MakeRamp(0x8A7C58));
        canvas.Outline(dark[0]);
        return;
    }
    if (n == "spr_bossbody") {
        canvas.FillShaded(Polygon({cx, H * 0.02f, W * 0.92f, H * 0.3f, W * 0.86f, H * 0.92f, W * 0.14f,
                                   H * 0.92f, W * 0.08f, H * 0.3f}),
                          MakeRamp(0x8A7C58));
        for (float x : {-0.18f, 0.18f})
            canvas.FillShaded(Capsule(cx + W * x, H * 0.6f, cx + W * x, H * 0.99f, W * 0.06f), steel);
        canvas.FillBall(cx, H * 0.42f, W * 0.2f, W * 0.2f, trim);
        Glow(canvas, cx, H * 0.42f, W * 0.12f, RgbHex(p.glow, 220));
        Vent(canvas, W * 0.2f, H * 0.18f, W * 0.36f, H * 0.3f, dark);
        Vent(canvas, W * 0.64f, H * 0.18f, W * 0.8f, H * 0.3f, dark);
        canvas.Outline(dark[0]);
        return;
    }
    // The roof is laid out along its longer side: u runs along it, v across.
    const bool wide = W > H;
    // X and Y turn roof coordinates from 0 to 1 into pixels, swapping the axes on a tall sprite,
    // so one layout serves both shapes. The point (0.22, 0.5) is (44, 50) on a 200 by 100 roof and
    // (50, 44) on a 100 by 200 one.
    const auto X = [&](float u, float v) { return wide ? u * W : v * W; };
    const auto Y = [&](float u, float v) { return wide ? v * H : u * H; };
    const auto Box = [&](float u0, float v0, float u1, float v1) {
        return Rect(X(u0, v0), Y(u0, v0), X(u1, v1), Y(u1, v1));
    };
    const float s = std::min(W, H);
    canvas.FillShaded(Box(0.02f, 0.04f, 0.98f, 0.96f), steel);
    canvas.FillShaded(Box(0.06f, 0.1f, 0.94f, 0.9f), MakeRamp(0x8A94A0));
    Hazard(canvas, X(0.06f, 0.1f), Y(0.06f, 0.1f), X(0.08f, 0.9f), Y(0.08f, 0.9f));
    // Helipad, vents and roof turrets.
    const float padX = X(0.22f, 0.5f), padY = Y(0.22f, 0.5f);
    canvas.FillShaded(Ellipse(padX, padY, s * 0.2f, s * 0.2f), dark);
    canvas.Fill(Minus(Ellipse(padX, padY, s * 0.17f, s * 0.17f), Ellipse(padX, padY, s * 0.15f, s * 0.15f)),
                RgbHex(0xE8E0D0));
    DrawText(canvas, int(padX) - 5, int(padY) - 7, "H", RgbHex(0xE8E0D0), 2);
    for (int i = 0; i < 3; ++i) {
        // Three groups start at 0.42, 0.58 and 0.74 along the roof. The vents cover 0.14 to 0.36
        // and 0.64 to 0.86 across, which leaves the middle free for the turret; the last group
        // ends at 0.84, clear of the pipe at 0.92.
        const float u = 0.42f + 0.16f * i;
        for (const float v : {0.14f, 0.64f})
            Vent(canvas, X(u, v), Y(u, v), X(u + 0.1f, v + 0.22f), Y(u + 0.1f, v + 0.22f), dark);
        DrawTurret(canvas, X(u + 0.05f, 0.5f), Y(u + 0.05f, 0.5f), s * 0.06f, 0, trim);
    }
    canvas.FillShaded(Capsule(X(0.92f, 0.08f), Y(0.92f, 0.08f), X(0.92f, 0.92f), Y(0.92f, 0.92f), 3),
                      MakeRamp(0x9A8A70));  // pipe
    canvas.Outline(dark[0]);
}

void DrawCrater(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height());
    // The hole opens over the first frames, at 0.6, 0.73, 0.87 and then its full size from frame 3
    // on, which is also when the hot glow stops.
    const float grow = 0.6f + 0.4f * std::min(1.0f, f.frame / 3.0f);
    canvas.FillShaded(Ellipse(W / 2, H / 2, W * 0.46f * grow, H * 0.42f * grow), MakeRamp(0x5A4A3A));
    canvas.Fill(Ellipse(W / 2 + 1, H / 2 + 1, W * 0.3f * grow, H * 0.26f * grow), RgbHex(0x2A2018));
    if (f.frame < 3) Glow(canvas, W / 2, H / 2, W * 0.3f, RgbHex(0xFF9030, 200));
}

// The craft a wreck's name burns.
std::string WreckOf(const std::string& name) {
    static const std::pair<const char*, const char*> kIrregular[] = {
        {"spr_dragonfried", "spr_en7"},          {"spr_genbufried", "spr_genbujet"},
        {"spr_friedbike", "spr_genbubike"},      {"spr_friedflytank", "spr_flytank"},
        {"obj_batshipfried", "spr_battleship"},  {"spr_beefried", "spr_notthebees"},
        {"spr_yamfried", "spr_yamada"},          {"spr_bfo2dedb", "spr_ufo2top"},
        {"spr_bfo2ded", "spr_ufo2bottom"},       {"spr_bosozokuded", "spr_bosozoku1"},
        {"spr_brannicfired", "spr_brannic"},     {"spr_onishinfried", "spr_onishin1"},
        {"spr_rakugafried2", "spr_rakugafinal"}, {"spr_rakugafried", "spr_rakuga1"},
        {"spr_bigufofried", "spr_bigufo"},
    };
    // The table comes first because cutting out the mark would give another name for these:
    // spr_friedbike would become spr_bike instead of spr_genbubike. Whole names are compared, so
    // the order of the rows does not matter.
    for (const auto& [wreck, craft] : kIrregular)
        if (name == wreck) return craft;
    // Cuts out the mark and keeps what follows it, so spr_tankfried2 would give spr_tank2. A name
    // with "ded" anywhere in it also counts, so a new craft's name must avoid both marks. An empty
    // result means the sprite is not a wreck.
    for (const char* mark : {"fried", "ded"}) {
        const auto at = name.find(mark);
        if (at != std::string::npos) return name.substr(0, at) + name.substr(at + std::strlen(mark));
    }
    return "";
}

// Tries the names in order and the first match wins, so exact names must stay ahead of the looser
// tests: spr_flytank is a helicopter here and spr_airturret a swivel gun, although the later tests
// for "tank" and "turret" would also take them. Returns false with the canvas untouched when no
// test fits.
bool DrawCraftShape(const ArtFrame& f, Canvas& canvas) {
    const std::string& n = f.request.name;
    if (In(n, {"spr_makoto", "spr_axel", "spr_arashi", "spr_karin", "spr_amelia", "spr_dualizer", "spr_g85",
               "spr_arvold", "spr_xopg", "spr_faship", "spr_faship2", "obj_1up"})) {
        DrawFighter(f, canvas, true);
    } else if (In(n, {"spr_en1", "spr_en1b", "spr_en1c", "spr_genbujet", "spr_en7"})) {
        DrawFighter(f, canvas, false);
    } else if (In(n, {"spr_otaku", "spr_flytank", "spr_genbuhead1", "spr_notthebees"})) {
        DrawHeli(f, canvas);
    } else if (n == "spr_airturret") {
        DrawSwivelGun(f, canvas);
    } else if (f.NameHas("tank") || f.NameHas("turret") || n == "spr_box1") {
        DrawTank(f, canvas);
    } else if (f.NameHas("ufo") || f.NameStarts("spr_st4f")) {
        DrawSaucer(f, canvas);
    } else if (f.NameHas("bosozoku") || f.NameHas("bike")) {
        DrawBike(f, canvas);
    } else if (f.NameHas("bat") || n == "spr_fish" || n == "spr_st2midboss") {
        DrawNaval(f, canvas);
    } else if (In(n, {"spr_bossbldg", "spr_bosshull", "spr_bossbody"})) {
        DrawBuilding(f, canvas);
    } else if (n == "spr_groundcrater") {
        DrawCrater(f, canvas);
    } else if (In(n, {"spr_littlemecha", "spr_musashi", "spr_shigeru", "spr_brannic", "spr_onishin1",
                      "spr_onishin2", "spr_onishinafter", "spr_rakuga1", "spr_rakuga2", "spr_rakugafinal",
                      "spr_yamada", "spr_sailor", "spr_genbuleft", "spr_genburight"}) ||
               f.NameStarts("spr_st5boss")) {
        DrawMecha(f, canvas);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool DrawCraftArt(const ArtFrame& f, Canvas& canvas) {
    // Wrecks are sorted out first, since their names may also pass the craft tests:
    // spr_friedflytank contains "tank" and would be drawn as an unburnt tank.
    const std::string craft = WreckOf(f.request.name);
    if (!craft.empty()) {
        ArtRequest base = f.request;
        base.name = craft;
        // Frame 0 of 1 freezes the pose, so a player ship is drawn level whatever the wreck's own
        // frame count. The copied request has the craft's name, which picks its colours and build,
        // but the wreck's size. The scorching is seeded from the wreck's name, so it does not
        // change from frame to frame.
        const ArtFrame intact{base, 0, 1};
        if (!DrawCraftShape(intact, canvas)) DrawFallbackSprite(intact, canvas);
        Char(canvas, HashName(f.request.name.c_str()));
        return true;
    }
    return DrawCraftShape(f, canvas);
}
