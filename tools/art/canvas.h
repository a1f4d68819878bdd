#pragma once
// An RGBA drawing surface for the generated art: hard-edged pixel shapes, bevel shading from a
// colour ramp, outline passes and mirroring. Every operation is deterministic.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/packer/game_project.h"

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

Rgba RgbHex(uint32_t rgb, uint8_t alpha = 255);  // 0xRRGGBB
Rgba Mix(Rgba a, Rgba b, float t);               // t = 0: a, 1: b (alpha mixed too)
Rgba Scale(Rgba c, float f);                     // brightness scaled, alpha kept
Rgba WithAlpha(Rgba c, uint8_t alpha);

// Five shades of one colour, darkest first: [0] outline-dark, [1] shadow, [2] base, [3] light,
// [4] highlight.
struct Ramp {
    Rgba c[5];
    const Rgba& operator[](int i) const { return c[i]; }
};
Ramp MakeRamp(uint32_t baseRgb);

// A pixel-membership test; shapes are predicates so that shading can probe neighbours.
using Shape = std::function<bool(int x, int y)>;

Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Rect(float x0, float y0, float x1, float y1);  // inclusive-exclusive pixel bounds
Shape Polygon(std::vector<float> xy);                // x0, y0, x1, y1, ... (even-odd rule)
Shape Capsule(float x0, float y0, float x1, float y1, float radius);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba colour);    // ignores pixels outside
    void Blend(int x, int y, Rgba colour);  // source-over

    void Clear(Rgba colour = {});
    void Fill(const Shape& shape, Rgba colour);
    // Fills with bevel shading: light from the top left, shadow on the bottom right.
    void FillShaded(const Shape& shape, const Ramp& ramp);
    // Fills a round body shaded as a sphere lit from the top left.
    void FillBall(float cx, float cy, float rx, float ry, const Ramp& ramp);
    void Line(float x0, float y0, float x1, float y1, Rgba colour);
    // Draws a one-pixel outline around every opaque area (transparent pixels touching one); without
    // sides only above and below, so the area gets no wider.
    void Outline(Rgba colour, bool sides = true);
    // Copies the left half onto the right, mirrored (for symmetric craft).
    void MirrorLeftToRight();
    // Draws another canvas at (x, y), source-over.
    void Draw(const Canvas& other, int x, int y);

    Image ToImage() const;

private:
    int width_, height_;
    std::vector<Rgba> pixels_;
};

// Deterministic pseudo-random numbers from a seed (names are hashed into seeds).
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}
    uint32_t Next();
    int Range(int low, int high);  // inclusive
    float Unit();                  // [0, 1)

private:
    uint64_t state_;
};
uint64_t HashName(const char* text);
