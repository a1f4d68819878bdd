// Pixel-level collision tests of transformed sprite frames: room points of the overlap are mapped
// back into frame pixels and looked up in the masks.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/profile_marker.h"
#include "engine/sprite/sprite.h"

namespace {

// Tests whether the solid pixels of a placed sprite frame touch a point, a shape or another
// sprite. The tests unpack the masks first, then reduce the frame number to a mask index. Room
// points are mapped back into the frame by undoing position, rotation and scale, and solid_pixel
// looks up the result; the first solid hit ends the search. The shape tests round mapped
// coordinates down, while PreciseCollision truncates them, so the two can differ along a frame's
// left and top edges.
constexpr float kPi = 3.1415927f;

// A mapped coordinate as a pixel index; values no int32 holds (or NaN) land outside every frame.
int32_t pixel_index(double value) {
    // Written as a negated range test because any comparison with NaN is false: NaN then takes the
    // -1 path too, instead of reaching a cast whose result would be undefined.
    if (!(value > -2147483648.0 && value < 2147483647.0)) return -1;
    return int32_t(value);
}

// An integer room offset as a pixel index; out of int32 range lands outside every frame.
int32_t integer_pixel(int64_t value) {
    return value < INT32_MIN || value > INT32_MAX ? -1 : int32_t(value);
}

// Rounds down before the cast, so -0.5 becomes -1 and misses the frame; a plain cast would give 0
// and hit the first column or row.
int32_t floor_pixel(float value) {
    return pixel_index(std::floor(double(value)));
}

// Sine and cosine of the negated angle, ready for mapping room offsets back into the frame. With y
// growing downwards and angle 90, sa is -1 and ca about 0, so a room point 5 above the position
// (dx 0, dy -5) maps to 5 pixels right of the origin.
struct Rotation {
    float sa, ca;
    explicit Rotation(float angle) {
        const float a = float(-double(angle) * double(kPi) / 180.0);
        sa = float(std::sin(double(a)));
        ca = float(std::cos(double(a)));
    }
};

// Only angles near zero pass; 360 counts as rotated and goes through the float mapping.
bool Unrotated(float angle) {
    return double(float(std::fabs(double(angle)))) < 0.0001;
}

// C++ remainders keep the sign of the dividend, hence the correction: frame -1 of 4 gives -1, then
// 3. The count must not be zero.
int32_t reduce_frame(int32_t frame, int32_t count) {
    int32_t m = frame % count;
    if (m < 0) m += count;
    return m;
}

}  // namespace

// Masks hold one byte per pixel, row by row. The bounds test comes before the masks_built test, so
// a sprite without masks is solid over its whole width by height but not beyond. A pixel past the
// end of a short mask counts as empty; m itself is not checked, so callers reduce it first.
bool CSprite::solid_pixel(int32_t m, int32_t px, int32_t py) const {
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    if (!masks_built) return true;
    const std::vector<uint8_t>& mask = masks[size_t(m)];
    const size_t at = size_t(py) * size_t(width) + size_t(px);
    return at < mask.size() && mask[at] != 0;
}

namespace {

// The floor mapping of the shape tests; `rotated` false takes the unrotated form.
struct FloorMapping {
    // Both references are borrowed, so the sprite and the placement must outlive the mapping.
    const CSprite& sprite;
    const SpritePlacement& at;
    bool rotated;
    Rotation rotation;

    FloorMapping(const CSprite& s, const SpritePlacement& a, bool r)
        : sprite(s), at(a), rotated(r), rotation(a.angle) {}

    void Map(int64_t qx, int64_t qy, int32_t& px, int32_t& py) const {
        const float dx = float(qx - at.x), dy = float(qy - at.y);
        float u, v;
        if (rotated) {
            u = float((double(dy) * rotation.sa + double(dx) * rotation.ca) / at.xscale + sprite.xorigin);
            v = float((double(dy) * rotation.ca - double(dx) * rotation.sa) / at.yscale + sprite.yorigin);
        } else {
            u = float(double(dx) / at.xscale + sprite.xorigin);
            v = float(double(dy) / at.yscale + sprite.yorigin);
        }
        px = floor_pixel(u);
        py = floor_pixel(v);
    }
};

}  // namespace

// Without masks the answer is true whatever the point, and at.box is not consulted here. With
// masks, mask_count must be at least 1, since reduce_frame divides by it.
bool CSprite::collide_point(const SpritePlacement& at, int32_t px, int32_t py) {
    unpack_masks();
    if (!masks_built) return true;
    if (frame_count <= 0) return false;
    const int32_t m = reduce_frame(at.frame, mask_count);
    const FloorMapping mapping(*this, at, !Unrotated(at.angle));
    int32_t u, v;
    mapping.Map(px, py, u, v);
    return solid_pixel(m, u, v);
}

bool CSprite::collide_rectangle(const SpritePlacement& at, SpriteBox rect) {
    unpack_masks();
    if (!masks_built) return true;
    if (frame_count <= 0) return false;
    const int32_t m = reduce_frame(at.frame, mask_count);
    // Both boxes include their right and bottom edges. Boxes that don't overlap give L > R or T >
    // B, so the loops never run and the result is false. The 64-bit counters can step past an edge
    // at the int32 maximum without overflowing.
    const int64_t L = std::max(at.box.left, rect.left), R = std::min(at.box.right, rect.right);
    const int64_t T = std::max(at.box.top, rect.top), B = std::min(at.box.bottom, rect.bottom);
    // At unit scale and no rotation the mapping is exact integer arithmetic: with xorigin 8 and
    // at.x 100, room x 95 is column 8 + 95 - 100 = 3.
    if (at.xscale == 1.0f && at.yscale == 1.0f && Unrotated(at.angle)) {
        for (int64_t x = L; x <= R; ++x)
            for (int64_t y = T; y <= B; ++y)
                if (solid_pixel(m, integer_pixel(xorigin + x - at.x), integer_pixel(yorigin + y - at.y)))
                    return true;
        return false;
    }
    const FloorMapping mapping(*this, at, true);
    for (int64_t x = L; x <= R; ++x)
        for (int64_t y = T; y <= B; ++y) {
            int32_t u, v;
            mapping.Map(x, y, u, v);
            if (solid_pixel(m, u, v)) return true;
        }
    return false;
}

bool CSprite::collide_ellipse(const SpritePlacement& at, SpriteBox rect) {
    unpack_masks();
    if (!masks_built) return true;
    if (frame_count <= 0) return false;
    const int32_t m = reduce_frame(at.frame, mask_count);
    const int64_t L = std::max(at.box.left, rect.left), R = std::min(at.box.right, rect.right);
    const int64_t T = std::max(at.box.top, rect.top), B = std::min(at.box.bottom, rect.bottom);
    // Centre and radii use integer halves, so odd spans lose a half: left 0 and right 5 give
    // centre 2 and radius 2. Column 4 then lies exactly on the rim and counts as inside, while
    // column 5 is out. The sums are widened to 64 bits so that far coordinates can't overflow.
    const float cx = float((int64_t(rect.left) + rect.right) / 2),
                cy = float((int64_t(rect.top) + rect.bottom) / 2);
    const float rx = float((int64_t(rect.right) - rect.left) / 2),
                ry = float((int64_t(rect.bottom) - rect.top) / 2);
    const bool integer = at.xscale == 1.0f && at.yscale == 1.0f && Unrotated(at.angle);
    const FloorMapping mapping(*this, at, true);
    for (int64_t x = L; x <= R; ++x)
        for (int64_t y = T; y <= B; ++y) {
            const double u = (double(x) - cx) / rx, v = (double(y) - cy) / ry;
            if (u * u + v * v > 1.0) continue;  // NaN (0 / 0 on a zero radius) counts as inside
            int32_t px, py;
            if (integer) {
                px = integer_pixel(xorigin + x - at.x), py = integer_pixel(yorigin + y - at.y);
            } else {
                mapping.Map(x, y, px, py);
            }
            if (solid_pixel(m, px, py)) return true;
        }
    return false;
}

bool CSprite::collide_line(const SpritePlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    unpack_masks();
    if (!masks_built) return true;
    if (frame_count <= 0) return false;
    if (x1 == x2 || y1 == y2) return collide_rectangle(at, {x1, std::min(y1, y2), x2, std::max(y1, y2)});
    const int32_t m = reduce_frame(at.frame, mask_count);
    const Rotation rotation(at.angle);
    const auto hits = [&](double dx, double dy) {
        const int32_t px = floor_pixel(float((dx * rotation.ca + dy * rotation.sa) / at.xscale + xorigin));
        const int32_t py = floor_pixel(float((dy * rotation.ca - dx * rotation.sa) / at.yscale + yorigin));
        return solid_pixel(m, px, py);
    };
    // Steps along the longer axis, one sample per pixel, so the other coordinate moves by at most
    // one per step and the line has no gaps. From (0,0) to (10,5) the slope is 0.5, and x 3
    // samples y 1.5.
    if (std::abs(int64_t(x2) - x1) >= std::abs(int64_t(y2) - y1)) {
        // The loop counts upwards, so the ends are swapped as pairs to keep the line the same.
        if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
        const float slope = float(double(float(y2 - y1)) / double(float(x2 - x1)));
        // Only the stepping axis is clipped to the box. The other coordinate is still computed
        // from the original end point, so clipping doesn't shift the line, and samples outside the
        // frame are rejected by solid_pixel.
        for (int64_t x = std::max(at.box.left, x1); x <= std::min(at.box.right, x2); ++x) {
            const double ly = double(x - x1) * slope + y1;
            if (hits(double(x - at.x), ly - at.y)) return true;
        }
    } else {
        if (y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
        const float slope = float(double(float(x2 - x1)) / double(float(y2 - y1)));
        for (int64_t y = std::max(at.box.top, y1); y <= std::min(at.box.bottom, y2); ++y) {
            const double lx = double(y - y1) * slope + x1;
            if (hits(lx - at.x, double(y - at.y))) return true;
        }
    }
    return false;
}

namespace {

// The pixel mapping of one sprite in PreciseCollision.
struct TruncMapping {
    enum Kind { Integer, Scaled, Rotated };
    const CSprite& sprite;
    const SpritePlacement& at;
    // Inverse scales are computed once per sprite. A zero scale gives infinity, and the products
    // become infinite or NaN, which pixel_index turns into -1: such a sprite has no solid pixels.
    float inv_x, inv_y;
    Rotation rotation;
    // PreciseCollision sets this after construction, because the choice depends on both sprites;
    // it must be set before Map runs.
    Kind kind = Integer;

    TruncMapping(const CSprite& s, const SpritePlacement& a)
        : sprite(s), at(a), inv_x(float(1.0 / a.xscale)), inv_y(float(1.0 / a.yscale)), rotation(a.angle) {}

    void Map(int64_t x, int64_t y, int32_t& px, int32_t& py) const {
        if (kind == Integer) {
            const int64_t u = sprite.xorigin - at.x + x, v = sprite.yorigin - at.y + y;
            px = integer_pixel(u);
            py = integer_pixel(v);
            return;
        }
        const float dx = float(x - at.x), dy = float(y - at.y);
        if (kind == Scaled) {
            px = pixel_index(double(dx) * inv_x + double(float(sprite.xorigin)));
            py = pixel_index(double(dy) * inv_y + double(float(sprite.yorigin)));
        } else {
            px = pixel_index((double(dx) * rotation.ca + double(dy) * rotation.sa) * inv_x + sprite.xorigin);
            py = pixel_index((double(dy) * rotation.ca - double(dx) * rotation.sa) * inv_y + sprite.yorigin);
        }
    }
};

}  // namespace

// Unlike the shape tests, a missing mask doesn't answer true at once: solid_pixel then treats the
// frame's full rectangle as solid, and the other sprite's pixels still decide.
bool CSprite::PreciseCollision(const SpritePlacement& at1, CSprite* sprite2, const SpritePlacement& at2) {
    ProfileScope profile(kProfileGroupSection, kProfilePreciseCollision);
    if (sprite2 == nullptr || frame_count < 1 || sprite2->frame_count < 1) return false;
    unpack_masks();
    sprite2->unpack_masks();
    // With no masks the index is never used, so the raw frame number passes through and a division
    // by zero is avoided.
    const int32_t m1 = mask_count >= 1 ? reduce_frame(at1.frame, mask_count) : at1.frame;
    const int32_t m2 = sprite2->mask_count >= 1 ? reduce_frame(at2.frame, sprite2->mask_count) : at2.frame;
    TruncMapping map1(*this, at1), map2(*sprite2, at2);
    const bool unrotated = at1.angle == 0.0f && at2.angle == 0.0f;
    const bool unit = map1.inv_x == 1.0f && map1.inv_y == 1.0f && map2.inv_x == 1.0f && map2.inv_y == 1.0f;
    // One kind serves both sprites: if either is rotated, both use the rotated formula, and the
    // integer form needs unit scale on both. Angles are compared with exactly 0 here, without the
    // tolerance of Unrotated.
    const TruncMapping::Kind kind =
        unrotated ? (unit ? TruncMapping::Integer : TruncMapping::Scaled) : TruncMapping::Rotated;
    map1.kind = map2.kind = kind;
    const int64_t L = std::max(at1.box.left, at2.box.left), R = std::min(at1.box.right, at2.box.right);
    const int64_t T = std::max(at1.box.top, at2.box.top), B = std::min(at1.box.bottom, at2.box.bottom);
    for (int64_t x = L; x <= R; ++x)
        for (int64_t y = T; y <= B; ++y) {
            int32_t px, py;
            map1.Map(x, y, px, py);
            // The second sprite is mapped only where the first is solid, which lets px and py be
            // reused.
            if (!solid_pixel(m1, px, py)) continue;
            map2.Map(x, y, px, py);
            if (sprite2->solid_pixel(m2, px, py)) return true;
        }
    return false;
}
