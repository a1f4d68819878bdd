// Bullets, player shots, pickups, explosions, smoke, debris, flames and other effects.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/art/art_kit.h"
#include "tools/art/pixel_font.h"

namespace {

constexpr float kPi = 3.14159265f;

// Enemy bullets: 1 round, 2 ringed orb, 3 long needle (heading down), 4 spinning star; seven
// colours.
void DrawBullet(const ArtFrame& f, Canvas& canvas, int kind) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2, cy = H / 2;
    const Rgba colour = RgbHex(ColourVariant(f.request.name, kind == 4 ? 0xFFB020 : 0xFF4030));
    const Ramp ramp = MakeRamp((uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b);
    const float pulse = std::sin(f.Phase() * kPi * 2);
    if (kind == 1) {
        canvas.Fill(Ellipse(cx, cy, W * 0.5f, H * 0.5f), ramp[1]);
        canvas.Fill(Ellipse(cx, cy, W * (0.38f + 0.04f * pulse), H * (0.38f + 0.04f * pulse)), ramp[3]);
        canvas.Fill(Ellipse(cx, cy, W * 0.2f, H * 0.2f), RgbHex(0xFFFFFF));
    } else if (kind == 2) {
        canvas.Fill(Ellipse(cx, cy, W * 0.5f, H * 0.5f), WithAlpha(ramp[2], 110));
        canvas.Fill(Minus(Ellipse(cx, cy, W * 0.44f, H * 0.44f), Ellipse(cx, cy, W * 0.32f, H * 0.32f)),
                    ramp[3]);
        // Two sparks half a turn apart go round by half a turn in a cycle, so at the end each
        // stands where the other began and the loop closes.
        const float a = f.Phase() * kPi;
        for (int i = 0; i < 2; ++i) {
            const float b = a + i * kPi;
            canvas.Fill(Ellipse(cx + std::cos(b) * W * 0.38f, cy + std::sin(b) * H * 0.38f, 1.5f, 1.5f),
                        RgbHex(0xFFFFFF));
        }
        canvas.Fill(Ellipse(cx, cy, W * 0.22f, H * 0.22f), RgbHex(0xFFFFFF));
    } else if (kind == 3) {
        canvas.Fill(Ellipse(cx, cy, W * 0.34f, H * 0.5f), WithAlpha(ramp[2], 120));
        canvas.Fill(Ellipse(cx, cy, W * 0.22f, H * 0.42f), ramp[3]);
        canvas.Fill(Ellipse(cx, cy + H * 0.08f, W * 0.1f, H * 0.26f), RgbHex(0xFFFFFF));
    } else {
        // The star has four points, so a quarter turn per cycle brings it back onto itself. Its
        // eight corners alternate between radii of 0.5 and 0.22 of the width.
        const float a = f.Phase() * kPi / 2;
        std::vector<float> star;
        for (int i = 0; i < 8; ++i) {
            const float r = (i % 2 ? 0.22f : 0.5f) * W, b = a + i * kPi / 4;
            star.insert(star.end(), {cx + std::cos(b) * r, cy + std::sin(b) * r});
        }
        canvas.Fill(Polygon(star), ramp[3]);
        canvas.Fill(Ellipse(cx, cy, W * 0.18f, H * 0.18f), RgbHex(0xFFFFFF));
        canvas.Outline(WithAlpha(ramp[1], 200));
    }
}

// Player shots, heading down: a bolt or a wave along the flight where the shot is long, a crescent
// across it where it is wide; stars spin and have no heading.
void DrawShot(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2, cy = H / 2;
    const uint64_t seed = HashName(f.request.name.c_str());
    static constexpr uint32_t kShotColours[] = {0x60C0FF, 0xFF6040, 0x70FF70, 0xFF80E0, 0xFFD040, 0x40FFE0};
    uint32_t rgb = kShotColours[seed % 6];
    // Later tests override earlier ones and the colour picked by the hash, so a name with both
    // "axel" and "star" comes out yellow.
    if (f.NameHas("makoto")) rgb = 0x60C0FF;
    if (f.NameHas("axel")) rgb = 0xFF6040;
    if (f.NameHas("amelia") || f.NameHas("star")) rgb = 0xFFD040;
    if (f.NameHas("lance")) rgb = 0x70FF70;
    const Rgba core = RgbHex(0xFFFFF0), glow = RgbHex(rgb);
    const float flicker = 0.85f + 0.15f * std::sin(f.Phase() * kPi * 2);
    if (f.NameHas("star")) {
        // A fifth of a turn per cycle maps the five-pointed star onto itself; the -kPi / 2 below
        // starts it with a point straight up.
        const float a = f.Phase() * kPi * 2 / 5;
        std::vector<float> star;
        for (int i = 0; i < 10; ++i) {
            const float r = (i % 2 ? 0.2f : 0.48f) * W, b = a + i * kPi / 5 - kPi / 2;
            star.insert(star.end(), {cx + std::cos(b) * r, cy + std::sin(b) * r});
        }
        Glow(canvas, cx, cy, W * 0.5f, WithAlpha(glow, 140));
        canvas.Fill(Polygon(star), glow);
        canvas.Fill(Ellipse(cx, cy, W * 0.14f, H * 0.14f), core);
    } else if (f.NameHas("wave") || H > W * 1.6f) {
        // Two slanting strokes meet at the middle, laid down wide in the glow colour and then
        // narrow in the core colour. The flicker, from 0.7 to 1, changes how far the bend swings
        // out: 2.8 to 4 pixels on a shot 16 wide.
        const float bow = W * 0.25f * flicker;
        canvas.Fill(Capsule(cx - bow, H * 0.1f, cx + bow, cy, W * 0.22f), WithAlpha(glow, 200));
        canvas.Fill(Capsule(cx + bow, cy, cx - bow, H * 0.9f, W * 0.22f), WithAlpha(glow, 200));
        canvas.Fill(Capsule(cx - bow, H * 0.16f, cx + bow, cy, W * 0.1f), core);
        canvas.Fill(Capsule(cx + bow, cy, cx - bow, H * 0.84f, W * 0.1f), core);
    } else if (W > H * 1.25f) {
        // The crescent bows forward; its bright edge leads.
        Glow(canvas, cx, cy, std::max(W, H) * 0.5f, WithAlpha(glow, 110));
        // Both ellipses are centred on the top edge, so their lower halves alone are visible, and
        // cutting the shallower one out of the deeper leaves an arc that bows downwards. At 16
        // high it reaches down to 15.4 at full flicker, with the cut at 8.
        canvas.Fill(Minus(Ellipse(cx, 0, W * 0.48f, H * 0.96f * flicker), Ellipse(cx, 0, W * 0.4f, H * 0.5f)),
                    glow);
        canvas.Fill(
            Minus(Ellipse(cx, 0, W * 0.44f, H * 0.84f * flicker), Ellipse(cx, 0, W * 0.4f, H * 0.66f)), core);
    } else {
        Glow(canvas, cx, cy, std::max(W, H) * 0.5f, WithAlpha(glow, 110));
        canvas.Fill(Capsule(cx, H * 0.08f, cx, H * 0.92f, W * 0.38f * flicker), glow);
        canvas.Fill(Capsule(cx, H * 0.2f, cx, H * 0.86f, std::max(0.8f, W * 0.18f)), core);
    }
}

// The aura the ship keeps about itself while SHOT is held: a translucent shell of light, brightest
// at its rim, whose ripples run round it and breathe while motes rise along its sides through the
// frames; its middle stays a faint haze, so the ship over it and the ground under it show.
void DrawAura(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2, cy = H / 2;
    const float turn = f.Phase() * kPi * 2;
    const float shell = 0.8f + 0.05f * std::sin(turn), width = 0.13f;
    const Rgba outer = RgbHex(0xFF9A28), gold = RgbHex(0xFFD040), white = RgbHex(0xFFF8D8);
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) {
            // Measured from the pixel's centre in units of the half-size, so d is 1 on the ellipse
            // that touches the sprite's edges, whatever its proportions.
            const float u = (x + 0.5f - cx) / cx, v = (y + 0.5f - cy) / cy, d = std::hypot(u, v);
            if (d >= 1) continue;
            const float a = std::atan2(v, u);
            // The angle is multiplied by whole numbers so that the ripples meet where atan2 jumps
            // from pi to -pi, and the turn likewise so that the loop closes. The two waves run
            // opposite ways, and the sum stays between 0.2 and 1.
            const float ripple = 0.6f + 0.25f * std::sin(3 * a + turn) + 0.15f * std::sin(5 * a - 2 * turn);
            // A bell curve round the shell: full strength on it and about 0.37 of that at 0.13 to
            // either side.
            const float off = (d - shell) / width, rim = std::exp(-off * off) * ripple;
            // The edge factor fades the light out over the last sixth of the radius, so the aura
            // does not end in a hard line.
            const float haze = 0.16f * (1 - d * d), edge = std::min(1.0f, (1 - d) * 6);
            const float alpha = std::min(0.72f, (0.7f * rim + haze) * edge);
            if (alpha * 255 < 1) continue;
            canvas.Set(
                x, y,
                WithAlpha(d < shell ? Mix(gold, white, rim) : Mix(outer, gold, rim), uint8_t(alpha * 255)));
        }
    for (int i = 0; i < 4; ++i) {
        // Four motes a quarter of a cycle apart, the even ones on the left and the odd ones on the
        // right. As t goes from 0 to 1 a mote climbs from 0.9 of the height to 0.1.
        const float t = std::fmod(f.Phase() + i * 0.25f, 1.0f), side = i % 2 != 0 ? 1.0f : -1.0f;
        const float py = H * (0.9f - 0.8f * t), v = (py - cy) / (cy * shell);
        // Solves the shell's ellipse for x at this height. The max is needed because the path
        // starts just beyond the shell when that is at its smallest: at 0.75, v is 0.4 / 0.375 =
        // 1.07 and the square root would take a negative number.
        const float px = cx + side * cx * shell * std::sqrt(std::max(0.0f, 1 - v * v));
        // Zero at both ends of the climb, so the jump back to the bottom is not seen.
        const uint8_t fade = uint8_t(220 * std::sin(t * kPi));
        Glow(canvas, px, py, 2.5f, WithAlpha(gold, uint8_t(fade / 2)));
        canvas.Blend(int(px), int(py), WithAlpha(white, fade));
    }
}

void DrawMedal(const ArtFrame& f, Canvas& canvas, int level) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2, cy = H / 2;
    static constexpr uint32_t kMetals[] = {0xB87333, 0xC08040, 0xB8C0C8, 0xC8D0D8, 0xE0B030,
                                           0xF0C040, 0xF8D050, 0xE8E8F8, 0xA0F0FF, 0xFF90E0};
    // Levels below 1 share the first metal and those above 10 the last, so the index stays within
    // the table.
    const Ramp metal = MakeRamp(kMetals[std::clamp(level - 1, 0, 9)]);
    canvas.FillBall(cx, cy, W * 0.46f, H * 0.46f, metal);
    canvas.Fill(Minus(Ellipse(cx, cy, W * 0.34f, H * 0.34f), Ellipse(cx, cy, W * 0.28f, H * 0.28f)),
                metal[1]);
    // A star that gains points with the level.
    const int points = 3 + level / 2;
    std::vector<float> star;
    // Points and notches alternate, hence two corners for a point. A further point comes with
    // every second level: 3 at level 1, 4 at levels 2 and 3, 8 at level 10.
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 ? 0.12f : 0.26f) * W, b = i * kPi / points - kPi / 2;
        star.insert(star.end(), {cx + std::cos(b) * r, cy + std::sin(b) * r});
    }
    canvas.FillShaded(Polygon(star), MakeRamp(level >= 8 ? 0xFFFFFF : 0xFFF0A0));
    canvas.Outline(metal[0]);
}

void DrawCoin(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height());
    const Ramp gold = MakeRamp(0xF0C030);
    canvas.FillBall(W / 2, H / 2, W * 0.46f, H * 0.46f, gold);
    canvas.Fill(Rect(W * 0.44f, H * 0.25f, W * 0.56f, H * 0.75f), gold[1]);
    canvas.Outline(gold[0]);
}

void DrawExplosion(const ArtFrame& f, Canvas& canvas, bool smoke, uint32_t tint) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2, cy = H / 2;
    // Runs from 0 on the first frame to 1 on the last; a single frame shows the middle of the
    // blast.
    const float t = f.frames > 1 ? float(f.frame) / float(f.frames - 1) : 0.5f;
    // The square root makes the blast open fast and then slow down: a quarter of the way through,
    // grow is already 0.65. Fading starts at 0.55 and ends at 0.1, so the last frame is faint but
    // not empty.
    const float grow = 0.3f + 0.7f * std::sqrt(t),
                fade = t < 0.55f ? 1.0f : std::max(0.0f, 1 - (t - 0.55f) / 0.5f);
    // Seeding from the name gives each frame the same rolls, so a puff keeps its direction and
    // proportions while it grows. This holds as long as the rolls stay the same in order and
    // number.
    Dice dice(HashName(f.request.name.c_str()));
    // Fire cools from white through yellow and the tint to soot; smoke is grey throughout.
    const Rgba fire[5] = {RgbHex(0x3A2020), Mix(RgbHex(tint), RgbHex(0x300808), 0.5f), RgbHex(tint),
                          Mix(RgbHex(tint), RgbHex(0xFFE040), 0.6f), RgbHex(0xFFF8D0)};
    const Rgba grey[5] = {RgbHex(0x38363A), RgbHex(0x5A5658), RgbHex(0x7E7A7A), RgbHex(0xA29E9C),
                          RgbHex(0xC4C0BC)};
    const int puffs = 12;
    for (int i = 0; i < puffs; ++i) {
        const float a = dice.Unit() * kPi * 2, spread = dice.Unit();
        const float d = spread * 0.3f * W * grow;
        const float r = W * (0.08f + 0.08f * dice.Unit()) * (0.6f + grow);
        const float px = cx + std::cos(a) * d, py = cy + std::sin(a) * d - (smoke ? t * H * 0.1f : 0);
        const float heat = smoke ? 0.5f : std::clamp((1.1f - t) * (1.1f - spread * 0.5f), 0.0f, 1.0f);
        for (int y = int(py - r); y <= int(py + r); ++y)
            for (int x = int(px - r); x <= int(px + r); ++x) {
                const float dx = (x + 0.5f - px) / r, dy = (y + 0.5f - py) / r, dd = dx * dx + dy * dy;
                if (dd > 1) continue;
                // Hotter in the middle of a puff, lit a little from the top left.
                const float level = heat * (1.3f - dd) + (smoke ? 0.25f * (-dx - dy) : 0) + 0.15f;
                // Brightness becomes one of five shades, and the clamp takes up the overshoot: in
                // fire at full heat, a puff's middle gives 1.45 * 4.2 = 6.09 and is held at 4,
                // while its rim gives 0.45 * 4.2 = 1.89, shade 1.
                const int shade = std::clamp(int(level * 4.2f), 0, 4);
                // In the second half fire turns grey, by half at the very end; limiting the grey
                // to shade 2 keeps that soot dark.
                const Rgba c = smoke ? grey[shade]
                                     : Mix(fire[shade], grey[std::min(shade, 2)], std::max(0.0f, t - 0.5f));
                // Set replaces instead of blending, so overlapping puffs do not add up in opacity,
                // and later puffs hide earlier ones.
                canvas.Set(x, y, WithAlpha(c, uint8_t(255 * fade * (smoke ? 0.85f : 1.0f))));
            }
    }
    if (!smoke && t < 0.5f) {
        // Sparks take their rolls after the puffs, so leaving them out from the halfway point on
        // does not disturb the puffs.
        for (int i = 0; i < 10; ++i) {
            const float a = dice.Unit() * kPi * 2, d = (0.25f + 0.25f * dice.Unit() + 0.3f * t) * W;
            canvas.Set(int(cx + std::cos(a) * d), int(cy + std::sin(a) * d), RgbHex(0xFFF0A0));
        }
        if (t < 0.2f) Glow(canvas, cx, cy, W * 0.45f * grow, RgbHex(0xFFFFFF, 180));
    }
}

void DrawRing(const ArtFrame& f, Canvas& canvas, uint32_t rgb, float thickness) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2, cy = H / 2;
    const float t = f.frames > 1 ? float(f.frame) / float(f.frames - 1) : 1.0f;
    // The ring widens from 0.2 to 0.5 of the sprite while its alpha falls from 255 to about 76. A
    // single frame has t = 1 and shows the ring at full size, with the fade skipped so that it
    // stays opaque.
    const float r = 0.2f + 0.3f * t;
    const uint8_t alpha = uint8_t(255 * (f.frames > 1 ? 1 - 0.7f * t : 1));
    canvas.Fill(
        Minus(Ellipse(cx, cy, W * r, H * r), Ellipse(cx, cy, W * (r - thickness), H * (r - thickness))),
        RgbHex(rgb, alpha));
}

void DrawDebris(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height());
    const float a = f.Phase() * kPi * 2;
    const float dx = std::cos(a) * W * 0.45f, dy = std::sin(a) * H * 0.45f;
    const Ramp metal = MakeRamp(0x8A8C90);
    canvas.FillShaded(Capsule(W / 2 - dx, H / 2 - dy, W / 2 + dx, H / 2 + dy, std::max(1.0f, H * 0.3f)),
                      metal);
    if (f.frame % 3 == 0) canvas.Set(int(W / 2 + dx), int(H / 2 + dy), RgbHex(0xFFB040));
}

void DrawFlame(const ArtFrame& f, Canvas& canvas, bool down) {
    const float W = float(f.Width()), H = float(f.Height());
    // Drawn downwards from the top edge on a canvas of its own, so that the upward flame is the
    // same picture flipped.
    Canvas flame(f.Width(), f.Height());
    DrawEngineFlame(flame, W / 2, 0, W * 0.42f, H * 0.95f, f.Phase());
    canvas.Draw(down ? flame : FlipVertical(flame), 0, 0);
}

void DrawBombs(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height());
    const Ramp shell = MakeRamp(0x5A6070), band = MakeRamp(0xE04030);
    canvas.FillBall(W / 2, H * 0.55f, W * 0.34f, H * 0.36f, shell);
    canvas.Fill(Rect(W * 0.2f, H * 0.5f, W * 0.8f, H * 0.58f), band[2]);
    canvas.FillShaded(Polygon({W * 0.5f, H * 0.02f, W * 0.66f, H * 0.22f, W * 0.34f, H * 0.22f}), band);
    canvas.Outline(shell[0]);
    if (f.frame % 2) Glow(canvas, W / 2, H / 2, W * 0.5f, RgbHex(0xFFE060, 120));
    DrawText(canvas, int(W * 0.5f) - 2, int(H * 0.38f), "B", RgbHex(0xFFFFFF));
}

void DrawPowerUp(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height());
    const Ramp capsule = MakeRamp(f.frame % 2 ? 0xE03040 : 0x3060E0);
    canvas.FillShaded(Capsule(W * 0.3f, H / 2, W * 0.7f, H / 2, H * 0.3f), capsule);
    canvas.Outline(capsule[0]);
    DrawText(canvas, int(W / 2) - 5, int(H / 2) - 7, "P", RgbHex(0xFFFFFF), 2);
}

}  // namespace

bool DrawEffectArt(const ArtFrame& f, Canvas& canvas) {
    const std::string& n = f.request.name;
    for (int kind = 1; kind <= 4; ++kind)
        if (f.NameStarts(("spr_bullet" + std::to_string(kind)).c_str())) {
            DrawBullet(f, canvas, kind);
            return true;
        }
    // The order matters: spr_aurashot also contains "shot" and has to be caught first, while
    // spr_shotdead is kept out of the shots so that it reaches the explosion branch further down.
    if (f.NameStarts("spr_aurashot")) {
        DrawAura(f, canvas);
    } else if (f.NameHas("shot") && n != "spr_shotdead") {
        DrawShot(f, canvas);
    } else if (f.NameHas("lance") || f.NameHas("star") || n == "spr_makotowave" || f.NameHas("plasma")) {
        DrawShot(f, canvas);
    } else if (f.NameStarts("spr_medal") && n.size() > 9 && std::isdigit(uint8_t(n[9]))) {
        // The prefix is nine characters long, so n[9] is the first one after it. The digit test
        // makes sure stoi has a number to read: spr_medal10 gives 10, while spr_medalgen goes on
        // to its own branch.
        DrawMedal(f, canvas, std::stoi(n.substr(9)));
    } else if (n == "spr_medal") {
        DrawMedal(f, canvas, 1);
    } else if (n == "spr_medalgen" || n == "spr_medalgen2") {
        DrawMedal(f, canvas, n == "spr_medalgen" ? 3 : 6);
    } else if (n == "spr_medalmagnet") {
        DrawRing(f, canvas, 0xFFE070, 0.02f);
        Glow(canvas, f.Width() / 2.0f, f.Height() / 2.0f, f.Width() / 2.0f, RgbHex(0xFFE070, 50));
    } else if (n == "spr_coin") {
        DrawCoin(f, canvas);
    } else if (n == "spr_bombs") {
        DrawBombs(f, canvas);
    } else if (n == "spr_powerup") {
        DrawPowerUp(f, canvas);
    } else if (f.NameHas("explosion")) {
        DrawExplosion(f, canvas, false, f.NameHas("purple") ? 0xB040FF : 0xFF5020);
    } else if (n == "spr_newexplosion") {
        DrawExplosion(f, canvas, false, 0xFF6020);
    } else if (f.NameHas("smoke")) {
        DrawExplosion(f, canvas, true, 0);
    } else if (n == "spr_zboom") {
        DrawRing(f, canvas, 0xFFF0C0, 0.06f);
        DrawExplosion(f, canvas, false, 0xFF8030);
    } else if (f.NameStarts("spr_debr")) {
        DrawDebris(f, canvas);
    } else if (n == "spr_shotdead" || n == "spr_flash") {
        DrawExplosion(f, canvas, false, 0xFFD040);
    } else if (n == "spr_circle" || n == "spr_bombcircle") {
        DrawRing(f, canvas, n == "spr_circle" ? 0xFFFFFF : 0x80E0FF, 0.06f);
    } else if (n == "spr_pthr") {
        DrawFlame(f, canvas, true);
    } else if (f.NameStarts("spr_en_thr")) {
        DrawFlame(f, canvas, false);
    } else if (n == "spr_hitbox") {
        canvas.Fill(Ellipse(3, 3, 3, 3), RgbHex(0xFFFFFF));
        canvas.Fill(Ellipse(3, 3, 1.6f, 1.6f), RgbHex(0xFF3050));
    } else if (f.NameHas("pixel")) {
        canvas.Clear(f.NameHas("white") ? RgbHex(0xFFFFFF) : RgbHex(0x000000));
    } else if (n == "spr_newmelee") {
        // A sword sweep: an arc that opens, then thins out.
        const float W = float(f.Width()), H = float(f.Height());
        const float t = f.frames > 1 ? float(f.frame) / float(f.frames - 1) : 0.5f;
        // The arc grows from the left edge and reaches full width at t = 0.5. It stays opaque
        // until t = 0.6, where 2.2 - 2 * 0.6 = 1, then fades to 0.2 on the last frame.
        const float reach = W * (0.4f + 0.6f * std::min(1.0f, t * 2));
        const uint8_t alpha = uint8_t(255 * std::clamp(2.2f - 2 * t, 0.0f, 1.0f));
        canvas.Fill(
            Minus(Ellipse(0, H / 2, reach, H * 0.5f), Ellipse(-W * 0.1f, H / 2, reach * 0.9f, H * 0.3f)),
            RgbHex(0x80E0FF, alpha));
        canvas.Fill(
            Minus(Ellipse(0, H / 2, reach, H * 0.4f), Ellipse(-W * 0.05f, H / 2, reach * 0.95f, H * 0.3f)),
            RgbHex(0xFFFFFF, alpha));
    } else if (n == "spr_ray") {
        for (int y = 0; y < f.Height(); ++y) {
            // Near 0 in the middle and close to 1 at the top and bottom: the inner quarter is
            // solid white and the blue beyond it fades, to an alpha of 127 halfway out.
            const float d = std::fabs(y + 0.5f - f.Height() / 2.0f) / (f.Height() / 2.0f);
            for (int x = 0; x < f.Width(); ++x)
                canvas.Set(x, y, d < 0.25f ? RgbHex(0xFFFFFF) : RgbHex(0x60D0FF, uint8_t(255 * (1 - d))));
        }
    } else {
        // Nothing has been drawn at this point, so the caller can hand the sprite to another
        // painter.
        return false;
    }
    return true;
}
