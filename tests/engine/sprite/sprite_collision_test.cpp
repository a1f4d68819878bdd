// Pixel collision tests on tables of overlapping and separate placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/sprite/sprite_test_support.h"

namespace {

// The instance box as the instance layer would make it for an unrotated placement.
SpriteBox BoxOf(const CSprite& s, int x, int y, float xscale = 1, float yscale = 1) {
    // Boxes are inclusive. The far edge is scaled one past the last pixel and then stepped back by
    // 1, so a 5 pixel sprite at x = 10 ends at 14, and at scale 2 at 10 + 10 - 1 = 19. Scaling
    // bbox_right itself would give 18 and lose a column. Meant for positive scales; a negative one
    // would put left beyond right.
    return {int(x + (s.bbox_left - s.xorigin) * xscale), int(y + (s.bbox_top - s.yorigin) * yscale),
            int(x + (s.bbox_right + 1 - s.xorigin) * xscale) - 1,
            int(y + (s.bbox_bottom + 1 - s.yorigin) * yscale) - 1};
}

TEST(PreciseCollisionTest, TableOfPlacements) {
    auto block = SpriteOf({"####", "####", "####", "####"});
    auto dot = SpriteOf({"#"});
    auto bar = SpriteOf({"##########", "##########"}, 1, 0, 1);  // origin at the left end's middle
    // 8 x 8 frames whose only solid pixel is one corner.
    std::vector<std::string> lower(8, "........"), upper(8, "........");
    // With a at (0, 0) its pixel is at room (7, 7). With b at (7, 7) its pixel lands on the same
    // point, the one point the two boxes share.
    lower[7] = ".......#";
    upper[0] = "#.......";
    auto a = SpriteOf(lower), b = SpriteOf(upper);

    // A placement lists frame, box, x, y, xscale, yscale and angle. Boxes are written by hand, and
    // only points inside both are examined. In "box overlap, empty pixels" the shared area is
    // 4..7, while the solid pixels sit at (0, 0) and (11, 11), so the masks must reject it.
    struct Case {
        const char* name;
        CSprite* s1;
        SpritePlacement p1;
        CSprite* s2;
        SpritePlacement p2;
        // For the scaled block, room 6 maps to column 6 / 2 = 3, the last one. For the half-size
        // block, room 1 maps to column 2. The bar at 90 degrees maps room (20, 15) to its pixel
        // (5, 1), but (25, 20) to row 6 of a two-row sprite. That case's box is widened to 30 so
        // that the pixels, not the boxes, give the answer.
        bool hit;
    } cases[] = {
        {"corners meet",
         a.get(),
         {0, {0, 0, 7, 7}, 0, 0, 1, 1, 0},
         b.get(),
         {0, {7, 7, 14, 14}, 7, 7, 1, 1, 0},
         true},
        {"corners apart",
         a.get(),
         {0, {0, 0, 7, 7}, 0, 0, 1, 1, 0},
         b.get(),
         {0, {8, 8, 15, 15}, 8, 8, 1, 1, 0},
         false},
        {"box overlap, empty pixels",
         b.get(),
         {0, {0, 0, 7, 7}, 0, 0, 1, 1, 0},
         a.get(),
         {0, {4, 4, 11, 11}, 4, 4, 1, 1, 0},
         false},
        {"scaled block reaches",
         block.get(),
         {0, {0, 0, 7, 7}, 0, 0, 2, 2, 0},
         dot.get(),
         {0, {6, 6, 6, 6}, 6, 6, 1, 1, 0},
         true},
        {"scaled block ends",
         block.get(),
         {0, {0, 0, 7, 7}, 0, 0, 2, 2, 0},
         dot.get(),
         {0, {8, 8, 8, 8}, 8, 8, 1, 1, 0},
         false},
        {"half-size block",
         block.get(),
         {0, {0, 0, 1, 1}, 0, 0, 0.5f, 0.5f, 0},
         dot.get(),
         {0, {1, 1, 1, 1}, 1, 1, 1, 1, 0},
         true},
        // Turned 90 degrees counter-clockwise the bar points up from (20, 20).
        {"rotated bar above",
         bar.get(),
         {0, {19, 10, 21, 21}, 20, 20, 1, 1, 90},
         dot.get(),
         {0, {20, 15, 20, 15}, 20, 15, 1, 1, 0},
         true},
        {"rotated bar not right",
         bar.get(),
         {0, {19, 10, 30, 21}, 20, 20, 1, 1, 90},
         dot.get(),
         {0, {25, 20, 25, 20}, 25, 20, 1, 1, 0},
         false},
        {"mirrored bar to the left",
         bar.get(),
         {0, {10, 19, 20, 20}, 20, 20, -1, 1, 0},
         dot.get(),
         {0, {15, 19, 15, 19}, 15, 19, 1, 1, 0},
         true},
        {"no shared integer point",
         a.get(),
         {0, {0, 0, 7, 7}, 0, 0, 1, 1, 0},
         b.get(),
         {0, {8, 0, 15, 7}, 8, 0, 1, 1, 0},
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.s1->PreciseCollision(c.p1, c.s2, c.p2), c.hit) << c.name;
    // A missing second sprite is a miss, even with identical boxes.
    EXPECT_FALSE(
        a->PreciseCollision({0, {0, 0, 7, 7}, 0, 0, 1, 1, 0}, nullptr, {0, {0, 0, 7, 7}, 0, 0, 1, 1, 0}));
}

TEST(PreciseCollisionTest, SpriteWithoutMasksIsSolidInsideItsFrame) {
    auto dot = SpriteOf({"#"});
    CSprite plain;  // a non-transparent sprite gets no masks
    // Every pixel has alpha 0, so a hit below cannot come from the picture: without masks,
    // anything inside the frame counts as solid.
    const uint32_t pixels[4] = {0, 0, 0, 0};
    plain.load_from_pixels(pixels, 2, 2, 1, true, false, false, 0, 0, 1);
    ASSERT_FALSE(plain.masks_built);
    EXPECT_TRUE(plain.PreciseCollision({0, {0, 0, 1, 1}, 0, 0, 1, 1, 0}, dot.get(),
                                       {0, {1, 1, 1, 1}, 1, 1, 1, 1, 0}));
    // The rectangle and the sprite share just the point (1, 1).
    EXPECT_TRUE(plain.collide_rectangle({0, {0, 0, 1, 1}, 0, 0, 1, 1, 0}, {1, 1, 5, 5}));
}

TEST(ShapeCollisionTest, PointsRectanglesEllipsesAndLines) {
    auto ring = SpriteOf({"#####", "#...#", "#...#", "#...#", "#####"});  // a hollow square
    const SpritePlacement at{0, BoxOf(*ring, 10, 10), 10, 10, 1, 1, 0};
    // The checks below count on this inclusive box, 10..14 on both axes, so a wrong helper stops
    // the test here.
    ASSERT_EQ(at.box.right, 14);

    EXPECT_TRUE(ring->collide_point(at, 10, 10));
    EXPECT_FALSE(ring->collide_point(at, 12, 12));
    EXPECT_FALSE(ring->collide_point(at, 9, 10));
    // Row 12 starts in the hole, but at x = 14 it reaches column 4, the right wall. The part
    // beyond the box is ignored.
    EXPECT_TRUE(ring->collide_rectangle(at, {12, 12, 20, 12}));   // reaches the right edge
    EXPECT_FALSE(ring->collide_rectangle(at, {11, 11, 13, 13}));  // the hole
    EXPECT_FALSE(ring->collide_ellipse(at, {11, 11, 13, 13}));
    // Centre (12, 12) with radii 4 and 2: the wall point (14, 12) lies well inside, as (2 / 4)
    // squared is 0.25.
    EXPECT_TRUE(ring->collide_ellipse(at, {8, 10, 16, 14}));
    EXPECT_TRUE(ring->collide_line(at, 0, 12, 20, 12));
    EXPECT_FALSE(ring->collide_line(at, 11, 11, 13, 13));
    EXPECT_TRUE(ring->collide_line(at, 12, 5, 12, 20));  // vertical: the rectangle test
    EXPECT_TRUE(ring->collide_line(at, 5, 5, 20, 20));   // the diagonal crosses corner (10, 10)

    // Scaled by 2 the ring's wall is two pixels thick.
    const SpritePlacement big{0, {10, 10, 19, 19}, 10, 10, 2, 2, 0};
    EXPECT_TRUE(ring->collide_point(big, 11, 11));
    EXPECT_FALSE(ring->collide_point(big, 12, 12));
    EXPECT_TRUE(ring->collide_rectangle(big, {18, 14, 18, 14}));
}

TEST(ShapeCollisionTest, FloorMappingMissesLeftOfTheFrameWherePreciseCollisionTruncates) {
    auto block = SpriteOf({"##", "##"});
    auto dot = SpriteOf({"#"});
    // Scale 2 at x = 10: room x 9 maps to u = -0.5.
    const SpritePlacement at{0, {9, 0, 13, 3}, 10, 0, 2, 2, 0};
    // Floor turns -0.5 into column -1, outside the frame.
    EXPECT_FALSE(block->collide_point(at, 9, 0));
    // Truncation turns -0.5 into column 0, which is solid. The two roundings differ on purpose
    // here, so sharing one mapping between them would fail one of these checks.
    EXPECT_TRUE(block->PreciseCollision(at, dot.get(), {0, {9, 0, 9, 0}, 9, 0, 1, 1, 0}));
}

TEST(ShapeCollisionTest, TinyAngleIsUnrotatedForPointsOnly) {
    auto block = SpriteOf({"##", "##"});
    // The angle is small but not zero, so an exact comparison with 0 would treat it as rotated.
    // The points must still land on the plain pixel grid, with (2, 0) outside.
    const SpritePlacement at{0, {0, 0, 1, 1}, 0, 0, 1, 1, 0.00005f};
    EXPECT_TRUE(block->collide_point(at, 0, 0));
    EXPECT_TRUE(block->collide_point(at, 1, 1));
    EXPECT_FALSE(block->collide_point(at, 2, 0));
}

TEST(ShapeCollisionTest, ZeroWidthEllipseCountsItsCentreColumn) {
    std::vector<std::string> rows(5, ".....");
    // The only solid pixel is (2, 4), in the bottom row.
    rows[4] = "..#..";
    auto s = SpriteOf(rows);
    const SpritePlacement at{0, {0, 0, 4, 4}, 0, 0, 1, 1, 0};
    // The ellipse is centred on (2, 5) with a vertical radius of 5, so row 4 is inside. Dividing
    // the x distance by the radius would be 0 / 0 here, which is why a zero radius needs its own
    // rule.
    EXPECT_TRUE(s->collide_ellipse(at, {2, 0, 2, 10}));   // rx 0: the whole column x = 2
    EXPECT_FALSE(s->collide_ellipse(at, {1, 0, 1, 10}));  // column 1 holds nothing
}

TEST(ShapeCollisionTest, NoFramesMeansNoHit) {
    CSprite empty;
    // Set by hand so that the missing masks are not taken for a solid sprite. The point is inside
    // the box, so the absence of frames must decide, without wrapping a frame number by a count of
    // zero.
    empty.masks_built = true;
    EXPECT_FALSE(empty.collide_point({0, {0, 0, 0, 0}, 0, 0, 1, 1, 0}, 0, 0));
}

}  // namespace

namespace {

// The general (rotated) mapping applied to every point of the boxes' overlap, with no fast path:
// the integer and scaled mappings must agree with it, and the rotated one must too.
bool BruteForceCollision(const CSprite& s1, const SpritePlacement& p1, const CSprite& s2,
                         const SpritePlacement& p2) {
    // Maps a room point back into the sprite: undo the rotation, divide by the scale, add the
    // origin. The mix of float and double matters, because a different rounding can move a result
    // across a whole number and pick the neighbouring pixel.
    auto solid = [](const CSprite& s, const SpritePlacement& p, int x, int y) {
        // The angle is negated because positive angles turn counter-clockwise while y grows
        // downwards. At 90 degrees the sine is -1, so a point 5 above the origin gives u = 5,
        // along the sprite's own x axis.
        const float a = float(-double(p.angle) * double(3.1415927f) / 180.0);
        const float sa = float(std::sin(double(a))), ca = float(std::cos(double(a)));
        const float dx = float(x - p.x), dy = float(y - p.y);
        const double u = (double(dx) * ca + double(dy) * sa) * double(float(1.0 / p.xscale)) + s.xorigin;
        const double v = (double(dy) * ca - double(dx) * sa) * double(float(1.0 / p.yscale)) + s.yorigin;
        // Written as a negated range check so that NaN is refused too. Converting a value that
        // does not fit to int would be undefined.
        if (!(u > -1e9 && u < 1e9 && v > -1e9 && v < 1e9)) return false;
        // Truncation, not floor, to agree with PreciseCollision: -0.5 counts as column 0.
        return s.solid_pixel(0, int(std::trunc(u)), int(std::trunc(v)));
    };
    // Both ends are inclusive. Boxes that do not overlap leave nothing to loop over, and the
    // result is false.
    for (int x = std::max(p1.box.left, p2.box.left); x <= std::min(p1.box.right, p2.box.right); ++x)
        for (int y = std::max(p1.box.top, p2.box.top); y <= std::min(p1.box.bottom, p2.box.bottom); ++y)
            if (solid(s1, p1, x, y) && solid(s2, p2, x, y)) return true;
    return false;
}

// A box that holds the whole transformed frame.
SpriteBox GenerousBox(const CSprite& s, const SpritePlacement& p) {
    // With the origin inside the frame, no transformed pixel lies farther away than this at any
    // angle; the 2 covers rounding. A 3 x 3 sprite at scale 1 reaches 2 * 6 + 2 = 14. Being
    // generous costs time but leaves the decision to the pixels.
    const double reach = (std::abs(p.xscale) + std::abs(p.yscale)) * (s.width + s.height) + 2;
    return {int(p.x - reach), int(p.y - reach), int(p.x + reach), int(p.y + reach)};
}

TEST(PreciseCollisionTest, RandomPlacementsAgreeWithABruteForcePixelTest) {
    // The seed is fixed so that a failing round comes up again on the next run.
    std::mt19937 random(20261213);
    auto random_sprite = [&random](int w, int h) {
        std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
        for (std::string& row : rows)
            for (char& c : row) c = random() % 3 == 0 ? '#' : '.';
        // Guarantees at least one solid pixel; an empty sprite could not hit anything.
        rows[0][0] = '#';
        return SpriteOf(rows, 1, int(random() % unsigned(w)), int(random() % unsigned(h)));
    };
    // The repeated 1 and 0 make plain placements more frequent. The remainders 8 and 9 used below
    // must match the lengths of these two lists.
    const float scales[] = {1, 1, 0.5f, 2, 1.5f, -1, -2, 0.75f};
    const float angles[] = {0, 0, 90, 45, 30, 180, 270, 12.5f, -60};
    int hits = 0, misses = 0;
    for (int round = 0; round < 400; ++round) {
        auto s1 = random_sprite(3 + int(random() % 8), 3 + int(random() % 8));
        auto s2 = random_sprite(3 + int(random() % 8), 3 + int(random() % 8));
        SpritePlacement p1{0,
                           {},
                           int(random() % 20),
                           int(random() % 20),
                           scales[random() % 8],
                           scales[random() % 8],
                           angles[random() % 9]};
        SpritePlacement p2{0,
                           {},
                           int(random() % 20),
                           int(random() % 20),
                           scales[random() % 8],
                           scales[random() % 8],
                           angles[random() % 9]};
        // The random values are drawn first and overwritten here, so these rounds use up as many
        // numbers as the others.
        if (round % 3 == 0) p1.angle = p2.angle = 0;  // the fast mappings
        // Multiples of 6 are multiples of 3 too, so the angles are already 0 and these rounds test
        // the whole-number mapping. Rounds 3, 9, 15 and so on keep their scales.
        if (round % 6 == 0) p1.xscale = p1.yscale = p2.xscale = p2.yscale = 1;
        // Made last, because the box depends on the final scales.
        p1.box = GenerousBox(*s1, p1);
        p2.box = GenerousBox(*s2, p2);
        const bool expected = BruteForceCollision(*s1, p1, *s2, p2);
        EXPECT_EQ(s1->PreciseCollision(p1, s2.get(), p2), expected) << "round " << round;
        ++(expected ? hits : misses);
    }
    // Agreement would mean little if nearly every round ended the same way, so both outcomes must
    // be common.
    EXPECT_GT(hits, 40);
    EXPECT_GT(misses, 40);
}

}  // namespace
