// The five pilots' faces, each a person of their own: head, hair, eyes, brows, mouth and one mark.
// They are drawn in shares of the head's box, so the big face of the ship select and the small one
// of the dialogue portrait are the same person.
#include <algorithm>
#include <cmath>

#include "tools/art/art_kit.h"

namespace {

constexpr float kPi = 3.14159265f;

// Shapes and strokes placed in shares (u across, v down) of a box on a canvas.
struct Sketch {
    Canvas& c;
    float x, y, w, h;

    float X(float u) const { return x + u * w; }
    float Y(float v) const { return y + v * h; }
    // A thickness of `share` of the height, at least a pixel.
    int Px(float share) const { return std::max(1, int(std::lround(share * h))); }
    Shape Oval(float u, float v, float ru, float rv) const { return Ellipse(X(u), Y(v), ru * w, rv * h); }
    Shape Box(float u0, float v0, float u1, float v1) const { return Rect(X(u0), Y(v0), X(u1), Y(v1)); }
    Shape Poly(std::vector<float> uv) const {
        for (size_t i = 0; i < uv.size(); ++i) uv[i] = i % 2 ? Y(uv[i]) : X(uv[i]);
        return Polygon(std::move(uv));
    }
    // A bar `share` of the height thick (at least a pixel) from its top row.
    Shape Bar(float u0, float v, float u1, float share) const {
        const float top = std::floor(Y(v));
        return Rect(X(u0), top, X(u1), top + float(Px(share)));
    }
    // A line `share` of the height thick (at least a pixel), its upper edge from (u0, v0) to (u1, v1).
    void Stroke(float u0, float v0, float u1, float v1, float share, Rgba colour) const {
        for (int k = 0; k < Px(share); ++k) c.Line(X(u0), Y(v0) + float(k), X(u1), Y(v1) + float(k), colour);
    }
    void Dot(float u, float v, Rgba colour) const { c.Set(int(X(u)), int(Y(v)), colour); }
};

const Rgba kLine = RgbHex(0x181018);

// An eye: white, iris and pupil; a light in it where the eye is big enough to show one.
void Eye(const Sketch& s, float u, float v, float ru, float rv, float iris, uint32_t irisColour) {
    s.c.Fill(s.Oval(u, v, ru, rv), RgbHex(0xF4F4F4));
    s.c.Fill(s.Oval(u, v, ru * iris, std::max(rv, 0.5f / s.h)), RgbHex(irisColour));
    s.c.Fill(s.Oval(u, v, ru * iris * 0.5f, rv * 0.6f), RgbHex(0x101018));
    if (s.w >= 60) s.Dot(u - ru * iris * 0.4f, v - rv * 0.4f, RgbHex(0xFFFFFF));
}

void Ears(const Sketch& s, float v, float half, const Ramp& skin) {
    for (const float side : {-1.0f, 1.0f}) s.c.FillShaded(s.Oval(0.5f + side * half, v, 0.05f, 0.07f), skin);
}

void Cheeks(const Sketch& s, float v, float apart, uint8_t alpha) {
    for (const float side : {-1.0f, 1.0f})
        s.c.Fill(s.Oval(0.5f + side * apart, v, 0.06f, 0.035f), WithAlpha(RgbHex(0xF08080), alpha));
}

void Nose(const Sketch& s, float v, const Ramp& skin) {
    s.c.Fill(s.Bar(0.5f, v, 0.5f + 0.03f, 0.05f), skin[1]);
}

// Makoto, the squadron's ace: an oval face, dark eyes under level brows slanting up, a confident
// half smile; hair swept up and back by the wind over a red headband whose tails fly out behind.
void Makoto(const Sketch& s, const Ramp& skin, const Ramp& hair) {
    Ears(s, 0.55f, 0.28f, skin);
    s.c.FillShaded(Union(s.Oval(0.5f, 0.52f, 0.28f, 0.34f), s.Poly({0.3f, 0.7f, 0.7f, 0.7f, 0.5f, 0.88f})),
                   skin);
    // Spikes swept to the right, behind and above the band.
    s.c.FillShaded(s.Poly({0.2f,  0.5f,  0.18f, 0.22f, 0.26f, 0.1f,  0.34f, 0.1f,  0.36f, 0.02f,
                           0.46f, 0.08f, 0.56f, 0.0f,  0.64f, 0.07f, 0.78f, 0.02f, 0.76f, 0.12f,
                           0.9f,  0.14f, 0.8f,  0.24f, 0.83f, 0.5f,  0.76f, 0.34f, 0.24f, 0.34f}),
                   hair);
    // The band, its knot and two tails, a darker fold along their lower edge.
    const Ramp band = MakeRamp(0xD82828);
    s.c.Fill(Minus(s.Box(0.19f, 0.26f, 0.83f, 0.35f), Union(s.Box(0, 0, 0.2f, 1), s.Box(0.82f, 0, 1, 1))),
             band[2]);
    s.c.Fill(s.Bar(0.21f, 0.33f, 0.81f, 0.02f), band[1]);
    s.c.Fill(s.Poly({0.8f, 0.25f, 0.98f, 0.22f, 0.94f, 0.3f, 0.8f, 0.33f}), band[2]);
    s.c.Fill(s.Poly({0.8f, 0.29f, 1.0f, 0.4f, 0.95f, 0.44f, 0.8f, 0.35f}), band[1]);
    for (const float side : {-1.0f, 1.0f}) {
        s.Stroke(0.5f + side * 0.06f, 0.41f, 0.5f + side * 0.2f, 0.38f, 0.025f, RgbHex(0x302018));
        Eye(s, 0.5f + side * 0.13f, 0.48f, 0.06f, 0.035f, 0.6f, 0x5A3418);
    }
    Nose(s, 0.56f, skin);
    const Rgba lip = RgbHex(0x803030);
    s.c.Fill(s.Bar(0.42f, 0.69f, 0.57f, 0.025f), lip);
    s.c.Fill(s.Bar(0.57f, 0.67f, 0.61f, 0.025f), lip);
}

// Axel, the test pilot: a broad square jaw, a green flat-top cut short over the ears, calm narrow
// eyes behind square dark-framed glasses under thick straight brows, a firm level mouth.
void Axel(const Sketch& s, const Ramp& skin, const Ramp& hair) {
    Ears(s, 0.5f, 0.3f, skin);
    s.c.FillShaded(Union(s.Oval(0.5f, 0.46f, 0.3f, 0.3f), s.Poly({0.2f, 0.46f, 0.8f, 0.46f, 0.78f, 0.78f,
                                                                  0.66f, 0.87f, 0.34f, 0.87f, 0.22f, 0.78f})),
                   skin);
    s.c.FillShaded(s.Poly({0.2f, 0.42f, 0.2f, 0.16f, 0.26f, 0.08f, 0.74f, 0.08f, 0.8f, 0.16f, 0.8f, 0.42f,
                           0.76f, 0.26f, 0.24f, 0.26f}),
                   hair);
    const Rgba brow = Mix(hair[0], RgbHex(0x181818), 0.3f);
    const Rgba frame = RgbHex(0x383C48), lens = RgbHex(0xB8E0F8, 70);
    for (const float side : {-1.0f, 1.0f}) {
        const float u0 = 0.5f + side * 0.05f, u1 = 0.5f + side * 0.23f;
        s.c.Fill(s.Bar(std::min(u0, u1), 0.35f, std::max(u0, u1), 0.045f), brow);
        s.c.Fill(s.Box(std::min(u0, u1), 0.42f, std::max(u0, u1), 0.55f), lens);
        s.c.Fill(Minus(s.Box(std::min(u0, u1) - 0.02f, 0.41f, std::max(u0, u1) + 0.02f, 0.56f),
                       s.Box(std::min(u0, u1), 0.43f, std::max(u0, u1), 0.54f)),
                 frame);
        // The arm back to the ear.
        s.c.Fill(s.Bar(side < 0 ? 0.2f : 0.74f, 0.43f, side < 0 ? 0.26f : 0.8f, 0.025f), frame);
        s.c.Fill(s.Bar(0.5f + side * 0.15f - 0.045f, 0.48f, 0.5f + side * 0.15f + 0.045f, 0.025f),
                 RgbHex(0x203040));
    }
    s.c.Fill(s.Bar(0.46f, 0.44f, 0.54f, 0.025f), frame);  // the bridge
    Nose(s, 0.6f, skin);
    s.c.Fill(s.Bar(0.4f, 0.72f, 0.6f, 0.025f), RgbHex(0x703028));
    s.c.Fill(s.Bar(0.47f, 0.8f, 0.53f, 0.02f), skin[1]);  // the cleft of the chin
}

// Arashi, the god of thunder in a hurry: a round wide face under a wild crown of spikes, big round
// staring eyes under high arched brows, a wide open grin, a yellow lightning bolt on the cheek.
void Arashi(const Sketch& s, const Ramp& skin, const Ramp& hair) {
    std::vector<float> crown;
    for (int k = 0; k <= 10; ++k) {
        const float a = kPi * (1.05f - 1.1f * k / 10.0f), r = k % 2 ? 0.3f : 0.5f;
        crown.push_back(0.5f + std::cos(a) * r * 0.9f);
        crown.push_back(0.5f - std::sin(a) * r);
    }
    s.c.FillShaded(s.Poly(crown), hair);
    Ears(s, 0.56f, 0.31f, skin);
    s.c.FillShaded(s.Oval(0.5f, 0.56f, 0.31f, 0.31f), skin);
    s.c.FillShaded(s.Poly({0.2f, 0.46f, 0.22f, 0.3f,  0.34f, 0.22f, 0.5f, 0.2f,  0.66f, 0.22f, 0.78f, 0.3f,
                           0.8f, 0.46f, 0.72f, 0.34f, 0.62f, 0.38f, 0.5f, 0.32f, 0.38f, 0.38f, 0.28f, 0.34f}),
                   hair);
    Cheeks(s, 0.64f, 0.17f, 110);
    for (const float side : {-1.0f, 1.0f}) {
        const float u = 0.5f + side * 0.13f;
        s.Stroke(u - 0.06f, 0.42f, u, 0.39f, 0.025f, hair[0]);
        s.Stroke(u, 0.39f, u + 0.06f, 0.42f, 0.025f, hair[0]);
        Eye(s, u, 0.5f, 0.075f, 0.065f, 0.35f, 0x802010);
    }
    // The grin: a wide half-moon, teeth along its top.
    s.c.Fill(Minus(s.Oval(0.5f, 0.66f, 0.15f, 0.12f), s.Box(0, 0, 1, 0.66f)), RgbHex(0x601820));
    s.c.Fill(s.Bar(0.37f, 0.66f, 0.63f, 0.03f), RgbHex(0xF8F8F0));
    const Rgba bolt = RgbHex(0xF8D830);
    s.c.Fill(s.Poly({0.27f, 0.54f, 0.33f, 0.54f, 0.3f, 0.6f, 0.34f, 0.6f, 0.25f, 0.72f, 0.28f, 0.63f, 0.24f,
                     0.63f}),
             bolt);
}

// Karin, the rookie: a young round face with blonde bunches at the sides, a straight-cut fringe, a
// star-shaped clip in the hair, big bright eyes under thin raised brows, a small open smile.
void Karin(const Sketch& s, const Ramp& skin, const Ramp& hair) {
    for (const float side : {-1.0f, 1.0f})
        s.c.FillShaded(s.Oval(0.5f + side * 0.34f, 0.5f, 0.12f, 0.17f), hair);
    Ears(s, 0.56f, 0.27f, skin);
    s.c.FillShaded(s.Oval(0.5f, 0.56f, 0.28f, 0.31f), skin);
    s.c.FillShaded(Union(Minus(s.Oval(0.5f, 0.44f, 0.31f, 0.31f), s.Box(0, 0.38f, 1, 1)),
                         Union(s.Poly({0.19f, 0.3f, 0.29f, 0.3f, 0.27f, 0.5f, 0.22f, 0.62f, 0.19f, 0.5f}),
                               s.Poly({0.81f, 0.3f, 0.71f, 0.3f, 0.73f, 0.5f, 0.78f, 0.62f, 0.81f, 0.5f}))),
                   hair);
    std::vector<float> star;
    for (int k = 0; k < 10; ++k) {
        const float a = kPi * (0.5f + k / 5.0f), r = k % 2 ? 0.045f : 0.11f;
        star.push_back(0.72f + std::cos(a) * r * 0.95f);
        star.push_back(0.22f - std::sin(a) * r);
    }
    s.c.Fill(s.Poly(star), RgbHex(0x48E0E8));
    Cheeks(s, 0.65f, 0.16f, 140);
    for (const float side : {-1.0f, 1.0f}) {
        const float u = 0.5f + side * 0.13f;
        s.Stroke(u - 0.05f, 0.41f, u + 0.05f, 0.4f, 0.02f, hair[0]);
        Eye(s, u, 0.51f, 0.07f, 0.07f, 0.75f, 0x4A7830);
    }
    s.c.Fill(s.Oval(0.5f, 0.72f, 0.04f, 0.035f), RgbHex(0x802838));
}

// Amelia, the mercenary: a long narrow face with a pointed chin, long hair swept over to one side
// and falling to the shoulders, narrow sharp eyes under angled brows, a smirk, and an old scar over
// the left eye.
void Amelia(const Sketch& s, const Ramp& skin, const Ramp& hair) {
    s.c.FillShaded(s.Poly({0.18f, 0.3f, 0.3f, 0.1f, 0.5f, 0.05f, 0.72f, 0.1f, 0.84f, 0.3f,
                           0.9f,  1.0f, 0.7f, 1.0f, 0.5f, 0.7f,  0.3f,  1.0f, 0.12f, 1.0f}),
                   hair);
    s.c.FillShaded(Union(s.Oval(0.5f, 0.48f, 0.25f, 0.32f), s.Poly({0.27f, 0.58f, 0.73f, 0.58f, 0.5f, 0.9f})),
                   skin);
    // The fringe swept from a parting on the left over the right brow.
    s.c.FillShaded(s.Poly({0.22f, 0.4f,  0.24f, 0.18f, 0.4f, 0.12f, 0.62f, 0.14f, 0.78f, 0.24f,
                           0.8f,  0.56f, 0.72f, 0.42f, 0.6f, 0.36f, 0.42f, 0.28f, 0.32f, 0.26f}),
                   hair);
    const Rgba brow = Mix(hair[0], RgbHex(0x181818), 0.3f);
    s.Stroke(0.3f, 0.39f, 0.44f, 0.42f, 0.025f, brow);
    s.Stroke(0.56f, 0.43f, 0.66f, 0.4f, 0.025f, brow);
    for (const float side : {-1.0f, 1.0f}) {
        const float u = 0.5f + side * 0.12f;
        Eye(s, u, 0.49f, 0.06f, 0.025f, 0.55f, 0x2C7050);
        s.Stroke(u - 0.065f, 0.46f, u + 0.07f, 0.46f, 0.02f, kLine);  // the lid's line
    }
    Nose(s, 0.58f, skin);
    const Rgba lip = RgbHex(0xA04050);
    s.c.Fill(s.Bar(0.44f, 0.72f, 0.56f, 0.025f), lip);
    s.c.Fill(s.Bar(0.56f, 0.7f, 0.6f, 0.025f), lip);
    // The scar from the brow down across the left eye to the cheek, with its stitch marks.
    const Rgba scar = RgbHex(0xB04848);
    s.Stroke(0.34f, 0.34f, 0.42f, 0.64f, 0.02f, scar);
    for (const float t : {0.3f, 0.65f})
        s.Stroke(0.34f + 0.08f * t - 0.035f, 0.34f + 0.3f * t, 0.34f + 0.08f * t + 0.035f, 0.34f + 0.3f * t,
                 0.02f, scar);
}

}  // namespace

void DrawPilotFace(Canvas& canvas, int pilot, const Ramp& skin, const Ramp& hair) {
    Canvas layer(canvas.Width(), canvas.Height());
    const Sketch s{layer, 0, 0, float(canvas.Width()), float(canvas.Height())};
    layer.FillShaded(s.Box(0.15f, 0.82f, 0.85f, 1), MakeRamp(0x405070));  // collar
    // The pilots in ship-select order; any other number draws the first.
    constexpr void (*kFaces[])(const Sketch&, const Ramp&, const Ramp&) = {Makoto, Axel, Arashi, Karin,
                                                                           Amelia};
    kFaces[pilot >= 1 && pilot <= 4 ? pilot : 0](s, skin, hair);
    layer.Outline(kLine);
    canvas.Draw(layer, 0, 0);
}
