/*
 * Pins down the edge cases of the point and rectangle overlap builtins, mostly through the script
 * calls and for triangle points through the direct function. Point tests answer 0 or 1; rectangle
 * tests answer 0 for apart, 1 for the first shape wholly inside the second and 2 for a partial
 * overlap, with exceptions noted at the cases.
 */
#include "engine/base/point_in_triangle.h"
#include "engine/support/geometry_builtins.h"

#include <gtest/gtest.h>

#include "tests/engine/function/builtin_call.h"

namespace {

class GeometryTest : public ErrorCaptureTest {};

TEST_F(GeometryTest, PointTests) {
    EXPECT_EQ(call_real(F_point_in_rectangle, {0.0, 5.0, 0.0, 0.0, 10.0, 10.0}), 1.0);
    EXPECT_EQ(call_real(F_point_in_rectangle, {10.0, 10.0, 0.0, 0.0, 10.0, 10.0}), 1.0);
    // The corners are not put in order here: with x1 = 10 and x2 = 0 no point can match.
    EXPECT_EQ(call_real(F_point_in_rectangle, {5.0, 5.0, 10.0, 0.0, 0.0, 10.0}), 0.0);
    // The rim counts as inside: 9 + 16 = 25 equals the squared radius, while 4.1 gives 25.81 and
    // falls outside.
    EXPECT_EQ(call_real(F_point_in_circle, {3.0, 4.0, 0.0, 0.0, 5.0}), 1.0);
    EXPECT_EQ(call_real(F_point_in_circle, {3.0, 4.1, 0.0, 0.0, 5.0}), 0.0);
}

TEST_F(GeometryTest, TriangleEdges) {
    // P1 (0,0), P2 (10,0), P3 (0,10).
    EXPECT_EQ(point_in_triangle_direct(0, 0, 0, 0, 10, 0, 0, 10), 1);
    EXPECT_EQ(point_in_triangle_direct(5, 0, 0, 0, 10, 0, 0, 10), 1);
    EXPECT_EQ(point_in_triangle_direct(0, 5, 0, 0, 10, 0, 0, 10), 1);
    // Points on the two edges that meet at P1 are inside, but this one lies on the edge from P2 to
    // P3 and is not.
    EXPECT_EQ(point_in_triangle_direct(5, 5, 0, 0, 10, 0, 0, 10), 0);
    EXPECT_EQ(point_in_triangle_direct(2, 2, 0, 0, 10, 0, 0, 10), 1);
    EXPECT_EQ(point_in_triangle_direct(-1, 2, 0, 0, 10, 0, 0, 10), 0);
    EXPECT_EQ(point_in_triangle_direct(1, 1, 0, 0, 5, 5, 10, 10), 0);  // degenerate
    EXPECT_EQ(call_real(F_point_in_triangle, {2.0, 2.0, 0.0, 0.0, 10.0, 0.0, 0.0, 10.0}), 1.0);
}

TEST_F(GeometryTest, RectangleInRectangle) {
    EXPECT_EQ(call_real(F_rectangle_in_rectangle, {0.0, 0.0, 10.0, 10.0, 0.0, 0.0, 10.0, 10.0}), 1.0);
    // Swapped corners are accepted here, unlike in point_in_rectangle.
    EXPECT_EQ(call_real(F_rectangle_in_rectangle, {10.0, 10.0, 0.0, 0.0, 0.0, 0.0, 10.0, 10.0}), 1.0);
    // A plus sign: no corner inside either.
    EXPECT_EQ(call_real(F_rectangle_in_rectangle, {-10.0, -1.0, 10.0, 1.0, -1.0, -10.0, 1.0, 10.0}), 2.0);
    // Sharing only the edge x = 10 already counts as overlap.
    EXPECT_EQ(call_real(F_rectangle_in_rectangle, {0.0, 0.0, 10.0, 10.0, 10.0, 0.0, 20.0, 10.0}), 2.0);
    EXPECT_EQ(call_real(F_rectangle_in_rectangle, {0.0, 0.0, 10.0, 10.0, 20.0, 0.0, 30.0, 10.0}), 0.0);
    // Order matters: a first rectangle that encloses the second answers 2, not 1.
    EXPECT_EQ(call_real(F_rectangle_in_rectangle, {-5.0, -5.0, 50.0, 50.0, 0.0, 0.0, 10.0, 10.0}), 2.0);
}

TEST_F(GeometryTest, RectangleInTriangleAndCircle) {
    // A rectangle that encloses the whole triangle answers 0, whereas one that encloses a circle
    // answers 2 below.
    EXPECT_EQ(
        call_real(F_rectangle_in_triangle, {0.0, 0.0, 100.0, 100.0, 10.0, 10.0, 20.0, 10.0, 10.0, 20.0}),
        0.0);
    EXPECT_EQ(call_real(F_rectangle_in_triangle, {1.0, 1.0, 2.0, 2.0, 0.0, 0.0, 10.0, 0.0, 0.0, 10.0}), 1.0);
    // Corner (1,1) is inside, but (8,8) is beyond the slanted edge, where x + y = 10.
    EXPECT_EQ(call_real(F_rectangle_in_triangle, {1.0, 1.0, 8.0, 8.0, 0.0, 0.0, 10.0, 0.0, 0.0, 10.0}), 2.0);
    EXPECT_EQ(call_real(F_rectangle_in_circle, {0.0, 0.0, 100.0, 100.0, 50.0, 50.0, 5.0}), 2.0);
    EXPECT_EQ(call_real(F_rectangle_in_circle, {-1.0, -1.0, 1.0, 1.0, 0.0, 0.0, 5.0}), 1.0);
    EXPECT_EQ(call_real(F_rectangle_in_circle, {10.0, 10.0, 20.0, 20.0, 0.0, 0.0, 5.0}), 0.0);
}

}  // namespace
