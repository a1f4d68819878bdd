/*
 * Rasterises pictures in memory, without antialiasing, for the drawers to build on. A Shape is a
 * test that says whether a pixel's centre lies inside, and the fill methods run it over the whole
 * canvas and pick a flat, bevelled or ball-like colour. Every pixel goes through bounds-checked
 * access, so drawing may run off the edges. Colours hold straight, not premultiplied, alpha. Dice
 * and HashName supply repeatable randomness: the same name and the same order of calls give the
 * same numbers.
 */
#include "tools/art/canvas.h"

#include <algorithm>
#include <cmath>

Rgba RgbHex(uint32_t rgb, uint8_t alpha) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
}

namespace {
uint8_t Clamp8(float v) {
    // Rounds before clamping. The limits are long literals because lround returns long and clamp
    // needs all three types to match.
    return uint8_t(std::clamp(std::lround(v), 0l, 255l));
}
}  // namespace

Rgba Mix(Rgba a, Rgba b, float t) {
    // Alpha is mixed along with the colour, so mixing a translucent pixel with an opaque one makes
    // it more opaque.
    return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
            Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba Scale(Rgba c, float f) {
    return {Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a};
}

Rgba WithAlpha(Rgba c, uint8_t alpha) {
    return {c.r, c.g, c.b, alpha};
}

Ramp MakeRamp(uint32_t baseRgb) {
    const Rgba base = RgbHex(baseRgb);
    // Shadows lean towards blue-violet and lights towards warm white, as painted ramps do.
    const Rgba cool = RgbHex(0x20184A), warm = RgbHex(0xFFF4D8);
    // Ordered dark to light with the unchanged base at index 2, an order the shading code below
    // relies on.
    return {{Mix(Scale(base, 0.30f), cool, 0.35f), Mix(Scale(base, 0.62f), cool, 0.18f), base,
             Mix(base, warm, 0.35f), Mix(base, warm, 0.72f)}};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return [=](int x, int y) {
        // Adding 0.5 measures from the pixel's centre, so cx = 4 with rx = 4 covers columns 0 to 7
        // evenly. Both radii must be above zero, as they are divisors.
        const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
}

Shape Rect(float x0, float y0, float x1, float y1) {
    // The right and bottom limits are exclusive, so rectangles that share an edge never share a
    // pixel: 0 to 4 covers columns 0 to 3.
    return [=](int x, int y) { return x + 0.5f >= x0 && x + 0.5f < x1 && y + 0.5f >= y0 && y + 0.5f < y1; };
}

Shape Polygon(std::vector<float> xy) {
    return [xy = std::move(xy)](int x, int y) {
        const float px = x + 0.5f, py = y + 0.5f;
        bool inside = false;
        const size_t n = xy.size() / 2;
        // Counts the edges crossed by a ray to the right; an odd number means inside. j trails i
        // and starts at the last point, which closes the outline. Horizontal edges fail the first
        // test, so the division never meets a zero height.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

Shape Capsule(float x0, float y0, float x1, float y1, float radius) {
    return [=](int x, int y) {
        const float px = x + 0.5f - x0, py = y + 0.5f - y0, dx = x1 - x0, dy = y1 - y0;
        const float length2 = dx * dx + dy * dy;
        // Position of the nearest point along the segment, clamped so that the ends are round.
        // With both ends equal, t is 0 and the capsule becomes a disc.
        const float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
        const float ex = px - t * dx, ey = py - t * dy;
        return ex * ex + ey * ey <= radius * radius;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](int x, int y) { return a(x, y) && !b(x, y); };
}

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_)) {}

// Reading outside gives an empty pixel, which lets callers look at neighbours without checking the
// edges themselves.
Rgba Canvas::Get(int x, int y) const {
    return Inside(x, y) ? pixels_[size_t(y) * width_ + x] : Rgba{};
}

void Canvas::Set(int x, int y, Rgba colour) {
    if (Inside(x, y)) pixels_[size_t(y) * width_ + x] = colour;
}

void Canvas::Blend(int x, int y, Rgba colour) {
    // The alpha test also protects the division by oa below: with any source alpha, oa is above
    // zero even over an empty pixel.
    if (!Inside(x, y) || colour.a == 0) return;
    Rgba& d = pixels_[size_t(y) * width_ + x];
    const float sa = colour.a / 255.0f, da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    // Weights each colour by its own coverage and divides by the total, so painting over an empty
    // pixel keeps the source colour and does not darken it.
    auto channel = [&](uint8_t s, uint8_t t) { return Clamp8((s * sa + t * da * (1 - sa)) / oa); };
    d = {channel(colour.r, d.r), channel(colour.g, d.g), channel(colour.b, d.b), Clamp8(oa * 255)};
}

void Canvas::Clear(Rgba colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Canvas::Fill(const Shape& shape, Rgba colour) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (shape(x, y)) Blend(x, y, colour);
}

void Canvas::FillShaded(const Shape& shape, const Ramp& ramp) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!shape(x, y)) continue;
            Rgba colour = ramp[2];
            // The first match wins, so the dark lower edge beats the light upper one on thin
            // shapes. The tests ask the shape, not the canvas, so a shape running off the canvas
            // gets no false edge there.
            if (!shape(x + 1, y + 1) || !shape(x, y + 1))
                colour = ramp[1];
            else if (!shape(x - 1, y - 1) || !shape(x - 1, y))
                colour = ramp[4];
            else if (!shape(x - 2, y - 2))
                colour = ramp[3];
            else if (!shape(x + 2, y + 2))
                colour = Mix(ramp[1], ramp[2], 0.5f);
            Set(x, y, colour);
        }
}

void Canvas::FillBall(float cx, float cy, float rx, float ry, const Ramp& ramp) {
    const Shape shape = Ellipse(cx, cy, rx, ry);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!shape(x, y)) continue;
            const float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            // Treats the pixel as a point on a sphere and finds how far it faces the viewer. The
            // centre has nz = 1 and light 0.67, which picks shade 3.
            const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            // Light from the top left, slightly in front.
            const float light = -0.5f * nx - 0.55f * ny + 0.67f * nz;
            int shade = light > 0.88f ? 4 : light > 0.62f ? 3 : light > 0.25f ? 2 : light > -0.1f ? 1 : 0;
            // Limits the darkest shade to a thin rim, where the surface has almost turned away.
            if (shade == 0 && nz > 0.2f) shade = 1;
            Set(x, y, ramp[shade]);
        }
}

void Canvas::Line(float x0, float y0, float x1, float y1, Rgba colour) {
    // One step more than the longer side keeps samples less than a pixel apart, so the line has no
    // gaps.
    const int steps = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = steps == 0 ? 0.0f : float(i) / float(steps);
        Blend(int(std::floor(x0 + (x1 - x0) * t)), int(std::floor(y0 + (y1 - y0) * t)), colour);
    }
}

void Canvas::Outline(Rgba colour, bool sides) {
    // Results go into a copy while the tests read the original. Otherwise fresh outline pixels
    // would count as solid and the outline would spread.
    std::vector<Rgba> out = pixels_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (Get(x, y).a >= 128) continue;
            const bool edge = (sides && (Get(x - 1, y).a >= 128 || Get(x + 1, y).a >= 128)) ||
                              Get(x, y - 1).a >= 128 || Get(x, y + 1).a >= 128;
            if (edge) out[size_t(y) * width_ + x] = colour;
        }
    pixels_ = std::move(out);
}

void Canvas::MirrorLeftToRight() {
    // Overwrites the right half. With an odd width the middle column stays: at width 7, columns 0
    // to 2 go to 6 to 4.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_ / 2; ++x) Set(width_ - 1 - x, y, Get(x, y));
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.height_; ++j)
        for (int i = 0; i < other.width_; ++i) Blend(x + i, y + j, other.Get(i, j));
}

Image Canvas::ToImage() const {
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_) image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
    return image;
}

uint32_t Dice::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

int Dice::Range(int low, int high) {
    // An empty or single-value range returns low without drawing a number, so the sequence does
    // not advance.
    return high <= low ? low : low + int(Next() % uint32_t(high - low + 1));
}

float Dice::Unit() {
    // Uses 24 bits, which a float holds exactly, so the result can be 0 but never reaches 1.
    return float(Next() >> 8) / 16777216.0f;
}

uint64_t HashName(const char* text) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    // The cast keeps the hash the same whether plain char is signed or not. Changing this function
    // would change all art seeded by name.
    for (; *text; ++text) hash = (hash ^ uint8_t(*text)) * 1099511628211ull;
    return hash;
}
