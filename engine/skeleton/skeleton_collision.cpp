// The box, bounding polygons and collision tests of a posed skeleton state.
#include <algorithm>
#include <cmath>

#include "engine/skeleton/skeleton_sprite.h"
#include "engine/sprite/sprite.h"

namespace {

// Poses a skeleton and tests its bounding polygons against a point, a line, a rectangle, an
// ellipse, a sprite's pixels or another skeleton. The tests call pose first and then read bounds_,
// the shared member with the polygons and their enclosing box, so a test leaves the instance posed
// where it was asked about. Shapes with edges are tested for crossings and then for containment,
// while the ellipse and sprite tests step through whole room pixels where the two boxes overlap.
// The getters refresh bounds_ from the pose as it stands. Without a pose the answers are false or
// 0.
constexpr double kPi = 3.141592653589793;

// Room coordinates far beyond any room are held at a bound that keeps integer sums exact.
int32_t ToInt(double v) {
    constexpr double kLimit = 1 << 30;
    // NaN fails both comparisons, so it needs the v != v test to become 0. Converting an
    // out-of-range or NaN double to int32_t is undefined in C++, which is why the clamp comes
    // before the cast.
    return int32_t(v > kLimit ? kLimit : v < -kLimit ? -kLimit : v != v ? 0 : v);
}

int32_t round_half_up(float v) {
    return ToInt(double(v + 0.5f));
}

// Whether any polygon of a lies inside a polygon of b (its first point tells, once no edges cross).
bool any_polygon_inside(const SkeletonBounds& a, const SkeletonBounds& b) {
    // One point speaks for its whole polygon only when no edges cross, so callers must run their
    // edge tests first.
    for (int32_t i = 0; i < a.count(); ++i) {
        const std::vector<float>& p = a.polygon(i).points;
        if (b.contains_point(p[0], p[1]) != nullptr) return true;
    }
    return false;
}

}  // namespace

bool CSkeletonInstance::compute_bbox(SpriteBox* box, int32_t frame, float x, float y, float xscale,
                                     float yscale, float angle) {
    // On false the box is left unwritten. The polygon count tested is the one from the last bounds
    // update, before this call poses.
    if (pose_ == nullptr || bounds_.count() == 0) return false;
    pose(frame, x, y, xscale, yscale, angle);
    box->left = round_half_up(bounds_.min_x);
    box->top = round_half_up(bounds_.min_y);
    box->right = round_half_up(bounds_.max_x);
    box->bottom = round_half_up(bounds_.max_y);
    return true;
}

bool CSkeletonInstance::get_minmax(float* min_x, float* min_y, float* max_x, float* max_y) {
    if (pose_ == nullptr || bounds_.count() == 0) return false;
    // No frame or place is passed in: the box is that of the current pose. World transforms come
    // before the bounds, which are built from the posed bones.
    pose_->update_world_transform();
    bounds_.update(*pose_);
    *min_x = bounds_.min_x;
    *min_y = bounds_.min_y;
    *max_x = bounds_.max_x;
    *max_y = bounds_.max_y;
    return true;
}

int32_t CSkeletonInstance::get_num_bounds() {
    if (pose_ == nullptr) return 0;
    // Refreshing here brings the count up to date for get_bounds, which checks its index against
    // the stored count before it updates anything.
    bounds_.update(*pose_);
    return bounds_.count();
}

bool CSkeletonInstance::get_bounds(int32_t index, std::string* name, int32_t* count,
                                   std::vector<float>* points) {
    if (pose_ == nullptr || index < 0 || index >= bounds_.count()) return false;
    pose_->update_world_transform();
    bounds_.update(*pose_);
    // The update above may change the number of polygons, so the index that passed the first test
    // is checked again before use.
    if (index >= bounds_.count()) return false;
    const SkeletonBounds::Polygon& p = bounds_.polygon(index);
    if (name != nullptr) *name = p.attachment->name;
    // Points are stored as x, y floats in one list, so 8 floats are 4 points. Callers pass null
    // for an output they don't want.
    if (count != nullptr) *count = int32_t(p.points.size() / 2);
    if (points != nullptr) *points = p.points;
    return true;
}

bool CSkeletonInstance::collide_point(int32_t frame, float x, float y, float xscale, float yscale,
                                      float angle, float px, float py) {
    if (pose_ == nullptr) return false;
    pose(frame, x, y, xscale, yscale, angle);
    return bounds_.contains_point(px, py) != nullptr;
}

bool CSkeletonInstance::collide_line(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                     float x1, float y1, float x2, float y2) {
    if (pose_ == nullptr) return false;
    pose(frame, x, y, xscale, yscale, angle);
    return bounds_.intersects_segment(x1, y1, x2, y2) != nullptr;
}

bool CSkeletonInstance::collide_rectangle(int32_t frame, float x, float y, float xscale, float yscale,
                                          float angle, float x1, float y1, float x2, float y2) {
    if (pose_ == nullptr) return false;
    pose(frame, x, y, xscale, yscale, angle);
    // The diagonal from corner to corner is tried first, then the four sides.
    const float segments[5][4] = {
        {x1, y1, x2, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1},
    };
    for (const auto& s : segments)
        if (bounds_.intersects_segment(s[0], s[1], s[2], s[3]) != nullptr) return true;
    // No edge crosses: a polygon wholly inside the rectangle, or the rectangle inside a polygon.
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    // The corners may arrive in either order, so they are sorted before the range test below.
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int32_t i = 0; i < bounds_.count(); ++i) {
        const std::vector<float>& p = bounds_.polygon(i).points;
        if (p[0] >= left && p[0] <= right && p[1] >= top && p[1] <= bottom) return true;
    }
    // With no crossing edges the rectangle is wholly inside a polygon or wholly outside it, so one
    // corner settles it.
    return bounds_.contains_point(x1, y1) != nullptr;
}

bool CSkeletonInstance::collide_skeleton(int32_t frame, float x, float y, float xscale, float yscale,
                                         float angle, CSkeletonInstance& other, int32_t other_frame, float ox,
                                         float oy, float oxscale, float oyscale, float oangle) {
    if (pose_ == nullptr || other.pose_ == nullptr) return false;
    pose(frame, x, y, xscale, yscale, angle);
    // Both skeletons must be posed before either's polygons are read, since the loops compare them
    // in the same room coordinates.
    other.pose(other_frame, ox, oy, oxscale, oyscale, oangle);
    const SkeletonBounds& theirs = other.bounds_;
    for (int32_t i = 0; i < theirs.count(); ++i) {
        const std::vector<float>& p = theirs.polygon(i).points;
        const size_t n = p.size();
        for (size_t j = 0; j < n; j += 2) {
            // The modulo closes the polygon: with 4 points n is 8, and j = 6 pairs the last point
            // with k = 0, the first.
            const size_t k = (j + 2) % n;
            if (bounds_.intersects_segment(p[j], p[j + 1], p[k], p[k + 1]) != nullptr) return true;
        }
    }
    // No edges cross: one skeleton's polygon may still lie inside the other's.
    return any_polygon_inside(theirs, bounds_) || any_polygon_inside(bounds_, theirs);
}

bool CSkeletonInstance::collide_circle(int32_t frame, float x, float y, float xscale, float yscale,
                                       float angle, const SpriteBox& e) {
    if (pose_ == nullptr) return false;
    pose(frame, x, y, xscale, yscale, angle);
    const SkeletonBounds& b = bounds_;
    // The scan covers only the overlap of the two boxes. If they don't meet, the start lies past
    // the end, the loops don't run and the answer is false.
    const int32_t i0 = ToInt(std::max(b.min_x, float(e.left))), i1 = ToInt(std::min(b.max_x, float(e.right)));
    const int32_t j0 = ToInt(std::max(b.min_y, float(e.top))), j1 = ToInt(std::min(b.max_y, float(e.bottom)));
    // The sums are made in 64 bits so that large edges can't overflow. Edges 10 and 21 give a
    // centre of 15 and a radius of 5, both cut to integers.
    const int32_t cx = int32_t((int64_t(e.left) + e.right) / 2),
                  cy = int32_t((int64_t(e.top) + e.bottom) / 2);
    const int32_t rx = int32_t((int64_t(e.right) - e.left) / 2),
                  ry = int32_t((int64_t(e.bottom) - e.top) / 2);
    const float w = b.max_x - b.min_x, h = b.max_y - b.min_y;
    // Offset of the skeleton's origin from the corner of its bounds, which lets the bounds be
    // treated like an image with that origin.
    const float ox = pose_->x - b.min_x, oy = pose_->y - b.min_y;
    const bool plain = xscale == 1 && yscale == 1 && std::fabs(angle) < 0.0001f;
    const double radians = -double(angle) * kPi / 180.0;
    const double co = std::cos(radians), si = std::sin(radians);
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            // The division is in doubles, so a radius of 0 gives infinity off the centre line, and
            // such pixels are skipped.
            const double dx = (double(i) - cx) / rx, dy = (double(j) - cy) / ry;
            if (dx * dx + dy * dy > 1) continue;  // a 0 / 0 quotient fails this and is tested
            double u, v;
            if (plain) {
                u = double(i) - ToInt(x - ox - 0.5f);
                v = double(j) - ToInt(y - oy - 0.5f);
            } else {
                // Undoes the placement in reverse: move to the origin, turn back, then divide by
                // the scale. A scale of 0 gives an infinite or NaN result, which the range test
                // below turns away.
                u = std::floor((co * (i - x) + si * (j - y)) / xscale + ox);
                v = std::floor((co * (j - y) - si * (i - x)) / yscale + oy);
            }
            if (u >= 0 && u < w && v >= 0 && v < h && b.contains_point(float(i), float(j)) != nullptr)
                return true;
        }
    }
    return false;
}

bool CSkeletonInstance::collide_sprite(int32_t frame, float x, float y, float xscale, float yscale,
                                       float angle, CSprite* sprite, const SpriteBox& box, int32_t g,
                                       float sx, float sy, float sxscale, float syscale, float sangle) {
    if (pose_ == nullptr) return false;
    pose(frame, x, y, xscale, yscale, angle);
    if (sprite == nullptr || sprite->frame_count <= 0) return false;
    // Masks must be unpacked before masks_built and masks are read. Without masks, each pixel
    // within the sprite's width and height counts as solid.
    sprite->unpack_masks();
    const bool masked = sprite->masks_built && !sprite->masks.empty();
    if (masked) {
        const int32_t n = int32_t(sprite->masks.size());
        // The remainder keeps the sign of g, so with 4 masks -1 stays -1 and the next line makes
        // it 3.
        g %= n;
        if (g < 0) g += n;
    }
    const SkeletonBounds& b = bounds_;
    const int32_t i0 = ToInt(std::max(b.min_x, float(box.left))),
                  i1 = ToInt(std::min(b.max_x, float(box.right)));
    const int32_t j0 = ToInt(std::max(b.min_y, float(box.top))),
                  j1 = ToInt(std::min(b.max_y, float(box.bottom)));
    const double radians = -double(sangle) * kPi / 180.0;
    const double co = std::cos(radians), si = std::sin(radians);
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            const double px = (co * (i - sx) + si * (j - sy)) / sxscale + sprite->xorigin;
            const double py = (co * (j - sy) - si * (i - sx)) / syscale + sprite->yorigin;
            // Written as a negated test so that NaN is skipped too, for example from a scale of 0.
            // The integer casts below need values within range.
            if (!(std::fabs(px) < 2147483647.0 && std::fabs(py) < 2147483647.0)) continue;
            const int32_t u = int32_t(px), v = int32_t(py);
            if (u < 0 || u >= sprite->width || v < 0 || v >= sprite->height) continue;
            if (masked && !sprite->solid_pixel(g, u, v)) continue;
            if (b.contains_point(float(i), float(j)) != nullptr) return true;
        }
    }
    return false;
}
