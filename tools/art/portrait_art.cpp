// The bosses' portraits: one person a frame, each with a face, hair, headgear, clothes and backdrop
// of their own, so that the speaker is known at a glance. Frame 0, shown before anyone speaks, is a
// shadow with a question mark.
#include <cmath>

#include "tools/art/art_kit.h"
#include "tools/art/pixel_font.h"

namespace {

constexpr float kPi = 3.14159265f;

enum class Jaw { Round, Square, Pointed };

// A backdrop of the speaker's colour, lighter behind the head, inside a one-pixel rim.
void Backdrop(Canvas& c, uint32_t rgb) {
    const float W = float(c.Width()), H = float(c.Height());
    const Rgba base = RgbHex(rgb), light = Mix(base, RgbHex(0xFFFFFF), 0.25f), dark = Scale(base, 0.45f);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float dx = (x - W / 2) / W, dy = (y - H * 0.4f) / H;
            const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 1.8f);
            c.Set(x, y, Mix(light, dark, t));
        }
    const Rgba rim = Mix(base, RgbHex(0xFFFFFF), 0.5f);
    c.Fill(Minus(Rect(0, 0, W, H), Rect(1, 1, W - 1, H - 1)), rim);
}

// The shoulders and chest under the neck.
void Shoulders(Canvas& c, uint32_t cloth, float top = 38) {
    const float W = float(c.Width()), H = float(c.Height()), cx = W / 2;
    c.FillShaded(
        Polygon({cx - 21, H, cx - 19, top + 3, cx - 9, top, cx + 9, top, cx + 19, top + 3, cx + 21, H}),
        MakeRamp(cloth));
}

void Neck(Canvas& c, const Ramp& skin) {
    const float cx = c.Width() / 2.0f;
    c.FillShaded(Rect(cx - 4, 30, cx + 4, 40), skin);
}

// The face, its jaw square, round or pointed.
void Face(Canvas& c, const Ramp& skin, Jaw jaw, float width = 10, float top = 12, float chin = 36) {
    const float cx = c.Width() / 2.0f, mid = (top + chin) / 2;
    Shape face = Ellipse(cx, mid, width, (chin - top) / 2);
    if (jaw == Jaw::Square) face = Union(face, Rect(cx - width + 1, mid, cx + width - 1, chin - 2));
    if (jaw == Jaw::Pointed)
        face = Union(Ellipse(cx, mid - 1, width, (chin - top) / 2 - 1),
                     Polygon({cx - width + 1, mid, cx + width - 1, mid, cx, chin + 1}));
    c.FillShaded(face, skin);
    // Ears at the sides.
    for (const float side : {-1.0f, 1.0f})
        c.Fill(Ellipse(cx + side * (width + 0.5f), mid, 1.6f, 2.6f), skin[1]);
}

// Two eyes with whites, irises of the given colour and brows; angry brows slant down to the nose.
void Eyes(Canvas& c, float y, uint32_t iris, uint32_t brow, bool angry, float apart = 4.5f) {
    const float cx = c.Width() / 2.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * apart;
        c.Fill(Rect(ex - 2, y, ex + 2, y + 2), RgbHex(0xF4F4F4));
        c.Fill(Rect(side < 0 ? ex - 1 : ex - 1, y, ex + 1, y + 2), RgbHex(iris));
        c.Set(int(ex - 1), int(y), RgbHex(0x101010));
        const float inner = angry ? y - 1 : y - 2, outer = angry ? y - 3 : y - 2;
        c.Line(ex - side * 2.5f, inner, ex + side * 2.5f, outer, RgbHex(brow));
    }
}

void Mouth(Canvas& c, float y, float half, uint32_t rgb = 0x803838) {
    const float cx = c.Width() / 2.0f;
    c.Fill(Rect(cx - half, y, cx + half, y + 1), RgbHex(rgb));
}

void Nose(Canvas& c, float y, const Ramp& skin) {
    const int cx = c.Width() / 2;
    c.Set(cx, int(y), skin[1]);
    c.Set(cx, int(y) + 1, skin[1]);
    c.Set(cx - 1, int(y) + 2, skin[0]);
}

// The person is drawn on a clear layer, outlined, then set on the backdrop.
struct Sitter {
    Canvas layer;
    explicit Sitter(const Canvas& c) : layer(c.Width(), c.Height()) {}
    void SetOn(Canvas& c) {
        layer.Outline(RgbHex(0x100810));
        c.Draw(layer, 0, 0);
    }
};

// Nobody yet: a dark shape with a question mark.
void Unknown(Canvas& c) {
    Backdrop(c, 0x303038);
    Sitter s(c);
    const Ramp shade = MakeRamp(0x181820);
    Shoulders(s.layer, 0x181820);
    s.layer.FillShaded(Ellipse(24, 23, 11, 13), shade);
    s.SetOn(c);
    DrawText(c, 20, 16, "?", RgbHex(0xE0E0F0), 2);
}

// The stage-1 commander: an older officer, square jaw, grey moustache, a green peaked cap with a
// gold badge, a green uniform with gold epaulettes.
void Shigeru(Canvas& c) {
    Backdrop(c, 0x2C5030);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xE0B088);
    Shoulders(l, 0x4A6A38);
    for (const float side : {-1.0f, 1.0f})
        l.FillShaded(Rect(24 + side * 16 - 4, 38, 24 + side * 16 + 4, 41), MakeRamp(0xE0B030));
    l.FillShaded(Polygon({19, 38, 29, 38, 24, 46}), MakeRamp(0xE8E0D0));  // shirt collar
    Neck(l, skin);
    Face(l, skin, Jaw::Square, 10, 13, 36);
    // Grey sideburns, the cap with its crown and brim.
    for (const float side : {-1.0f, 1.0f})
        l.Fill(Rect(24 + side * 10 - 1.5f, 17, 24 + side * 10 + 1.5f, 24), RgbHex(0xB0B0B0));
    l.FillShaded(Polygon({11, 16, 13, 7, 24, 4, 35, 7, 37, 16}), MakeRamp(0x4A6A38));
    l.FillShaded(Rect(12, 15, 36, 18), MakeRamp(0x202818));
    l.FillShaded(Ellipse(24, 10, 3, 3), MakeRamp(0xF0C030));
    Eyes(l, 22, 0x404030, 0xC0C0C0, true);
    Nose(l, 25, skin);
    l.FillShaded(Polygon({17, 29, 24, 27, 31, 29, 29, 31, 24, 30, 19, 31}), MakeRamp(0xC8C8C8));  // moustache
    Mouth(l, 32, 2);
    s.SetOn(c);
}

// The stage-2 gang leader: a black full helmet with a red crest, the visor up over fierce eyes, a
// red scarf and a studded black leather jacket.
void Genbu(Canvas& c) {
    Backdrop(c, 0x602020);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xD8A078), black = MakeRamp(0x303038);
    Shoulders(l, 0x282830);
    for (int k = 0; k < 5; ++k) l.Set(6 + k * 2, 44 - k, RgbHex(0xD0D0D8));
    for (int k = 0; k < 5; ++k) l.Set(41 - k * 2, 44 - k, RgbHex(0xD0D0D8));
    l.FillShaded(Polygon({13, 36, 35, 36, 33, 42, 26, 40, 22, 47, 19, 41, 14, 41}), MakeRamp(0xD02828));
    // The helmet round the face, its opening showing eyes, nose and mouth.
    l.FillShaded(Ellipse(24, 21, 14, 16), black);
    l.FillShaded(Ellipse(24, 25, 8, 9), skin);
    l.FillShaded(Rect(11, 15, 37, 18), MakeRamp(0x607080));  // the raised visor
    l.FillShaded(Polygon({22, 2, 26, 2, 27, 14, 21, 14}), MakeRamp(0xE03030));
    Eyes(l, 21, 0x802020, 0x201010, true, 3.5f);
    Nose(l, 24, skin);
    Mouth(l, 29, 3, 0x601818);
    l.Set(21, 30, RgbHex(0xF0F0F0));  // a bared tooth
    l.Set(27, 30, RgbHex(0xF0F0F0));
    s.SetOn(c);
}

// The stage-3 sea captain: a white captain's cap with a black peak and gold anchor badge, a full
// brown beard, a navy coat with gold buttons.
void Yamada(Canvas& c) {
    Backdrop(c, 0x20406A);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xE8B890), beard = MakeRamp(0x6A4020);
    Shoulders(l, 0x1C2A58);
    for (float y : {40.0f, 44.0f})
        for (const float side : {-1.0f, 1.0f})
            l.FillShaded(Ellipse(24 + side * 5, y, 1.2f, 1.2f), MakeRamp(0xF0C040));
    Neck(l, skin);
    Face(l, skin, Jaw::Round, 11, 13, 35);
    // A beard from ear to ear round the chin, the mouth showing in it.
    l.FillShaded(Minus(Ellipse(24, 29, 12, 10), Ellipse(24, 21, 10, 8)), beard);
    l.FillShaded(Polygon({16, 28, 24, 26, 32, 28, 24, 29}), beard);
    l.FillShaded(Polygon({10, 15, 12, 6, 24, 3, 36, 6, 38, 15}), MakeRamp(0xF4F4F0));
    l.FillShaded(Rect(11, 14, 37, 17), MakeRamp(0x181818));
    l.Fill(Rect(11, 12, 37, 13), RgbHex(0xE0B030));  // gold band
    l.FillShaded(Polygon({22, 6, 26, 6, 27, 10, 24, 12, 21, 10}), MakeRamp(0xE0B030));
    Eyes(l, 21, 0x3060A0, 0x4A3018, false);
    Nose(l, 23, skin);
    Mouth(l, 31, 2, 0xA04040);
    s.SetOn(c);
}

// The stage-4 swordsman: a narrow face with a scar, black hair in a topknot, a white headband with
// a red sun, an indigo robe crossed over a white collar.
void Musashi(Canvas& c) {
    Backdrop(c, 0x383068);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xE8C098), hair = MakeRamp(0x202028);
    Shoulders(l, 0x303880);
    l.FillShaded(Polygon({16, 38, 20, 38, 26, 48, 22, 48}), MakeRamp(0xF0F0F0));
    l.FillShaded(Polygon({32, 38, 28, 38, 22, 48, 26, 48}), MakeRamp(0xE8E8E8));
    Neck(l, skin);
    Face(l, skin, Jaw::Pointed, 9, 12, 36);
    l.FillShaded(Polygon({14, 20, 15, 11, 24, 8, 33, 11, 34, 20, 31, 14, 17, 14}), hair);
    l.FillShaded(Ellipse(24, 5, 4, 3.5f), hair);  // the topknot
    l.FillShaded(Rect(14, 13, 34, 16), MakeRamp(0xF0F0F0));
    l.Fill(Ellipse(24, 14.5f, 1.6f, 1.6f), RgbHex(0xD02020));
    l.Fill(Rect(34, 13, 38, 15), RgbHex(0xE8E8E8));  // the band's tails
    l.Fill(Rect(36, 15, 39, 17), RgbHex(0xD8D8D8));
    Eyes(l, 21, 0x202020, 0x202028, true, 4);
    l.Line(28, 18, 31, 27, RgbHex(0xB05050));  // scar over the right eye
    Nose(l, 24, skin);
    Mouth(l, 30, 2);
    s.SetOn(c);
}

// The stage-5 machine: a pale steel head without hair, a cyan visor across the eyes, an antenna and
// ear discs, cables at the neck, a plated collar.
void Sync(Canvas& c) {
    Backdrop(c, 0x1C5860);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp steel = MakeRamp(0xB8C4D0);
    Shoulders(l, 0x505A68);
    l.FillShaded(Rect(10, 38, 38, 42), MakeRamp(0x7A8898));
    for (const float x : {19.0f, 23.0f, 27.0f}) l.Fill(Rect(x, 32, x + 2, 40), RgbHex(0x303840));
    Face(l, steel, Jaw::Square, 10, 9, 34);
    l.Fill(Rect(15, 12, 33, 13), steel[1]);  // a seam across the crown
    for (const float side : {-1.0f, 1.0f}) l.FillBall(24 + side * 11, 22, 3, 4, MakeRamp(0x6A7888));
    l.Line(34, 19, 38, 6, RgbHex(0x8090A0));
    l.Fill(Ellipse(38, 5, 1.6f, 1.6f), RgbHex(0xFF5050));
    l.Fill(Rect(14, 19, 34, 24), RgbHex(0x103040));
    l.Fill(Rect(15, 20, 33, 23), RgbHex(0x40E8F0));
    l.Fill(Rect(16, 20, 21, 21), RgbHex(0xD0FFFF));
    for (float x = 19; x <= 29; x += 2) l.Set(int(x), 30, RgbHex(0x303840));  // a grille for a mouth
    s.SetOn(c);
}

// The officer at the stage-5 fortress's first defeat: a woman with long violet hair, round
// glasses and a purple high-collared tunic with a silver pin.
void Worito(Canvas& c) {
    Backdrop(c, 0x4C2860);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xF4D0B4), hair = MakeRamp(0x9060C8);
    // Hair falling behind the shoulders.
    l.FillShaded(Polygon({10, 18, 14, 8, 24, 5, 34, 8, 38, 18, 39, 42, 33, 42, 24, 30, 15, 42, 9, 42}), hair);
    Shoulders(l, 0x602878);
    l.FillShaded(Rect(18, 36, 30, 40), MakeRamp(0x702C8A));
    l.Fill(Ellipse(30, 43, 1.5f, 1.5f), RgbHex(0xE0E0F0));
    Neck(l, skin);
    Face(l, skin, Jaw::Pointed, 9, 11, 35);
    l.FillShaded(Polygon({14, 21, 15, 10, 24, 7, 33, 10, 34, 21, 30, 13, 24, 16, 19, 13}), hair);  // fringe
    Eyes(l, 21, 0x8040A0, 0x503070, false, 4);
    for (const float side : {-1.0f, 1.0f})
        l.Fill(Minus(Ellipse(24 + side * 4.5f, 22, 3.5f, 3), Ellipse(24 + side * 4.5f, 22, 2.5f, 2)),
               RgbHex(0xD8D8E8));
    l.Fill(Rect(23, 21, 25, 22), RgbHex(0xD8D8E8));
    Nose(l, 25, skin);
    Mouth(l, 30, 2, 0xC04060);
    s.SetOn(c);
}

// The fortress's next commander: a hard man with spiky blond hair, a black eye patch on a strap, a
// red jacket over dark armour.
void Reeda(Canvas& c) {
    Backdrop(c, 0x6A4818);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xD8A47A), hair = MakeRamp(0xE8D890);
    Shoulders(l, 0xC03028);
    l.FillShaded(Polygon({18, 38, 30, 38, 27, 48, 21, 48}), MakeRamp(0x303038));
    Neck(l, skin);
    Face(l, skin, Jaw::Square, 10, 13, 36);
    // Spikes of hair swept back and to the right.
    l.FillShaded(Polygon({12, 21, 9, 12, 14, 12, 13, 5,  19, 8,  21, 2,  26, 7,  30,
                          1,  32, 8, 38, 5,  36, 12, 41, 14, 36, 21, 32, 14, 16, 15}),
                 hair);
    Eyes(l, 22, 0x406030, 0x907010, true);
    l.Line(13, 17, 35, 26, RgbHex(0x181818));  // the patch's strap
    l.FillShaded(Ellipse(28.5f, 23, 3.5f, 3), MakeRamp(0x202020));
    Nose(l, 25, skin);
    Mouth(l, 31, 3, 0x602828);
    l.Fill(Rect(26, 30, 27, 31), RgbHex(0x602828));  // a smirk
    s.SetOn(c);
}

// The stage-6 demon: red skin, two ivory horns, wild white hair, yellow eyes and fangs, a spiked
// black collar.
void Onishin(Canvas& c) {
    Backdrop(c, 0x301828);
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xC83828), hair = MakeRamp(0xE8E8F0), horn = MakeRamp(0xE8DCB0);
    l.FillShaded(Polygon({6, 34, 9, 12, 16, 6, 24, 4, 32, 6, 39, 12, 42, 34, 36, 26, 12, 26}), hair);  // mane
    Shoulders(l, 0x282028);
    for (int k = 0; k < 4; ++k)
        l.FillShaded(Polygon({10 + k * 8.0f, 40, 14 + k * 8.0f, 40, 12 + k * 8.0f, 35}), MakeRamp(0xA0A0A8));
    Neck(l, skin);
    Face(l, skin, Jaw::Square, 11, 12, 36);
    for (const float side : {-1.0f, 1.0f})
        l.FillShaded(Polygon({24 + side * 6, 13, 24 + side * 10, 12, 24 + side * 14, 1, 24 + side * 8, 8}),
                     horn);
    l.FillShaded(Polygon({14, 18, 17, 11, 24, 9, 31, 11, 34, 18, 28, 14, 24, 16, 20, 14}), hair);
    Eyes(l, 21, 0xF0D020, 0x401010, true, 5);
    Nose(l, 25, skin);
    l.Fill(Rect(18, 29, 30, 32), RgbHex(0x400808));
    for (const float x : {19.0f, 28.0f}) l.Fill(Polygon({x, 29, x + 2, 29, x + 1, 33}), RgbHex(0xF8F8F0));
    s.SetOn(c);
}

// The last enemy, masked: long silver hair, a white half mask with gold eye slits, a black cloak with
// a high collar and a violet jewel.
void Rakuga(Canvas& c, bool unmasked) {
    Backdrop(c, unmasked ? 0x581020 : 0x18182C);
    if (unmasked) {
        // Red rays behind the head.
        for (int k = 0; k < 12; ++k) {
            const float a = k * kPi / 6;
            c.Fill(Polygon({24, 22, 24 + std::cos(a - 0.12f) * 40, 22 + std::sin(a - 0.12f) * 40,
                            24 + std::cos(a + 0.12f) * 40, 22 + std::sin(a + 0.12f) * 40}),
                   RgbHex(0xFF4040, 60));
        }
    }
    Sitter s(c);
    Canvas& l = s.layer;
    const Ramp skin = MakeRamp(0xE8D0C8), hair = MakeRamp(0xC8CCE0), mask = MakeRamp(0xF4F4F8);
    l.FillShaded(Polygon({9, 20, 13, 7, 24, 4, 35, 7, 39, 20, 41, 46, 35, 46, 24, 30, 13, 46, 7, 46}), hair);
    Shoulders(l, 0x181820, 37);
    // The collar rising at either side of the neck.
    for (const float side : {-1.0f, 1.0f})
        l.FillShaded(Polygon({24 + side * 6, 44, 24 + side * 7, 33, 24 + side * 15, 28, 24 + side * 14, 40}),
                     MakeRamp(0x282438));
    l.FillShaded(Ellipse(24, 43, 2.5f, 2.5f), MakeRamp(unmasked ? 0xFF3040 : 0xA050E0));
    Neck(l, skin);
    Face(l, skin, Jaw::Pointed, 9, 11, 35);
    l.FillShaded(Polygon({14, 22, 15, 10, 24, 7, 33, 10, 34, 22, 29, 12, 24, 15, 19, 12}), hair);
    if (!unmasked) {
        l.FillShaded(Polygon({14, 17, 34, 17, 33, 27, 24, 29, 15, 27}), mask);
        for (const float side : {-1.0f, 1.0f})
            l.Fill(Polygon({24 + side * 2, 21, 24 + side * 8, 19, 24 + side * 7, 22}), RgbHex(0xF0B020));
        l.Fill(Rect(23, 18, 25, 26), mask[1]);
    } else {
        // The mask broken off the left half; the right eye glows red.
        l.FillShaded(Polygon({24, 17, 34, 17, 33, 27, 26, 28, 27, 23, 24, 21}), mask);
        l.Fill(Polygon({26, 21, 32, 19, 31, 22}), RgbHex(0xF0B020));
        Eyes(l, 21, 0xE02020, 0x8080A0, true);
        l.Fill(Rect(17, 21, 22, 23), RgbHex(0xFF3030));
        l.Line(26, 17, 28, 22, mask[0]);
        l.Line(27, 24, 29, 28, mask[0]);
    }
    Mouth(l, 31, 2, 0x803040);
    s.SetOn(c);
    if (unmasked) Glow(c, 19.5f, 22, 4, RgbHex(0xFF4040, 160));
}

}  // namespace

void DrawBossPortrait(const ArtFrame& f, Canvas& canvas) {
    Canvas face(48, 48);
    switch (f.frame) {
        case 1:
            Shigeru(face);
            break;
        case 2:
            Genbu(face);
            break;
        case 3:
            Yamada(face);
            break;
        case 4:
            Musashi(face);
            break;
        case 5:
            Sync(face);
            break;
        case 6:
            Worito(face);
            break;
        case 7:
            Reeda(face);
            break;
        case 8:
            Onishin(face);
            break;
        case 9:
            Rakuga(face, false);
            break;
        case 10:
            Rakuga(face, true);
            break;
        default:
            Unknown(face);
            break;
    }
    canvas.Draw(
        face.Width() == f.Width() && face.Height() == f.Height() ? face : Resize(face, f.Width(), f.Height()),
        0, 0);
}
