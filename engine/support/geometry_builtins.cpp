/*
 * Answers whether a point or an axis-aligned rectangle lies in a rectangle, circle or triangle,
 * and hands the answer back as a real. The point tests give 0 or 1, while the rectangle tests give
 * 0 for no hit, 1 for wholly inside and 2 for a partial overlap. Arguments are read as floats and
 * edges count as inside. No state is kept between calls; the table at the end ties script names to
 * routines.
 */
#include "engine/support/geometry_builtins.h"

#include <algorithm>
#include <cmath>

#include "engine/base/point_in_triangle.h"
#include "engine/code/argument_getters.h"

namespace {

struct Rect {
    float left, top, right, bottom;
};

Rect normalised(float x1, float y1, float x2, float y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool inside(const Rect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool within(float v, float lo, float hi) {
    return v >= lo && v <= hi;
}

// The differences and squares are computed in double and rounded to float once, at the end, so
// callers compare in single precision.
float squared_distance(float ax, float ay, float bx, float by) {
    const double dx = double(ax) - double(bx);
    const double dy = double(ay) - double(by);
    return float(dx * dx + dy * dy);
}

}  // namespace

// The corners are used in the order given: with x1 > x2 or y1 > y2 no point can match and the
// result is 0.
BUILTIN_ROUTINE(point_in_rectangle) {
    const float px = arg_float(args, 0), py = arg_float(args, 1);
    const float x1 = arg_float(args, 2), y1 = arg_float(args, 3);
    const float x2 = arg_float(args, 4), y2 = arg_float(args, 5);
    result_set_real(result, (px >= x1 && px <= x2 && py >= y1 && py <= y2) ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(point_in_circle) {
    const float px = arg_float(args, 0), py = arg_float(args, 1);
    const float cx = arg_float(args, 2), cy = arg_float(args, 3), r = arg_float(args, 4);
    // The root is rounded to float before the comparison, so a point on the rim counts: offset (3,
    // 4) gives 25, then 5, which a radius of 5 accepts.
    const float distance = float(std::sqrt(double(squared_distance(px, py, cx, cy))));
    result_set_real(result, r >= distance ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(point_in_triangle) {
    float a[8];
    for (int i = 0; i < 8; ++i) a[i] = arg_float(args, i);
    result_set_real(result, point_in_triangle_direct(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
}

BUILTIN_ROUTINE(rectangle_in_rectangle) {
    float a[8];
    for (int i = 0; i < 8; ++i) a[i] = arg_float(args, i);
    const Rect s = normalised(a[0], a[1], a[2], a[3]);
    const Rect d = normalised(a[4], a[5], a[6], a[7]);
    // One bit for each corner of s that lies in d. All four (15) mean s is wholly inside; s
    // 0,0,10,10 against d 5,5,15,15 sets only bit 4, a partial overlap.
    int bits = 0;
    if (inside(d, s.left, s.top)) bits |= 1;
    if (inside(d, s.right, s.top)) bits |= 2;
    if (inside(d, s.right, s.bottom)) bits |= 4;
    if (inside(d, s.left, s.bottom)) bits |= 8;
    if (bits == 15) return result_set_real(result, 1.0);
    if (bits != 0) return result_set_real(result, 2.0);
    if (inside(s, d.left, d.top) || inside(s, d.right, d.top) || inside(s, d.right, d.bottom) ||
        inside(s, d.left, d.bottom))
        return result_set_real(result, 2.0);
    // Two rectangles can cross with no corner inside the other: s 0,4,10,6 and d 4,0,6,10 form a
    // plus sign. Then an edge of one falls in the other's x range while the reverse holds in y.
    const bool d_x_in_s = within(d.left, s.left, s.right) || within(d.right, s.left, s.right);
    const bool s_y_in_d = within(s.top, d.top, d.bottom) || within(s.bottom, d.top, d.bottom);
    const bool s_x_in_d = within(s.left, d.left, d.right) || within(s.right, d.left, d.right);
    const bool d_y_in_s = within(d.top, s.top, s.bottom) || within(d.bottom, s.top, s.bottom);
    result_set_real(result, ((d_x_in_s && s_y_in_d) || (s_x_in_d && d_y_in_s)) ? 2.0 : 0.0);
}

BUILTIN_ROUTINE(rectangle_in_triangle) {
    float a[10];
    for (int i = 0; i < 10; ++i) a[i] = arg_float(args, i);
    const float corners[4][2] = {{a[0], a[1]}, {a[2], a[1]}, {a[2], a[3]}, {a[0], a[3]}};
    int count = 0;
    for (const auto& c : corners)
        count += point_in_triangle_direct(c[0], c[1], a[4], a[5], a[6], a[7], a[8], a[9]);
    result_set_real(result, count == 4 ? 1.0 : (count > 0 ? 2.0 : 0.0));
}

BUILTIN_ROUTINE(rectangle_in_circle) {
    const float sx1 = arg_float(args, 0), sy1 = arg_float(args, 1);
    const float sx2 = arg_float(args, 2), sy2 = arg_float(args, 3);
    const float cx = arg_float(args, 4), cy = arg_float(args, 5), r = arg_float(args, 6);
    const float r2 = float(double(r) * r);
    // The point of the rectangle nearest the centre, found by clamping; this needs sx1 <= sx2 and
    // sy1 <= sy2. For 0,0,10,10 and centre (13, 14) it is (10, 10), squared distance 25, so radius
    // 5 still touches and gives 2.
    const float nx = std::min(std::max(sx1, cx), sx2);
    const float ny = std::min(std::max(sy1, cy), sy2);
    if (r2 < squared_distance(nx, ny, cx, cy)) return result_set_real(result, 0.0);
    const bool all = r2 >= squared_distance(sx1, sy1, cx, cy) && r2 >= squared_distance(sx2, sy1, cx, cy) &&
                     r2 >= squared_distance(sx2, sy2, cx, cy) && r2 >= squared_distance(sx1, sy2, cx, cy);
    result_set_real(result, all ? 1.0 : 2.0);
}

void register_geometry_functions(const BuiltinContext& builtins) {
    // The third value is the argument count and must cover the highest index its routine reads, as
    // the routines do not check it.
    static constexpr BuiltinEntry kEntries[] = {
        {"point_in_rectangle", F_point_in_rectangle, 6, 1},
        {"point_in_triangle", F_point_in_triangle, 8, 1},
        {"point_in_circle", F_point_in_circle, 5, 1},
        {"rectangle_in_rectangle", F_rectangle_in_rectangle, 8, 1},
        {"rectangle_in_triangle", F_rectangle_in_triangle, 10, 1},
        {"rectangle_in_circle", F_rectangle_in_circle, 7, 1},
    };
    add_builtins(builtins, kEntries);
}
