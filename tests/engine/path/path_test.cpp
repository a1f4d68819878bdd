/*
 * Builds paths from control points and checks the polyline computed from them, along with the
 * length, position, speed and time read from it. Each test owns its paths, so no state is shared.
 * Control points go in through add_point or the editing calls, which rebuild the computed points.
 * Lookups then take a fraction of the total length, find the piece it falls in and interpolate
 * there. Most expected values are exact because the coordinates are small and binary-friendly; a
 * tolerance appears where rounding enters.
 */
#include "engine/path/path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Writes the settings straight into the fields, which neither clamps them nor recomputes anything.
// They must therefore be set before the points: add_point is what builds the computed list, using
// the settings in force.
CPath Make(uint32_t kind, bool closed, std::initializer_list<PathControlPoint> points,
           int32_t precision = 4) {
    CPath path;
    path.kind = kind;
    path.closed = closed;
    path.precision = precision;
    for (const PathControlPoint& p : points) path.add_point(p.x, p.y, p.speed);
    return path;
}

TEST(PathTest, ANewPathIsEmptyStraightClosedWithPrecisionFour) {
    CPath path;
    EXPECT_EQ(path.get_kind(), 0u);
    EXPECT_TRUE(path.get_closed());
    EXPECT_EQ(path.get_precision(), 4);
    EXPECT_EQ(path.get_number(), 0);
    EXPECT_TRUE(path.computed.empty());
    EXPECT_EQ(path.get_length(), 0);
    const PathPosition p = path.get_position(0.5f);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // With no points at all a position still has speed 100, unlike the speed of 1 that get_point
    // gives for a bad index.
    EXPECT_EQ(p.speed, 100);
}

TEST(PathTest, StraightClosedPathReturnsToItsStart) {
    CPath path = Make(0, true, {{0, 0, 100}, {100, 0, 100}});
    // Closing a straight path adds its first point again at the end, hence three entries for two
    // points.
    ASSERT_EQ(path.computed.size(), 3u);
    EXPECT_EQ(path.get_length(), 200);
    // The stored length is the distance from the start, not that of one piece. Fraction 0.75 of
    // 200 is 150, which is 50 into the way back, at x = 50.
    EXPECT_EQ(path.computed[1].length, 100);
    EXPECT_FLOAT_EQ(path.get_x(0.75f), 50);
    EXPECT_FLOAT_EQ(path.get_y(0.75f), 0);
    // 200 pixels at speed 100: 200 / (100 / 100).
    EXPECT_FLOAT_EQ(path.get_time(), 200);
}

struct PositionCase {
    float t;
    float x, y, speed;
};

TEST(PathTest, StraightOpenPathInterpolatesPositionAndSpeedByLength) {
    // Pieces of lengths 30 and 40 (total 70).
    CPath path = Make(0, false, {{0, 0, 100}, {30, 0, 50}, {30, 40, 150}});
    EXPECT_EQ(path.get_length(), 70);
    // Fractions outside 0 to 1 give the ends. 5/7 of 70 is 50, which is 20 into the second piece
    // of 40: y is 20 and the speed halfway between 50 and 150.
    const PositionCase cases[] = {
        {-0.5f, 0, 0, 100},    {0, 0, 0, 100},        {1, 30, 40, 150},        {2, 30, 40, 150},
        {3 / 7.0f, 30, 0, 50}, {1.5f / 7, 15, 0, 75}, {5 / 7.0f, 30, 20, 100},
    };
    for (const PositionCase& c : cases) {
        const PathPosition p = path.get_position(c.t);
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.t;
        EXPECT_NEAR(p.y, c.y, 1e-4) << c.t;
        EXPECT_NEAR(p.speed, c.speed, 1e-3) << c.t;
    }
    // Time: 30 / (75 / 100) + 40 / (100 / 100).
    EXPECT_FLOAT_EQ(path.get_time(), 80);
}

TEST(PathTest, PositionFollowsTheFormulaInSinglePrecision) {
    CPath path = Make(0, false, {{0, 0, 100}, {10, 0, 100}, {10, 3, 100}});
    const float t = 0.9f;
    const float d = path.get_length() * t;
    // Compared exactly, so the order of operations and the use of float matter; computing in
    // double or dividing first could change the last bit.
    const float expected = 0 + (3.0f - 0.0f) * (d - 10.0f) / (13.0f - 10.0f);
    EXPECT_EQ(path.get_y(t), expected);
}

TEST(PathTest, TheWalkPassesPiecesOfNoLength) {
    CPath path = Make(0, false, {{0, 0, 100}, {10, 0, 100}, {10, 0, 20}, {20, 0, 100}});
    // d = 10 lands on the repeated point; the walk moves on to the piece after it.
    EXPECT_FLOAT_EQ(path.get_speed(0.5f), 20);
    CPath single = Make(0, false, {{5, 6, 70}});
    // A straight path of one point has no piece to interpolate in, so any fraction gives the point
    // itself.
    EXPECT_EQ(single.computed.size(), 1u);
    EXPECT_EQ(single.get_x(0.5f), 5);
    EXPECT_EQ(single.get_speed(0.5f), 70);
}

TEST(PathTest, SmoothOpenPathWithFewPointsKeepsOnlyItsEnds) {
    CPath two = Make(1, false, {{0, 0, 100}, {100, 50, 100}});
    ASSERT_EQ(two.computed.size(), 2u);
    EXPECT_EQ(two.computed[1].x, 100);
    CPath one = Make(1, false, {{3, 4, 100}});
    // A smooth open path writes its first and last point separately, so a single point appears
    // twice, where the straight path above holds it once.
    ASSERT_EQ(one.computed.size(), 2u);
    EXPECT_EQ(one.computed[0].x, 3);
    EXPECT_EQ(one.computed[1].x, 3);
}

TEST(PathTest, SmoothOpenPathSubdividesTheCornerCurve) {
    // The curve from (50,0) with control (100,0) to (100,50).
    CPath path = Make(1, false, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, 1);
    ASSERT_EQ(path.computed.size(), 3u);
    EXPECT_EQ(path.computed[0].x, 0);
    // The curve's midpoint is (start + 2 * control + end) / 4: (50 + 200 + 100) / 4 = 87.5 across
    // and (0 + 0 + 50) / 4 = 12.5 down. The curve's own ends, (50, 0) and (100, 50), are not
    // stored.
    EXPECT_EQ(path.computed[1].x, 87.5f);
    EXPECT_EQ(path.computed[1].y, 12.5f);
    EXPECT_EQ(path.computed[2].x, 100);
    EXPECT_EQ(path.computed[2].y, 100);

    CPath deeper = Make(1, false, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, 2);
    // Depth 2: (S, (S+C)/2, M) gives its midpoint first, then M, then the second half's.
    ASSERT_EQ(deeper.computed.size(), 5u);
    EXPECT_FLOAT_EQ(deeper.computed[1].x, (50 + 2 * 75 + 87.5f) / 4);
    EXPECT_FLOAT_EQ(deeper.computed[1].y, (0 + 0 + 12.5f) / 4);
    EXPECT_EQ(deeper.computed[2].x, 87.5f);
    EXPECT_FLOAT_EQ(deeper.computed[3].x, (87.5f + 2 * 100 + 100) / 4);
    EXPECT_FLOAT_EQ(deeper.computed[3].y, (12.5f + 2 * 25 + 50) / 4);
    // A smooth path is shorter than its control polygon but longer than the chord.
    EXPECT_LT(deeper.get_length(), 200);
    EXPECT_GT(deeper.get_length(), std::sqrt(2.0f) * 100);
}

TEST(PathTest, SmoothClosedPathStartsAndEndsAtTheSamePoint) {
    CPath path = Make(1, true, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}}, 1);
    // One point per corner, then the first again.
    ASSERT_EQ(path.computed.size(), 5u);
    EXPECT_EQ(path.computed.front().x, path.computed.back().x);
    EXPECT_EQ(path.computed.front().y, path.computed.back().y);
    // The first curve turns at corner (100, 0).
    EXPECT_EQ(path.computed.front().x, 87.5f);
    EXPECT_EQ(path.computed.front().y, 12.5f);
    EXPECT_EQ(path.computed[3].x, 12.5f);
    EXPECT_EQ(path.computed[3].y, 12.5f);
    // Precision 0 adds no curve points: nothing to close with.
    path.set_precision(0);
    EXPECT_TRUE(path.computed.empty());
    EXPECT_EQ(path.get_length(), 0);
}

TEST(PathTest, SettersClampAndRecompute) {
    CPath path = Make(0, false, {{0, 0, 100}, {10, 0, 100}});
    // Precision is held within 0 to 8.
    path.set_precision(12);
    EXPECT_EQ(path.get_precision(), 8);
    path.set_precision(-1);
    EXPECT_EQ(path.get_precision(), 0);
    path.set_kind(5);
    EXPECT_EQ(path.get_kind(), 0u);
    path.set_kind(1);
    EXPECT_EQ(path.get_kind(), 1u);
    // Back to straight lines, so that closing gives exactly 10 out and 10 back.
    path.set_kind(0);
    path.set_closed(true);
    EXPECT_EQ(path.get_length(), 20);
}

TEST(PathTest, PointOperationsCheckTheirIndex) {
    CPath path = Make(0, false, {{0, 0, 100}, {10, 0, 100}});
    EXPECT_EQ(path.add_point(20, 0, 50), 2);
    // Three points are stored, so inserting accepts 0 to 3, where 3 appends. Changing and deleting
    // need an existing point and ignore an index equal to the count.
    path.insert_point(4, 1, 1, 1);  // past the end: ignored
    path.insert_point(-1, 1, 1, 1);
    EXPECT_EQ(path.get_number(), 3);
    path.insert_point(3, 30, 0, 100);  // at the end
    path.insert_point(0, -10, 0, 100);
    ASSERT_EQ(path.get_number(), 5);
    EXPECT_EQ(path.get_point(0).x, -10);
    EXPECT_EQ(path.get_point(4).x, 30);
    EXPECT_EQ(path.get_length(), 40);
    path.change_point(5, 0, 0, 0);
    path.change_point(1, 0, 5, 10);
    EXPECT_EQ(path.get_point(1).y, 5);
    path.delete_point(5);
    // Removes the point at -10, so the one changed to (0, 5) becomes the first.
    path.delete_point(0);
    EXPECT_EQ(path.get_number(), 4);
    EXPECT_EQ(path.get_point(0).y, 5);
    const PathControlPoint none = path.get_point(-1);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    // A bad index yields a point at the origin with speed 1 rather than a failure.
    EXPECT_EQ(none.speed, 1);
    EXPECT_EQ(path.get_point(4).speed, 1);
    path.clear();
    EXPECT_EQ(path.get_number(), 0);
    EXPECT_TRUE(path.computed.empty());
    EXPECT_EQ(path.get_length(), 0);
}

TEST(PathTest, TransformationsWorkAboutTheCentreOfTheControlPoints) {
    CPath path = Make(0, false, {{0, 0, 100}, {100, 0, 50}, {100, 50, 25}});
    float cx, cy;
    path.center(&cx, &cy);
    // The centre is that of the bounding box, not the mean of the points, which would be about
    // 66.7 across.
    EXPECT_EQ(cx, 50);
    EXPECT_EQ(cy, 25);

    // Each transformation works on its own copy, so all start from the same points.
    CPath mirrored = path;
    mirrored.mirror();
    // Mirroring maps x to 2 * 50 - x and leaves y alone; flipping does the same to y about 25.
    EXPECT_EQ(mirrored.get_point(0).x, 100);
    EXPECT_EQ(mirrored.get_point(2).x, 0);
    EXPECT_EQ(mirrored.get_point(2).y, 50);

    CPath flipped = path;
    flipped.flip();
    EXPECT_EQ(flipped.get_point(0).y, 50);
    EXPECT_EQ(flipped.get_point(2).y, 0);

    CPath scaled = path;
    scaled.rescale(2, 0.5f);
    // 50 + (0 - 50) * 2 = -50 across and 25 + (0 - 25) * 0.5 = 12.5 down. Speeds are not scaled.
    EXPECT_EQ(scaled.get_point(0).x, -50);
    EXPECT_EQ(scaled.get_point(0).y, 12.5f);
    EXPECT_EQ(scaled.get_point(1).speed, 50);

    CPath rotated = path;
    rotated.rotate(90);
    // x' = cos a x + sin a y, y' = cos a y - sin a x about (50, 25): (0,0) -> (25, 75).
    EXPECT_NEAR(rotated.get_point(0).x, 25, 1e-4);
    EXPECT_NEAR(rotated.get_point(0).y, 75, 1e-4);
    EXPECT_NEAR(rotated.get_length(), path.get_length(), 1e-3);

    CPath shifted = path;
    shifted.shift(3, -4);
    EXPECT_EQ(shifted.get_point(2).x, 103);
    EXPECT_EQ(shifted.get_point(2).y, 46);
    EXPECT_EQ(shifted.get_length(), path.get_length());
}

TEST(PathTest, ReverseAndAppend) {
    CPath one = Make(0, false, {{1, 2, 3}});
    one.reverse();
    EXPECT_EQ(one.get_point(0).x, 1);

    CPath path = Make(0, false, {{0, 0, 100}, {10, 0, 50}});
    path.reverse();
    EXPECT_EQ(path.get_point(0).x, 10);
    // The speed travels with its point when the order is reversed.
    EXPECT_EQ(path.get_point(0).speed, 50);

    path.append(nullptr);
    CPath empty;
    path.append(&empty);
    EXPECT_EQ(path.get_number(), 2);
    // Here the list being read is also the one that grows, so only the points present at the start
    // may be copied; otherwise the loop would chase its own end. The result runs 10, 0, 10, 0,
    // three pieces of 10.
    path.append(&path);
    ASSERT_EQ(path.get_number(), 4);
    EXPECT_EQ(path.get_point(2).x, 10);
    EXPECT_EQ(path.get_length(), 30);
}

TEST(PathTest, AssignCopiesSettingsAndPoints) {
    CPath source = Make(1, false, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, 2);
    CPath target;
    target.assign(source);
    EXPECT_EQ(target.get_kind(), 1u);
    EXPECT_FALSE(target.get_closed());
    EXPECT_EQ(target.get_precision(), 2);
    // The computed points must match too, not just the control points they come from.
    EXPECT_EQ(target.computed.size(), source.computed.size());
    EXPECT_EQ(target.get_length(), source.get_length());
}

TEST(PathTest, ZeroSpeedPiecesOfNoLengthAddNoTime) {
    // The first piece has length 0 and mean speed 0, and 0 / 0 would turn the whole sum into NaN.
    // The second takes 10 / (50 / 100) = 20.
    CPath path = Make(0, false, {{0, 0, 0}, {0, 0, 0}, {10, 0, 100}});
    EXPECT_FALSE(std::isnan(path.get_time()));
    EXPECT_FLOAT_EQ(path.get_time(), 20);
}

}  // namespace
