// The HUD, menus, dialogue and title pieces, portraits, the LED banner cells and the sprite fonts.
#include <algorithm>
#include <cmath>

#include "tools/art/art_kit.h"
#include "tools/art/led_cells.h"
#include "tools/art/pixel_font.h"

namespace {

constexpr float kPi = 3.14159265f;

// A bevelled panel with a translucent face, the look of every box of the HUD and the menus.
void DrawPanel(Canvas& canvas, float x0, float y0, float x1, float y1, uint32_t face, uint8_t alpha = 200) {
    const Ramp frame = MakeRamp(0x8090B0);
    canvas.Fill(Rect(x0, y0, x1, y1), frame[1]);
    canvas.Fill(Rect(x0, y0, x1, y0 + 1), frame[4]);
    canvas.Fill(Rect(x0, y0, x0 + 1, y1), frame[3]);
    canvas.Fill(Rect(x0, y1 - 1, x1, y1), frame[0]);
    canvas.Fill(Rect(x1 - 1, y0, x1, y1), frame[0]);
    const Rgba top = RgbHex(face, alpha), bottom = Scale(RgbHex(face, alpha), 0.55f);
    for (int y = int(y0) + 2; y < int(y1) - 2; ++y)
        for (int x = int(x0) + 2; x < int(x1) - 2; ++x)
            canvas.Set(x, y, Mix(top, bottom, (y - y0) / std::max(1.0f, y1 - y0)));
    // A sheen along the top and rivets in the corners of larger panels.
    if (y1 - y0 >= 12)
        canvas.Fill(Rect(x0 + 2, y0 + 2, x1 - 2, y0 + 3), WithAlpha(RgbHex(0xFFFFFF), uint8_t(alpha / 4)));
    if (x1 - x0 >= 24 && y1 - y0 >= 24)
        for (float x : {x0 + 3, x1 - 4})
            for (float y : {y0 + 3, y1 - 4}) canvas.Set(int(x), int(y), frame[4]);
}

void DrawCentredText(Canvas& canvas, const std::string& text, float cy, Rgba colour, int scale = 1) {
    const int width = int(text.size()) * 6 * scale - scale;
    DrawText(canvas, (canvas.Width() - width) / 2 + scale, int(cy) - 4 * scale + scale, text,
             RgbHex(0x000000, 200), scale);
    DrawText(canvas, (canvas.Width() - width) / 2, int(cy) - 4 * scale, text, colour, scale);
}

// The columns of a glyph as a font draws them. The little font is the narrow one of the long lines
// (shop names beside their prices, descriptions beside pictures): of two equal neighbouring columns
// it keeps one, so round and wide letters lose a column and keep their shape.
int FontColumns(const ArtFrame& f, char character, int (&columns)[kGlyphColumns]) {
    const uint8_t* bits = GlyphColumns(character);
    int count = 0;
    bool narrowed = f.request.name != "spr_fnt_little";
    for (int column = 0; column < kGlyphColumns; ++column) {
        if (!narrowed && column > 0 && bits[column] != 0 && bits[column] == bits[column - 1]) {
            narrowed = true;
            continue;
        }
        columns[count++] = column;
    }
    return count;
}

void DrawFontGlyph(const ArtFrame& f, Canvas& canvas) {
    const int first = f.frames == 95 ? 32 : 33;
    const char character = char(first + f.frame);
    const int scale = std::max(1, std::min((f.Width() - 2) / kGlyphColumns, (f.Height() - 2) / kGlyphRows));
    const int top = std::max(0, (f.Height() - kGlyphRows * scale) / 2);
    int columns[kGlyphColumns];
    const int count = FontColumns(f, character, columns);
    // White glyphs tint to any drawing colour; a dark rim keeps them readable on any ground. The
    // small fonts take their rim above and below only: the fonts are proportional, and a rim at
    // the sides would widen every glyph by a pixel, too wide for the menus' lines.
    for (int column = 0; column < count; ++column)
        for (int row = 0; row < kGlyphRows; ++row)
            if (GlyphPixel(character, columns[column], row))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        canvas.Set(
                            column * scale + dx, top + row * scale + dy,
                            Mix(RgbHex(0xFFFFFF), RgbHex(0xC8D0E0), float(row * scale + dy) / (8 * scale)));
    canvas.Outline(RgbHex(0x101018, 220), scale > 1);
    // A proportional glyph is as wide as its visible pixels: the space gets two all but invisible
    // ones, so that it keeps a letter's width.
    if (character == ' ') {
        canvas.Set(0, top, RgbHex(0x000000, 1));
        canvas.Set(3 * scale - 1, top, RgbHex(0x000000, 1));
    }
}

constexpr uint32_t kHair[] = {0x302820, 0xE0C060, 0xC04030, 0x4060C0, 0xF0F0F0, 0x60A050, 0xD080C0};
constexpr uint32_t kSkin[] = {0xF0C8A0, 0xD8A078, 0xA87050, 0xF8D8C0};

// A face's skin and hair, picked by its seed.
struct FaceColours {
    Ramp skin, hair;
};
FaceColours ColoursFor(uint64_t seed) {
    Dice dice(seed);
    const Ramp skin = MakeRamp(kSkin[dice.Range(0, 3)]);
    return {skin, MakeRamp(kHair[dice.Range(0, 6)])};
}

void DrawFace(Canvas& canvas, float x, float y, float w, float h, uint64_t seed, int mood) {
    const auto [skin, hair] = ColoursFor(seed);
    const float cx = x + w / 2;
    canvas.FillShaded(Rect(x + w * 0.15f, y + h * 0.82f, x + w * 0.85f, y + h),
                      MakeRamp(0x405070));  // collar
    canvas.FillShaded(Ellipse(cx, y + h * 0.52f, w * 0.3f, h * 0.36f), skin);
    canvas.Fill(Ellipse(cx - w * 0.12f, y + h * 0.62f, w * 0.06f, h * 0.04f),
                WithAlpha(RgbHex(0xF08080), 90));
    canvas.Fill(Ellipse(cx + w * 0.12f, y + h * 0.62f, w * 0.06f, h * 0.04f),
                WithAlpha(RgbHex(0xF08080), 90));
    canvas.FillShaded(Polygon({cx - w * 0.36f, y + h * 0.5f, cx - w * 0.3f, y + h * 0.14f, cx, y + h * 0.08f,
                               cx + w * 0.32f, y + h * 0.16f, cx + w * 0.36f, y + h * 0.5f, cx + w * 0.2f,
                               y + h * 0.3f, cx - w * 0.2f, y + h * 0.32f}),
                      hair);
    const Rgba eye = mood == 2 ? RgbHex(0xD02020) : RgbHex(0x203040);
    for (int side : {-1, 1}) {
        canvas.Fill(Rect(cx + side * w * 0.13f - w * 0.05f, y + h * 0.48f, cx + side * w * 0.13f + w * 0.05f,
                         y + h * 0.48f + std::max(1.0f, h * (mood == 1 ? 0.02f : 0.06f))),
                    eye);
    }
    const float mouth = y + h * 0.7f;
    canvas.Fill(Rect(cx - w * (mood == 3 ? 0.08f : 0.05f), mouth, cx + w * (mood == 3 ? 0.08f : 0.05f),
                     mouth + std::max(1.0f, h * (mood == 3 ? 0.05f : 0.02f))),
                RgbHex(0x803030));
    canvas.Outline(RgbHex(0x181018));
}

// The tutorial's guide: a flight instructor in a leather flying cap with the goggles pushed up, a
// headset microphone and a white scarf, smiling.
void DrawGuide(Canvas& canvas) {
    const float W = float(canvas.Width()), H = float(canvas.Height()), cx = W / 2;
    Canvas guide(canvas.Width(), canvas.Height());
    const Ramp skin = MakeRamp(0xF0C8A0), leather = MakeRamp(0x8A5A30), scarf = MakeRamp(0xF4F4F0);
    guide.FillShaded(Rect(W * 0.16f, H * 0.84f, W * 0.84f, H), MakeRamp(0x6A4828));  // jacket
    guide.FillShaded(
        Polygon({cx - W * 0.24f, H * 0.8f, cx + W * 0.24f, H * 0.8f, cx + W * 0.1f, H, cx - W * 0.1f, H}),
        scarf);
    guide.FillShaded(Ellipse(cx, H * 0.56f, W * 0.26f, H * 0.29f), skin);
    // The cap over the crown, with ear flaps down to the jaw.
    guide.FillShaded(Union(Minus(Ellipse(cx, H * 0.46f, W * 0.31f, H * 0.32f), Rect(0, H * 0.44f, W, H)),
                           Union(Rect(cx - W * 0.31f, H * 0.4f, cx - W * 0.2f, H * 0.72f),
                                 Rect(cx + W * 0.2f, H * 0.4f, cx + W * 0.31f, H * 0.72f))),
                     leather);
    // The goggles on the brow: a strap and two round lenses.
    guide.Fill(Rect(cx - W * 0.3f, H * 0.3f, cx + W * 0.3f, H * 0.36f), RgbHex(0x403028));
    for (const float side : {-1.0f, 1.0f}) {
        guide.Fill(Ellipse(cx + side * W * 0.12f, H * 0.33f, W * 0.1f, H * 0.09f), RgbHex(0x505860));
        guide.Fill(Ellipse(cx + side * W * 0.12f, H * 0.33f, W * 0.06f, H * 0.055f), RgbHex(0x90D8F0));
        guide.Set(int(cx + side * W * 0.12f - 1), int(H * 0.31f), RgbHex(0xFFFFFF));
    }
    // Friendly eyes under level brows, rosy cheeks and a wide smile.
    const Rgba dark = RgbHex(0x283040);
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * W * 0.11f;
        guide.Fill(Rect(ex - W * 0.06f, H * 0.45f, ex + W * 0.06f, H * 0.45f + 1), RgbHex(0x5A3A20));
        guide.Fill(Rect(ex - W * 0.03f, H * 0.52f, ex + W * 0.03f, H * 0.52f + 2), dark);
        guide.Fill(Ellipse(ex + side * W * 0.03f, H * 0.64f, W * 0.05f, H * 0.03f),
                   WithAlpha(RgbHex(0xF08080), 110));
    }
    const Rgba lip = RgbHex(0x8A3030);
    const int mouth = int(H * 0.7f);
    guide.Fill(Rect(cx - W * 0.07f, float(mouth + 1), cx + W * 0.07f, float(mouth + 2)), lip);
    guide.Set(int(cx - W * 0.1f), mouth, lip);
    guide.Set(int(cx + W * 0.1f) - 1, mouth, lip);
    // The headset's microphone on a boom from the right ear flap to the corner of the mouth.
    guide.Line(cx + W * 0.24f, H * 0.72f, cx + W * 0.15f, H * 0.78f, RgbHex(0x9098A0));
    guide.Fill(Rect(cx + W * 0.12f, H * 0.76f, cx + W * 0.16f, H * 0.8f), RgbHex(0x383C44));
    guide.Outline(RgbHex(0x181018));
    canvas.Draw(guide, 0, 0);
}

// The pilots of ships 1 to 5 by the names of their ship-select art; their hair, skin and suit
// colours follow from the name.
const char* const kPilotArt[] = {"spr_makotochar", "spr_axelchar", "spr_arashichar", "spr_karinchar",
                                 "spr_ameliachar"};

// Pilot `pilot` (0 to 4)'s face filling the canvas.
void DrawPilotHead(Canvas& head, int pilot) {
    const FaceColours colours = ColoursFor(HashName(kPilotArt[pilot]));
    DrawPilotFace(head, pilot, colours.skin, colours.hair);
}

// A pilot's dialogue portrait: the face of their ship-select art over the shoulders of its suit.
// Frame k is ship k's pilot, as the dialogue picks it; frame 0 is the first ship's.
void DrawPilotPortrait(const ArtFrame& f, Canvas& canvas, uint32_t back) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    DrawPanel(canvas, 0, 0, W, H, back, 255);
    const int index = std::clamp(f.frame, 1, 5) - 1;
    const StagePalette p = PaletteFor(kPilotArt[index]);
    Canvas pilot(f.Width(), f.Height());
    pilot.FillShaded(Polygon({cx - W * 0.46f, H, cx - W * 0.44f, H * 0.8f, cx - W * 0.2f, H * 0.76f,
                              cx + W * 0.2f, H * 0.76f, cx + W * 0.44f, H * 0.8f, cx + W * 0.46f, H}),
                     MakeRamp(p.hull));
    pilot.FillShaded(Rect(cx - W * 0.05f, H * 0.84f, cx + W * 0.05f, H), MakeRamp(p.trim));
    pilot.Outline(RgbHex(0x181018));
    canvas.Draw(pilot, 0, 0);
    Canvas head(f.Width() - 6, f.Height() - 3);
    DrawPilotHead(head, index);
    canvas.Draw(head, 3, 3);
}

void DrawPortrait(const ArtFrame& f, Canvas& canvas, uint32_t back) {
    if (f.request.name == "spr_player_portrait") {
        DrawPilotPortrait(f, canvas, back);
        return;
    }
    DrawPanel(canvas, 0, 0, float(f.Width()), float(f.Height()), back, 255);
    if (f.request.name == "spr_portraits" && f.frame == 2) {
        DrawGuide(canvas);
        return;
    }
    // Each frame is another speaker or another mood of one.
    DrawFace(canvas, 3, 3, f.Width() - 6.0f, f.Height() - 3.0f,
             HashName(f.request.name.c_str()) + uint64_t(f.frame / 2) * 7919, f.frame % 4);
}

// The boss's dialogue panel: the speaker's name is written in red at (64, 4), so a pale name plate
// stands behind it, where the red letters read clearly.
void DrawSpeakerBox(Canvas& canvas) {
    const float W = float(canvas.Width()), H = float(canvas.Height());
    DrawPanel(canvas, 0, 0, W, H, 0x182848, 200);
    const Ramp plate = MakeRamp(0xE8E0C8);
    canvas.Fill(Rect(59, 2, 150, 15), plate[0]);
    canvas.FillShaded(Rect(60, 3, 149, 14), plate);
    canvas.Fill(Rect(61, 4, 148, 13), plate[3]);
}

void DrawCharacter(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), cx = W / 2;
    const uint64_t seed = HashName(f.request.name.c_str());
    const StagePalette p = PaletteFor(f.request.name);
    const Ramp suit = MakeRamp(p.hull), trim = MakeRamp(p.trim);
    canvas.FillShaded(Polygon({cx - W * 0.4f, H, cx - W * 0.36f, H * 0.5f, cx, H * 0.42f, cx + W * 0.36f,
                               H * 0.5f, cx + W * 0.4f, H}),
                      suit);
    canvas.FillShaded(Rect(cx - W * 0.05f, H * 0.44f, cx + W * 0.05f, H), trim);
    canvas.FillShaded(Rect(cx - W * 0.3f, H * 0.55f, cx - W * 0.2f, H * 0.62f), trim);
    Canvas head(int(W * 0.5f), int(H * 0.36f));
    const auto pilot = std::find(std::begin(kPilotArt), std::end(kPilotArt), f.request.name);
    if (pilot != std::end(kPilotArt))
        DrawPilotHead(head, int(pilot - std::begin(kPilotArt)));
    else
        DrawFace(head, 0, 0, float(head.Width()), float(head.Height()), seed, 0);
    canvas.Draw(head, int(cx - head.Width() / 2.0f), int(H * 0.1f));
    canvas.Outline(RgbHex(0x181018));
}

void DrawMeter(const ArtFrame& f, Canvas& canvas, uint32_t fill) {
    const float W = float(f.Width()), H = float(f.Height());
    DrawPanel(canvas, 0, 0, W, H, 0x202838, 230);
    const float share = f.frames > 1 ? float(f.frame) / float(f.frames - 1) : 1.0f;
    if (share > 0) {
        const Ramp ramp = MakeRamp(fill);
        canvas.FillShaded(Rect(3, 3, 3 + (W - 6) * share, H - 3), ramp);
    }
}

// The frame drawn over the boss health bar: a panel with a clear window where the bar shows
// (x 21 to 218, rows 3 to 10 of the sprite).
void DrawBossMeterFrame(const ArtFrame& f, Canvas& canvas) {
    DrawPanel(canvas, 0, 0, float(f.Width()), float(f.Height()), 0x202838, 230);
    const Rgba rim = RgbHex(0xE04040);
    for (int x = 20; x <= 219; ++x) {
        canvas.Set(x, 2, rim);
        canvas.Set(x, 11, rim);
    }
    for (int y = 2; y <= 11; ++y) {
        canvas.Set(20, y, rim);
        canvas.Set(219, y, rim);
    }
    for (int y = 3; y <= 10; ++y)
        for (int x = 21; x <= 218; ++x) canvas.Set(x, y, Rgba{});
}

void DrawBombIcons(const ArtFrame& f, Canvas& canvas) {
    // Frame k shows k bombs in a row.
    const int size = std::min(f.Height(), 16);
    for (int i = 0; i < f.frame; ++i) {
        Canvas icon(size, size);
        const Ramp shell = MakeRamp(0x5A6070);
        icon.FillBall(size / 2.0f, size * 0.55f, size * 0.38f, size * 0.38f, shell);
        icon.Fill(Rect(size * 0.45f, 0, size * 0.55f, size * 0.2f), RgbHex(0xE04030));
        icon.Outline(RgbHex(0x101018));
        canvas.Draw(icon, 1 + i * (size + 1), (f.Height() - size) / 2);
    }
}

// The five ships in ship order.
const char* const kShips[] = {"spr_makoto", "spr_axel", "spr_arashi", "spr_karin", "spr_amelia"};

// A life: the ship's own picture, small, frame k for ship k + 1.
void DrawShipIcon(const ArtFrame& f, Canvas& canvas) {
    ArtRequest ship = f.request;
    ship.kind = "sprites";
    ship.name = kShips[f.frame % 5];
    ship.width = f.Width() - 2;
    ship.height = f.Height() - 2;
    ship.files.assign(5, "");
    canvas.Draw(DrawArt(ship, 2), 1, 1);
}

void DrawArrow(Canvas& canvas, float cx, float cy, float w, float h, bool up, uint32_t rgb) {
    const float s = up ? -1.0f : 1.0f;
    canvas.FillShaded(Polygon({cx, cy + s * h / 2, cx + w / 2, cy - s * h / 2, cx - w / 2, cy - s * h / 2}),
                      MakeRamp(rgb));
    canvas.Outline(RgbHex(0x101018));
}

// A triangle pointing left or right: the menus' page and choice arrows and the cursors beside the
// entries they point at.
void DrawSideArrow(Canvas& canvas, float cx, float cy, float w, float h, bool left, uint32_t rgb) {
    const float s = left ? -1.0f : 1.0f;
    canvas.FillShaded(Polygon({cx + s * w / 2, cy, cx - s * w / 2, cy - h / 2, cx - s * w / 2, cy + h / 2}),
                      MakeRamp(rgb));
    canvas.Outline(RgbHex(0x101018));
}

// The ship select's frame: a clear window over the pilots' portraits, a panel under the pilot's
// texts and stat bars from row 216 down.
void DrawSelectFrame(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), panel = 216;
    DrawPanel(canvas, 0, panel, W, H, 0x182848, 235);
    const Rgba rim = RgbHex(0x8090B0), dark = RgbHex(0x101828);
    for (const float inset : {0.0f, 2.0f}) {
        const Rgba colour = inset == 0 ? rim : dark;
        canvas.Fill(Rect(inset, inset, W - inset, inset + 1), colour);
        canvas.Fill(Rect(inset, inset, inset + 1, panel), colour);
        canvas.Fill(Rect(W - inset - 1, inset, W - inset, panel), colour);
    }
    canvas.Fill(Rect(1, 1, W - 1, 2), RgbHex(0x405070));
    canvas.Fill(Rect(1, 1, 2, panel), RgbHex(0x405070));
    canvas.Fill(Rect(W - 2, 1, W - 1, panel), RgbHex(0x405070));
}

// The two play modes side by side, standard on the left and expert on the right, each named above
// a bullet pattern of its density. The top rows stay clear: the music caption of the select screen
// stands there.
void DrawModeChoice(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height()), top = 24, half = W / 2;
    struct Mode {
        const char* name;
        uint32_t face, bullet;
        int rings, perRing;
    };
    static constexpr Mode kModes[2] = {{"STANDARD", 0x1C4A5C, 0x80E0FF, 2, 8},
                                       {"EXPERT", 0x5C1C2C, 0xFF9060, 4, 14}};
    for (int m = 0; m < 2; ++m) {
        const Mode& mode = kModes[m];
        const float x0 = m * half + 2, x1 = (m + 1) * half - 2, cx = (x0 + x1) / 2;
        DrawPanel(canvas, x0, top, x1, H - 2, mode.face, 230);
        const std::string name = mode.name;
        const int width = int(name.size()) * (kGlyphColumns + 1) - 1;
        const int tx = int(cx) - width / 2, ty = int(top) + 10;
        DrawText(canvas, tx + 1, ty + 1, name, RgbHex(0x000000, 220));
        DrawText(canvas, tx, ty, name, RgbHex(0xFFFFFF));
        canvas.Fill(Rect(x0 + 8, ty + 12, x1 - 8, ty + 13), WithAlpha(RgbHex(mode.bullet), 160));
        // Rings of round bullets about a centre; the expert pattern is denser.
        const float py = (ty + 14 + H - 2) / 2, radius = (x1 - x0) * 0.42f;
        const Ramp ramp = MakeRamp(mode.bullet);
        for (int ring = 1; ring <= mode.rings; ++ring)
            for (int k = 0; k < mode.perRing; ++k) {
                const float a = 2 * kPi * (k + 0.5f * ring) / mode.perRing, r = radius * ring / mode.rings;
                canvas.FillBall(cx + r * std::cos(a), py + r * std::sin(a), 2.2f, 2.2f, ramp);
            }
        canvas.Fill(Ellipse(cx, py, 3, 3), RgbHex(0xFFFFFF));
    }
}

// The title: two words in a warm gradient with a dark rim, over a swoosh.
void DrawLogo(Canvas& canvas, float cy, int scale) {
    Canvas words(canvas.Width(), canvas.Height());
    const std::string lines[2] = {"SKYWARD", "BARRAGE"};
    for (int i = 0; i < 2; ++i) {
        const int width = int(lines[i].size()) * 6 * scale - scale;
        DrawText(words, (canvas.Width() - width) / 2, int(cy) + (i == 0 ? -10 : 1) * scale, lines[i],
                 RgbHex(0xFFFFFF), scale);
    }
    const float top = cy - 10 * scale, height = 20.0f * scale;
    for (int y = 0; y < words.Height(); ++y)
        for (int x = 0; x < words.Width(); ++x)
            if (words.Get(x, y).a)
                words.Set(
                    x, y,
                    Mix(RgbHex(0xFFF0A0), RgbHex(0xF04830), std::clamp((y - top) / height, 0.0f, 1.0f)));
    words.Outline(RgbHex(0x201018));
    words.Outline(RgbHex(0xF8F0E0));
    const float w = float(canvas.Width());
    canvas.Fill(Minus(Ellipse(w / 2, cy + 12 * scale, w * 0.46f, 4.0f * scale),
                      Ellipse(w / 2, cy + 10.5f * scale, w * 0.44f, 3.5f * scale)),
                RgbHex(0x60C0FF));
    canvas.Draw(words, 0, 0);
}

void DrawTransition(const ArtFrame& f, Canvas& canvas) {
    // Diagonal bands that close over the screen frame by frame.
    const float t = float(f.frame + 1) / float(f.frames);
    const int band = 24;
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) {
            const int d = (x + y) % band;
            if (d < band * t) canvas.Set(x, y, RgbHex(0x000010));
        }
}

void DrawTile(const ArtFrame& f, Canvas& canvas) {
    const float W = float(f.Width()), H = float(f.Height());
    const uint64_t seed = HashName(f.request.name.c_str());
    const Ramp ramp = MakeRamp(f.NameHas("brick") ? 0x9A5A40 : seed % 2 ? 0x707C90 : 0x8A7A5A);
    if (f.NameHas("brick")) {
        for (int row = 0; row * 10 < f.Height(); ++row)
            for (int col = -1; col * 22 < f.Width(); ++col) {
                const float x = col * 22.0f + (row % 2) * 11.0f, y = row * 10.0f;
                canvas.FillShaded(Rect(x + 1, y + 1, x + 21, y + 9), ramp);
            }
        if (f.frame > 0) Char(canvas, seed + uint64_t(f.frame));
        return;
    }
    canvas.FillShaded(Rect(0, 0, W, H), ramp);
    canvas.FillShaded(Rect(W * 0.15f, H * 0.15f, W * 0.85f, H * 0.85f), MakeRamp(0x505868));
    for (float y : {0.15f, 0.85f})
        for (float x : {0.15f, 0.85f}) canvas.Fill(Ellipse(W * x, H * y, 1.2f, 1.2f), ramp[4]);
    if (f.frames > 1) Glow(canvas, W / 2, H / 2, W * 0.4f * (1 + f.frame % 3) / 3, RgbHex(0x80FFE0, 180));
}

void DrawMechTitle(const ArtFrame& f, Canvas& canvas) {
    // The backdrop tile is opaque: its grid covers the whole title screen, the title picture behind
    // it included. Its plate is lined along one edge only, so neighbouring tiles join seamlessly.
    if (f.frames == 1) {
        const Ramp plate = MakeRamp(0x2A3850);
        canvas.Clear(plate[2]);
        canvas.Fill(Rect(0, 0, float(f.Width()), 1), plate[0]);
        canvas.Fill(Rect(0, 0, 1, float(f.Height())), plate[0]);
        canvas.Fill(Rect(1, 1, float(f.Width()), 2), plate[3]);
        canvas.Fill(Rect(1, 1, 2, float(f.Height())), plate[3]);
        for (float x : {6.0f, f.Width() - 5.0f})
            for (float y : {6.0f, f.Height() - 5.0f}) canvas.Fill(Ellipse(x, y, 1.5f, 1.5f), plate[4]);
    }
    ArtRequest mecha = f.request;
    mecha.name = "spr_st5boss1";
    Canvas craft(f.Width(), f.Height());
    DrawCraftArt(ArtFrame{mecha, 0, 1}, craft);
    canvas.Draw(craft, 0, 0);
    if (f.frames > 1)
        Glow(canvas, f.Width() / 2.0f, f.Height() * 0.45f, f.Width() * 0.3f * (f.frame + 1) / f.frames,
             RgbHex(0xFFFFFF, 200));
}

}  // namespace

bool DrawHudArt(const ArtFrame& f, Canvas& canvas) {
    const std::string& n = f.request.name;
    const float W = float(f.Width()), H = float(f.Height());
    static const char* const kWords[][2] = {{"spr_led_gameover", "GAMEOVER"},
                                            {"spr_led_clear", "STAGECLEAR"}};
    if (n == "spr_led_back") {
        DrawLedBack(canvas);
    } else if (n == "spr_led_num" || n == "spr_led_num2") {
        DrawLedGlyph(canvas, char('0' + f.frame % 10),
                     n == "spr_led_num" ? Rgba{255, 0, 0, 255} : Rgba{0, 222, 255, 255});
    } else if (n == kWords[0][0] || n == kWords[1][0]) {
        const bool over = n == kWords[0][0];
        const std::string word = over ? kWords[0][1] : kWords[1][1];
        DrawLedGlyph(canvas, word[size_t(f.frame) % word.size()],
                     over ? Rgba{255, 0, 0, 255} : Rgba{0, 222, 255, 255});
    } else if (f.NameStarts("spr_fnt_")) {
        DrawFontGlyph(f, canvas);
    } else if (n == "spr_lives") {
        DrawShipIcon(f, canvas);
    } else if (n == "spr_bombmeter") {
        DrawBombIcons(f, canvas);
    } else if (n == "spr_bossmeter") {
        DrawBossMeterFrame(f, canvas);
    } else if (n == "spr_medalmeter" || n == "spr_chainmeter") {
        DrawMeter(f, canvas, n == "spr_chainmeter" ? 0x40E0A0 : 0xF0C030);
    } else if (n == "spr_pause") {
        DrawPanel(canvas, 0, 0, W, H, 0x182040);
        DrawCentredText(canvas, "PAUSE", H / 2, RgbHex(0xFFFFFF), 2);
    } else if (n == "spr_dialoguebox") {
        DrawSpeakerBox(canvas);
    } else if (n == "spr_clearbox" || n == "spr_clearbox2" || n == "spr_scorechart" ||
               n == "spr_messagebox" || f.NameStarts("spr_dialoguebox") || n == "spr_exitcursor2" ||
               n == "spr_shop") {
        DrawPanel(canvas, 0, 0, W, H, n == "spr_exitcursor2" ? 0x604020 : 0x182848,
                  n == "spr_shop" ? 255 : 200);
    } else if (n == "spr_outline") {
        DrawPanel(canvas, 0, 0, W, H, 0x000000, 0);
    } else if (n == "spr_boss_portrait") {
        DrawBossPortrait(f, canvas);
    } else if (n == "spr_player_portrait" || n == "spr_portraits" || n == "spr_shopkeeper") {
        DrawPortrait(f, canvas, 0x203050);
    } else if (f.NameHas("char") && n != "spr_charselect") {
        DrawCharacter(f, canvas);
    } else if (n == "spr_endimage") {
        ArtRequest sky = f.request;
        sky.name = "bkg_sky";
        DrawBackgroundArt(ArtFrame{sky, 0, 1}, canvas);
        // The ships fly off into the sky, one more in each frame.
        for (int i = 0; i < std::min(f.frame + 1, 5); ++i) {
            ArtRequest ship = f.request;
            ship.kind = "sprites";
            ship.name = kShips[i];
            ship.width = ship.height = 48;
            ship.files.assign(5, "");
            canvas.Draw(DrawArt(ship, 2), int(W * (0.1f + 0.17f * i)), int(H * (0.55f - 0.08f * (i % 2))));
        }
        DrawCentredText(canvas, f.frame == f.frames - 1 ? "THE END" : "", H / 2, RgbHex(0xFFFFFF), 2);
    } else if (n == "spr_menugraphic") {
        DrawPanel(canvas, 0, 0, W, H, f.frame ? 0x3050A0 : 0x182848);
    } else if (n == "spr_charselect") {
        DrawSelectFrame(f, canvas);
    } else if (n == "spr_difficulty") {
        DrawModeChoice(f, canvas);
    } else if (n == "spr_upcursor") {
        DrawArrow(canvas, W / 2, H / 2, W * 0.8f, H * 0.8f, true, f.frame % 2 ? 0xFFFFFF : 0xFFD040);
    } else if (f.NameStarts("spr_shipselect")) {
        // spr_shipselect points right, spr_shipselect2 left.
        DrawSideArrow(canvas, W / 2, H / 2, W * 0.6f, H - 1.0f, n == "spr_shipselect2",
                      f.frame % 2 ? 0xFFFFFF : 0xFFD040);
    } else if (n == "spr_shopcursor") {
        canvas.Fill(Minus(Rect(0, 0, W, H), Rect(3, 3, W - 3, H - 3)), RgbHex(0xFFD040));
    } else if (n == "spr_boughticon") {
        canvas.Fill(Capsule(W * 0.2f, H * 0.55f, W * 0.42f, H * 0.78f, 3), RgbHex(0x50E060));
        canvas.Fill(Capsule(W * 0.42f, H * 0.78f, W * 0.82f, H * 0.22f, 3), RgbHex(0x50E060));
        canvas.Outline(RgbHex(0x102010));
    } else if (n == "spr_qmark") {
        DrawText(canvas, int(W / 2) - 9, int(H / 2) - 16, "?", RgbHex(0xFFE060), 4);
        canvas.Outline(RgbHex(0x302010));
    } else if (f.NameStarts("spr_bar")) {
        const uint32_t colours[] = {0x40E040, 0xF0D040, 0xE04040};
        canvas.Clear(RgbHex(colours[(n.back() - '1') % 3]));
    } else if (n == "spr_trans") {
        DrawTransition(f, canvas);
    } else if (n == "ttlogfull_img" || n == "ttlogsect_img") {
        DrawLogo(canvas, H / 2, W >= 240 ? 3 : 2);
    } else if (f.NameStarts("ttmech")) {
        DrawMechTitle(f, canvas);
    } else if (f.NameStarts("ttbrick") || f.NameStarts("qztile")) {
        DrawTile(f, canvas);
    } else {
        return false;
    }
    return true;
}
