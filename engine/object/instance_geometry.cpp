// Bounding boxes, speed and direction, friction and gravity, and the collision tests of an instance.

#include "engine/object/instance_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/hot_counters.h"
#include "engine/base/profile_marker.h"
#include "engine/data/game_options.h"
#include "engine/object/instance.h"
#include "engine/object/spatial_index.h"
#include "engine/skeleton/skeleton_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"

namespace {

// Single-precision pi written out as a double. It is slightly larger than pi, so the cosine of a
// quarter turn comes out near -4.4e-8 instead of 0; snap_to_integer removes such remainders.
constexpr double kPiSingle = 3.1415927410125732;
constexpr float kSnapLimit = 0.0001f;

inline int32_t box_conv(double value, bool truncating) {
    return truncating ? real_truncate_int32(value) : round_to_int32(value);
}

// The inclusive edge before an exclusive one; the out-of-range marker stays as it is.
int32_t edge_before(int32_t v) {
    // Subtracting 1 from INT32_MIN would overflow a signed integer, so that value passes through.
    return v == INT32_MIN ? v : v - 1;
}

// The box of an unrotated mask, with the conversion known at compile time.
template <bool Truncating>
[[gnu::always_inline]] inline void unrotated_box(CInstance* i, const CSprite* sprite) {
    // Widened to 64 bits so that the differences below cannot overflow.
    const int64_t L = sprite->bbox_left, T = sprite->bbox_top, R = sprite->bbox_right,
                  B = sprite->bbox_bottom;
    const double xs = i->image_xscale(), ys = i->image_yscale();
    int32_t left = box_conv(double(L - sprite->xorigin) * xs + double(i->x()), Truncating);
    // The far edge is measured from the converted near edge, not from x, so the box keeps its
    // width wherever the fraction of x falls. With a mask of 0 to 15, origin 8, scale 1 and x
    // 100.3, left is 92 and right is 92 + 16 = 108, stored as the inclusive 107.
    int32_t right = box_conv(double(R - L + 1) * xs + double(left), Truncating);
    int32_t top = box_conv(double(T - sprite->yorigin) * ys + double(i->y()), Truncating);
    int32_t bottom = box_conv(double(B - T + 1) * ys + double(top), Truncating);
    // A negative scale puts the far edge first. In the same example at scale -1, left is 108 and
    // right is 92, and the swap gives 92 to 107 again. It must come before edge_before, which has
    // to act on the larger edge.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    i->bbox_left = left;
    i->bbox_right = edge_before(right);
    i->bbox_top = top;
    i->bbox_bottom = edge_before(bottom);
}

// Reads the stored edges without refreshing them, so callers that need a current box refresh it
// first.
SpriteBox instance_box(const CInstance* i) {
    return {i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom};
}

SpritePlacement placement_of(const CInstance* i, int32_t x, int32_t y) {
    // The frame is the truncated image_index, so 2.9 still means frame 2.
    return {real_truncate_int32(double(i->image_index())),
            instance_box(i),
            x,
            y,
            i->image_xscale(),
            i->image_yscale(),
            i->image_angle()};
}

SpritePlacement rounded_placement(const CInstance* i) {
    return placement_of(i, round_to_int32(i->x()), round_to_int32(i->y()));
}

bool usable_mask(const CSprite* sprite) {
    return sprite != nullptr && sprite->frame_count > 0;
}

// The rejections shared by the rectangle, ellipse and line tests.
bool outside_box(CInstance* i, float x1, float y1, float x2, float y2) {
    // The refresh comes first because the edges read below may be out of date. It also brings the
    // precise flag up to date, which the callers read after this returns.
    instance_refresh_bbox(i);
    const double minx = std::min(x1, x2), maxx = std::max(x1, x2);
    const double miny = std::min(y1, y2), maxy = std::max(y1, y2);
    // The box reaches up to, but not including, its right edge plus 1: with bbox_right 107, a
    // shape starting at 107.9 passes and one starting at 108 is rejected. Adding 1 as a double
    // cannot overflow at the largest integer.
    return minx >= double(i->bbox_right) + 1 || double(i->bbox_left) > maxx ||
           miny >= double(i->bbox_bottom) + 1 || double(i->bbox_top) > maxy || i->marked();
}

SpriteBox rounded_rect(float x1, float y1, float x2, float y2) {
    return {round_to_int32(std::min(x1, x2)), round_to_int32(std::min(y1, y2)),
            round_to_int32(std::max(x1, x2)), round_to_int32(std::max(y1, y2))};
}

bool in_ellipse_of(const SpriteBox& e, double px, double py) {
    // Centre and radii are whole numbers from integer division, with the sums widened to avoid
    // overflow. For a box of 0,0 to 10,6 the centre is 5,3 and the radii are 5 and 3, so point 8,5
    // gives 0.36 + 0.44 and is inside. A radius of 0 makes the quotient infinite or NaN, and the
    // comparison is then false.
    const int64_t cx = (int64_t(e.left) + e.right) / 2, cy = (int64_t(e.top) + e.bottom) / 2;
    const int64_t rx = (int64_t(e.right) - e.left) / 2, ry = (int64_t(e.bottom) - e.top) / 2;
    const double u = (px - double(cx)) / double(rx), v = (py - double(cy)) / double(ry);
    return u * u + v * v <= 1.0;
}

}  // namespace

float degrees_to_radians(float degrees) {
    return float(double(degrees) * kPiSingle / 180.0);
}

float snap_to_integer(float value) {
    // Infinity and NaN come back unchanged, because their difference is NaN and the comparison
    // fails.
    const float n = std::nearbyint(value);
    // Adding +0 turns a snapped -0 into 0.
    return std::fabs(double(value) - double(n)) < double(kSnapLimit) ? n + 0.0f : value;
}

CSprite* instance_mask_sprite(const CInstance* instance) {
    return Sprite_Get(instance->mask_index() >= 0 ? instance->mask_index() : instance->sprite_index());
}

namespace {

// The box of a skeleton that has one for its frame; false when it has none.
[[gnu::noinline]] bool skeleton_box(CInstance* i, CSkeletonInstance& skeleton) {
    SpriteBox box;
    // When the skeleton has no box, this returns before any field of the instance is written, and
    // compute_box goes on to the mask sprite.
    if (!skeleton.compute_bbox(&box, int32_t(i->image_index()), i->x(), i->y(), i->image_xscale(),
                               i->image_yscale(), i->image_angle()))
        return false;
    i->bbox_left = box.left, i->bbox_top = box.top, i->bbox_right = box.right, i->bbox_bottom = box.bottom;
    i->bbox_dirty() = false;
    // Set so that the rectangle, ellipse and line tests go on to the skeleton's own shapes instead
    // of stopping at the box.
    i->precise = true;
    return true;
}

// The box of a rotated mask: the rotated corners' extent.
[[gnu::noinline]] void rotated_box(CInstance* i, const CSprite* sprite, bool trunc) {
    const double L = sprite->bbox_left, T = sprite->bbox_top, R = sprite->bbox_right, B = sprite->bbox_bottom;
    const double ox = sprite->xorigin, oy = sprite->yorigin;
    const double xs = i->image_xscale(), ys = i->image_yscale();
    const double a = degrees_to_radians(i->image_angle());
    const double c = std::cos(a), s = std::sin(a);
    // Corners relative to the origin, scaled, with the far side one past the last pixel. A
    // negative scale may leave x0 greater than x1; the min and max below allow for that.
    const double x0 = float((std::min(L, R) - ox) * xs), x1 = float((std::max(L, R) - ox + 1) * xs);
    const double y0 = float((std::min(T, B) - oy) * ys), y1 = float((std::max(T, B) - oy + 1) * ys);
    const double x = i->x(), y = i->y();
    // With y growing downwards, a corner turns to c * x + s * y across and c * y - s * x down. The
    // two terms vary independently, so taking the extreme of each gives the extreme over all four
    // corners. A mask of 0 to 15 by 0 to 7 with origin 0, turned by 90 degrees at 100,100, gives
    // 100 to 107 across and 84 to 99 down.
    i->bbox_left = box_conv(x + std::min(c * x0, c * x1) + std::min(s * y0, s * y1), trunc);
    i->bbox_right = edge_before(box_conv(x + std::max(c * x0, c * x1) + std::max(s * y0, s * y1), trunc));
    i->bbox_top = box_conv(y + std::min(c * y0, c * y1) - std::max(s * x0, s * x1), trunc);
    i->bbox_bottom = edge_before(box_conv(y + std::max(c * y0, c * y1) - std::min(s * x0, s * x1), trunc));
}

// Any box: skeleton, rotated, truncated or indexed ones included.
[[gnu::noinline]] void compute_box(CInstance* i, bool update_index) {
    // The old box only matters to the spatial index.
    const bool indexed = update_index && spatial_collisions_enabled();
    // Taken before anything is overwritten, since the index is handed the old box together with
    // the instance.
    const SpriteBox old_box = indexed ? instance_box(i) : SpriteBox{};
    CSkeletonInstance* skeleton = i->skeleton().get();
    if (skeleton == nullptr || !skeleton_box(i, *skeleton)) {
        const CSprite* sprite = instance_mask_sprite(i);
        if (sprite == nullptr) {
            // Without a sprite the box shrinks to the single pixel at the truncated position,
            // whichever conversion mode is on.
            i->bbox_left = i->bbox_right = real_truncate_int32(i->x());
            i->bbox_top = i->bbox_bottom = real_truncate_int32(i->y());
        } else if (i->image_angle() != 0.0f) {
            rotated_box(i, sprite, bbox_truncating_mode());
        } else if (bbox_truncating_mode()) {
            unrotated_box<true>(i, sprite);
        } else {
            unrotated_box<false>(i, sprite);
        }
        i->bbox_dirty() = false;
        i->precise = sprite != nullptr && sprite->precise;
    }
    // Runs last, when the instance already holds its new edges, and covers the skeleton's box as
    // well as the sprite's.
    if (indexed) rtree_update_instance(i, old_box);
}

[[gnu::noinline]] void compute_box_profiled(CInstance* i, bool update_index) {
    ProfileScope profile(kProfileGroupSection, kProfileComputeBoundingBox);
    compute_box(i, update_index);
}

}  // namespace

// The common box, an unrotated sprite's mask rounded outside a profiled frame and without the
// spatial index, is computed here; the rest out of line.
void Compute_BoundingBox(CInstance* i, bool update_index) {
    if (g_hot.base.profiled_frame()) [[unlikely]]
        return compute_box_profiled(i, update_index);
    // With spatial collisions off, the truncating mode is off too and no index needs telling,
    // which is why this path can use the rounding version outright and ignore update_index.
    if (!spatial_collisions_enabled() && i->skeleton() == nullptr && i->image_angle() == 0.0f) [[likely]] {
        // An instance without a sprite falls through to compute_box, which gives it the one-pixel
        // box.
        if (const CSprite* sprite = instance_mask_sprite(i)) [[likely]] {
            unrotated_box<false>(i, sprite);
            i->bbox_dirty() = false;
            i->precise = sprite->precise;
            return;
        }
    }
    compute_box(i, update_index);
}

void BoxMissTest::read(const CInstance* i, const CInstance* other) {
    // The pair is remembered even when no window can be found, so that surely_misses does not
    // repeat this work for it on the next call. Clearing usable_ first makes each early return
    // below mean that the test cannot tell.
    mask_key_ = i->mask_key();
    other_ = other;
    usable_ = false;
    const CSprite* sprite = instance_mask_sprite(i);
    // The window rests on rounding to the nearest integer, so it does not hold for truncated
    // boxes.
    if (sprite == nullptr || bbox_truncating_mode()) return;
    const int64_t w = int64_t(sprite->bbox_right) - sprite->bbox_left + 1;
    const int64_t h = int64_t(sprite->bbox_bottom) - sprite->bbox_top + 1;
    const int64_t dx = int64_t(sprite->bbox_left) - sprite->xorigin,
                  dy = int64_t(sprite->bbox_top) - sprite->yorigin;
    // Small enough that no sum of a position within the test's range leaves the int32 range.
    constexpr int64_t kNear = int64_t(1) << 28;
    const auto near = [](int64_t v) { return v > -kNear && v < kNear; };
    if (w < 1 || h < 1 || !near(w) || !near(h) || !near(dx) || !near(dy) || !near(other->bbox_left) ||
        !near(other->bbox_right) || !near(other->bbox_top) || !near(other->bbox_bottom))
        return;
    // The near edge x + dx rounds to within half a pixel, the far one lies w - 1 past it: the
    // box misses when x + dx + w - 0.5 < left or x + dx - 0.5 > right.
    const int64_t low_x = other->bbox_left - dx - w, high_x = other->bbox_right - dx;
    const int64_t low_y = other->bbox_top - dy - h, high_y = other->bbox_bottom - dy;
    // A float holds n + 0.5 exactly while n is below 2^23 in size; the bounds stay below 2^22.
    constexpr int64_t kExact = int64_t(1) << 22;
    const auto exact = [](int64_t v) { return v > -kExact && v < kExact; };
    if (!exact(low_x) || !exact(high_x) || !exact(low_y) || !exact(high_y)) return;
    x_low_ = float(low_x) + 0.5f;
    x_high_ = float(high_x) + 0.5f;
    y_low_ = float(low_y) + 0.5f;
    y_high_ = float(high_y) + 0.5f;
    usable_ = true;
}

void CInstance::compute_speed_direction() {
    float turned;
    // Straight up and down are set exactly instead of going through atan2. With both components 0
    // the direction becomes 0, so a standstill reached this way loses its old direction.
    if (hspeed() == 0.0f) {
        turned = vspeed() > 0 ? 270.0f : (vspeed() < 0 ? 90.0f : 0.0f);
    } else {
        const float d = float(std::atan2(double(vspeed()), double(hspeed())) * 180.0 / M_PI);
        // atan2 counts clockwise on screen because y grows downwards, while directions count the
        // other way. Components 3,-3 give -45 and so 45 degrees; 3,3 give 45 and so 315.
        turned = d <= 0 ? -d : 360.0f - d;
    }
    // The remainder is taken after snapping, because a value such as 359.99995 snaps to 360 and
    // has to become 0.
    keep_direction(std::fmod(snap_to_integer(turned), 360.0f));
    keep_speed(snap_to_integer(std::sqrt(float(double(vspeed()) * vspeed() + double(hspeed()) * hspeed()))));
    mark_bbox_dirty();
}

void CInstance::compute_hspeed_vspeed() {
    // The reverse of compute_speed_direction: the components follow from the stored direction and
    // speed. At direction 90 and speed 5, the cosine leaves about -2.2e-7, which snaps to 0, and
    // the negated sine gives a vspeed of -5, which is up.
    const double a = degrees_to_radians(direction());
    hspeed() = snap_to_integer(float(std::cos(a) * double(speed())));
    vspeed() = snap_to_integer(float(std::sin(a) * -double(speed())));
    mark_bbox_dirty();
}

void CInstance::set_direction(float value) {
    // Whole turns are taken off by division when the value is too far out for a few steps of 360
    // (a huge value would not change by adding 360); infinity and NaN give 0.
    if (!std::isfinite(value)) {
        value = 0;
    } else if (std::fabs(value) > 36000.0f) {
        // fmod keeps the sign of its input, so a negative remainder still needs one turn added.
        value = std::fmod(value, 360.0f);
        if (value < 0) value += 360.0f;
    } else {
        while (value < 0) value += 360.0f;
        while (value > 360.0f) value -= 360.0f;
    }
    // The loop above stops at exactly 360, and this turns that into 0. Examples: -90 becomes 270,
    // and 750 becomes 30.
    keep_direction(std::fmod(value, 360.0f));
    compute_hspeed_vspeed();
}

void CInstance::set_speed(float value) {
    // The components are rebuilt from the stored direction, so setting the speed to 0 keeps the
    // direction for a later start.
    if (value == speed()) return;
    keep_speed(value);
    compute_hspeed_vspeed();
}

void CInstance::set_hspeed(float value) {
    // The early return also protects the direction: on an instance at rest facing 90, setting
    // hspeed to 0 again would otherwise reset the direction to 0.
    if (value == hspeed()) return;
    hspeed() = value;
    compute_speed_direction();
}

void CInstance::set_vspeed(float value) {
    if (value == vspeed()) return;
    vspeed() = value;
    compute_speed_direction();
}

void CInstance::add_motion(float dir, float length) {
    const double a = degrees_to_radians(dir);
    // Adds the vector to the components first and then derives direction and speed from the sum.
    // The components themselves are not snapped here, unlike in compute_hspeed_vspeed.
    hspeed() = float(double(hspeed()) + std::cos(a) * double(length));
    vspeed() = float(double(vspeed()) - std::sin(a) * double(length));
    compute_speed_direction();
}

void CInstance::apply_friction_gravity() {
    if (const float f = friction(); f != 0.0f) {
        const float s = speed();
        // Friction pulls the speed towards 0 from either side: 3 with friction 0.5 becomes 2.5,
        // and -3 becomes -2.5. A negative friction speeds the instance up.
        const float t = s > 0 ? s - f : s + f;
        // A step that would cross 0 stops there: speed 0.3 with friction 0.5 would give -0.2 and
        // reverse the motion.
        if ((s > 0 && t < 0) || (s < 0 && t > 0)) {
            keep_speed(0);
            compute_hspeed_vspeed();
        } else if (s != 0) {
            if (t != s) keep_speed(t);
            compute_hspeed_vspeed();
        }
    }
    // Gravity comes after friction, so it adds to the already slowed motion, and it also acts on
    // an instance at rest, which friction leaves alone.
    if (const float g = gravity(); g != 0.0f) add_motion(gravity_direction(), g);
}

bool CInstance::collision_point(float px, float py, bool prec) {
    instance_refresh_bbox(this);
    // The same edge rule as in outside_box: the right and bottom pixels count in full, up to the
    // edge plus 1.
    if (double(px) >= double(bbox_right) + 1 || double(bbox_left) > double(px) ||
        double(py) >= double(bbox_bottom) + 1 || double(bbox_top) > double(py) || marked_)
        return false;
    if (skeleton() != nullptr) {
        if (!prec) return true;
        CurrentSkeletonScope scope(this);
        return skeleton()->collide_point(int32_t(image_index()), x(), y(), image_xscale(), image_yscale(),
                                         image_angle(), px, py);
    }
    CSprite* sprite = instance_mask_sprite(this);
    if (!usable_mask(sprite)) return false;
    // Here the sprite's own precise flag decides, after the check that the sprite has a frame to
    // test.
    if (!prec || !sprite->precise) return true;
    return sprite->collide_point(rounded_placement(this), round_to_int32(px), round_to_int32(py));
}

bool CInstance::collision_rectangle(float x1, float y1, float x2, float y2, bool prec) {
    if (outside_box(this, x1, y1, x2, y2)) return false;
    // outside_box has refreshed the box by now, and the precise flag is written along with it, so
    // this flag belongs to the current sprite or skeleton.
    if (!prec || !precise) return true;
    if (skeleton() != nullptr) {
        CurrentSkeletonScope scope(this);
        // The skeleton gets the position and rectangle unrounded, while the sprite test below
        // works on whole pixels.
        return skeleton()->collide_rectangle(int32_t(image_index()), x(), y(), image_xscale(), image_yscale(),
                                             image_angle(), x1, y1, x2, y2);
    }
    CSprite* sprite = instance_mask_sprite(this);
    if (!usable_mask(sprite)) return false;
    return sprite->collide_rectangle(rounded_placement(this), rounded_rect(x1, y1, x2, y2));
}

bool CInstance::collision_ellipse(float x1, float y1, float x2, float y2, bool prec) {
    if (outside_box(this, x1, y1, x2, y2)) return false;
    // An ellipse that rounds to no width or height is a line or a point; the rectangle test
    // handles it, since the ellipse formula would divide by a radius of 0.
    if (round_to_int32(x1) == round_to_int32(x2) || round_to_int32(y1) == round_to_int32(y2))
        return collision_rectangle(x1, y1, x2, y2, prec);
    const SpriteBox e = rounded_rect(x1, y1, x2, y2);
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    // The bounding rectangles already overlap here. If the ellipse's centre lies within the box's
    // span on either axis, the two meet; otherwise the box sits diagonally off the centre, and
    // they meet only if one of its corners is inside the ellipse.
    const bool meet = (double(cx) >= bbox_left && double(cx) <= bbox_right) ||
                      (double(cy) >= bbox_top && double(cy) <= bbox_bottom) ||
                      in_ellipse_of(e, bbox_left, bbox_top) || in_ellipse_of(e, bbox_left, bbox_bottom) ||
                      in_ellipse_of(e, bbox_right, bbox_top) || in_ellipse_of(e, bbox_right, bbox_bottom);
    if (!meet) return false;
    if (!prec || !precise) return true;
    if (skeleton() != nullptr) {
        CurrentSkeletonScope scope(this);
        return skeleton()->collide_circle(int32_t(image_index()), x(), y(), image_xscale(), image_yscale(),
                                          image_angle(), e);
    }
    CSprite* sprite = instance_mask_sprite(this);
    if (!usable_mask(sprite)) return false;
    return sprite->collide_ellipse(rounded_placement(this), e);
}

bool CInstance::collision_line(float x1, float y1, float x2, float y2, bool prec) {
    if (outside_box(this, x1, y1, x2, y2)) return false;
    double ax = x1, ay = y1, bx = x2, by = y2;
    // Ordered from left to right so that the clipping below needs to treat just one end at each
    // side.
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const double left = bbox_left, right_edge = double(bbox_right) + 1;
    // Cuts the line to the box's columns. For a line from 0,0 to 200,100 and a box of 92 to 107,
    // the ends become 92,46 and 108,54. The division cannot be by 0: outside_box has rejected
    // lines beside the box, so a vertical line enters neither branch.
    if (left > ax) {
        ay += (left - ax) * (by - ay) / (bx - ax);
        ax = left;
    }
    if (bx > right_edge) {
        by = ay + (right_edge - ax) * (by - ay) / (bx - ax);
        bx = right_edge;
    }
    const double top = bbox_top, bottom_edge = double(bbox_bottom) + 1;
    // Catches a line whose bounding rectangle overlaps the box while the line itself passes above
    // or below it. In the example, a box with its top at 60 is missed, because 46 and 54 both lie
    // above it.
    if ((ay < top && by < top) || (ay >= bottom_edge && by >= bottom_edge)) return false;
    if (!prec || !precise) return true;
    if (skeleton() != nullptr) {
        CurrentSkeletonScope scope(this);
        return skeleton()->collide_line(int32_t(image_index()), x(), y(), image_xscale(), image_yscale(),
                                        image_angle(), x1, y1, x2, y2);
    }
    CSprite* sprite = instance_mask_sprite(this);
    if (!usable_mask(sprite)) return false;
    // The sprite test gets the clipped ends; the skeleton test above gets the line as it was
    // passed in.
    return sprite->collide_line(rounded_placement(this), round_to_int32(ax), round_to_int32(ay),
                                round_to_int32(bx), round_to_int32(by));
}

namespace {

// Skeleton against skeleton, or a skeleton against the other instance's mask sprite.
bool skeleton_collision(CInstance* self, CInstance* other) {
    // Puts the instance with a skeleton first. The caller has made sure that at least one of the
    // two has one, and the dereference below depends on it.
    if (self->skeleton() == nullptr) std::swap(self, other);
    CurrentSkeletonScope scope(self);
    CSkeletonInstance& a = *self->skeleton();
    const auto frame = [](const CInstance* i) { return int32_t(i->image_index()); };
    if (other->skeleton() != nullptr)
        return a.collide_skeleton(frame(self), self->x(), self->y(), self->image_xscale(),
                                  self->image_yscale(), self->image_angle(), *other->skeleton(), frame(other),
                                  other->x(), other->y(), other->image_xscale(), other->image_yscale(),
                                  other->image_angle());
    // The other's box is passed on as an argument, so it has to be current; the skeleton's own box
    // is not used here.
    instance_refresh_bbox(other);
    return a.collide_sprite(frame(self), self->x(), self->y(), self->image_xscale(), self->image_yscale(),
                            self->image_angle(), instance_mask_sprite(other), instance_box(other),
                            frame(other), other->x(), other->y(), other->image_xscale(),
                            other->image_yscale(), other->image_angle());
}

}  // namespace

bool Collision_Instance(CInstance* self, CInstance* other, bool prec) {
    ProfileScope profile(kProfileGroupSection, kProfileCollisionInstance);
    if (self == other || self->marked() || other->marked()) return false;
    // Decided before the box test, so a pair with a skeleton is left wholly to the skeleton code,
    // and prec plays no part.
    if (self->skeleton() != nullptr || other->skeleton() != nullptr) return skeleton_collision(self, other);
    instance_refresh_bbox(self);
    instance_refresh_bbox(other);
    // Both boxes include their edge pixels: a right edge of 107 meets a left edge of 107 but not
    // one of 108. The sums are 64-bit so that adding 1 cannot overflow.
    if (!(other->bbox_left < int64_t(self->bbox_right) + 1 &&
          self->bbox_left < int64_t(other->bbox_right) + 1 &&
          other->bbox_top < int64_t(self->bbox_bottom) + 1 &&
          self->bbox_top < int64_t(other->bbox_bottom) + 1))
        return false;
    CSprite* a = instance_mask_sprite(self);
    CSprite* b = instance_mask_sprite(other);
    if (!usable_mask(a) || !usable_mask(b)) return false;
    // One precise sprite is enough to require the pixel test; two imprecise ones are settled by
    // their boxes.
    if (!prec || (!a->precise && !b->precise)) return true;
    // Positions are truncated whenever spatial collisions are on, whatever the box option says,
    // and rounded otherwise. Both instances go through the same conversion, so their masks stay
    // aligned with each other.
    const bool trunc = spatial_collisions_enabled();
    const auto at = [trunc](const CInstance* i) {
        return trunc ? placement_of(i, real_truncate_int32(i->x()), real_truncate_int32(i->y()))
                     : rounded_placement(i);
    };
    return a->PreciseCollision(at(self), b, at(other));
}
