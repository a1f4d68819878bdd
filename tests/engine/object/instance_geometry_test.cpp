/*
 * Checks an instance's motion, its bounding box and its collision tests against values worked out
 * by hand, and the two int32 conversions against the standard library's rounding. Most cases place
 * an instance with a small sprite, then either compute its box directly or let a collision call do
 * so. The sprite table and the two box modes are shared by the whole process, so the fixture
 * resets them before and after each of its cases.
 */
#include "engine/object/instance_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/base/hot_counters.h"
#include "engine/data/data_counters.h"
#include "engine/data/game_options.h"
#include "engine/object/box_from_position.h"
#include "engine/object/spatial_index.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/code/exec_fixture.h"
#include "tests/engine/sprite/sprite_test_support.h"

namespace {

// Gives each case an empty sprite table, both box modes off and one object, index 0, which make(0)
// needs. Sprite indices are therefore taken from what the append calls return.
class InstanceGeometryTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Sprite_Reset();
        SetModes(false, false);
        Object_Add(0, "obj", -1);
    }
    void TearDown() override {
        ExecTest::TearDown();
        spatial_index_reset();
        SetModes(false, false);
        Sprite_Reset();
    }
    // The flags outlive a case, so one that switches them relies on TearDown to turn them off
    // again.
    static void SetModes(bool spatial, bool old_boxes) {
        data_set_spatial_collisions(spatial);
        GameOptions_Get().old_bounding_boxes = old_boxes;
    }
    // A sprite of w x h frames with the box 0..w-1, 0..h-1 and the origin; no masks.
    static int32_t BoxSprite(int32_t w, int32_t h, int32_t ox, int32_t oy) {
        auto s = std::make_unique<CSprite>();
        s->width = w;
        s->height = h;
        s->frame_count = 1;
        // Right and bottom are the last pixels inside the box, not the first outside: a width of
        // 16 gives 0..15.
        s->bbox_left = 0, s->bbox_top = 0, s->bbox_right = w - 1, s->bbox_bottom = h - 1;
        s->xorigin = ox;
        s->yorigin = oy;
        return Sprite_Append(std::move(s));
    }
    // The box is left due, not computed; cases that read the bbox fields must call
    // Compute_BoundingBox first.
    CInstance* At(float x, float y, int32_t sprite) {
        CInstance* i = make(0);
        i->set_sprite_index(sprite);
        i->set_position(x, y);
        return i;
    }
};

TEST_F(InstanceGeometryTest, SpeedAndDirectionFollowTheComponents) {
    CInstance* i = make(0);
    i->set_hspeed(3);
    i->set_vspeed(-4);
    EXPECT_FLOAT_EQ(i->speed(), 5);
    // Directions run counterclockwise while y grows downward, so (3, -4) points up and to the
    // right, at about 53 degrees.
    EXPECT_NEAR(i->direction(), 53.130102, 1e-5);
    i->set_speed(2);
    i->set_direction(90);
    EXPECT_EQ(i->hspeed(), 0.0f);
    // A negative zero would pass the equality above, so the sign is tested by itself.
    EXPECT_FALSE(std::signbit(i->hspeed()));
    EXPECT_EQ(i->vspeed(), -2.0f);
    i->set_hspeed(0);
    i->set_vspeed(0);
    // With no motion left the direction is 0, not the last one held.
    EXPECT_EQ(i->direction(), 0);
    EXPECT_EQ(i->speed(), 0);
    i->set_vspeed(1);
    EXPECT_EQ(i->direction(), 270);
}

TEST_F(InstanceGeometryTest, DirectionIsBroughtIntoRange) {
    struct Case {
        float in, out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Whole turns are taken off and negative remainders get 360 added: 725 gives 5 and -30 gives
    // 330. Infinities and NaN, which have no remainder, give 0.
    const Case cases[] = {{-30, 330},         {720, 0},
                          {360, 0},           {-360, 0},
                          {725, 5},           {1e30f, std::fmod(1e30f, 360.0f)},
                          {inf, 0},           {-inf, 0},
                          {std::nanf(""), 0}, {-1e30f, 360.0f + std::fmod(-1e30f, 360.0f)}};
    CInstance* i = make(0);
    for (const Case& c : cases) {
        i->set_direction(c.in);
        EXPECT_NEAR(i->direction(), c.out, 1e-3) << c.in;
        // The tolerance above would accept -0.0005 where 0 is expected; these bounds hold the
        // result to 0 up to but not including 360.
        EXPECT_GE(i->direction(), 0) << c.in;
        EXPECT_LT(i->direction(), 360) << c.in;
    }
}

TEST_F(InstanceGeometryTest, FrictionStopsOrSlowsAndGravityAddsMotion) {
    CInstance* i = make(0);
    i->set_friction(0.5f);
    // Friction larger than the speed stops the instance; plain subtraction would send it backwards
    // at -0.2.
    i->set_speed(0.3f);
    i->apply_friction_gravity();
    EXPECT_EQ(i->speed(), 0);
    // Friction works toward zero from either side, so a negative speed rises from -2 to -1.5.
    i->set_speed(-2);
    i->apply_friction_gravity();
    EXPECT_FLOAT_EQ(i->speed(), -1.5f);
    i->set_friction(0);
    i->set_speed(0);
    i->set_gravity(1);
    // 270 is straight down, so two steps of gravity 1 add up to a vspeed of 2.
    i->set_gravity_direction(270);
    i->apply_friction_gravity();
    i->apply_friction_gravity();
    EXPECT_EQ(i->vspeed(), 2);
    // cos 270 in single precision leaves a trace in hspeed; the direction snaps.
    EXPECT_NEAR(i->hspeed(), 0, 1e-6);
    EXPECT_EQ(i->direction(), 270);
    // Adds 2 to the right to the 2 downward; equal parts right and down make 315 degrees.
    i->add_motion(0, 2);
    EXPECT_NEAR(i->direction(), 315, 1e-4);
}

// A whole number as an int32, INT32_MIN when no int32 holds it.
int32_t whole_or_marker(double whole) {
    // The range is tested before the cast because casting a double that no int32 holds is
    // undefined. NaN fails both comparisons and so gives the marker too.
    return whole >= -2147483648.0 && whole <= 2147483647.0 ? int32_t(whole) : INT32_MIN;
}

// Rounding to int32 agrees with nearbyint at ties, near the int32 limits and past 2^52; what no
// int32 holds gives INT32_MIN.
TEST(InstanceGeometryRounding, RoundsHalfToEvenLikeNearbyint) {
    // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. At the limits
    // this decides what fits: 2147483647.5 rounds up to 2147483648 and gives the marker, but
    // -2147483648.5 rounds to -2147483648, which is in range. 0.49999999999999994 catches rounding
    // done by adding 0.5 and flooring, which would give 1.
    const double cases[] = {0.5,
                            1.5,
                            2.5,
                            -0.5,
                            -1.5,
                            -2.5,
                            0.49999999999999994,
                            7.3,
                            -7.7,
                            -0.0,
                            2147483647.4,
                            2147483647.5,
                            2147483647.6,
                            2147483648.0,
                            -2147483648.5,
                            -2147483648.4,
                            -2147483648.6,
                            -2147483649.5,
                            4503599627370495.5,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double v : cases) {
        EXPECT_EQ(round_to_int32(v), whole_or_marker(std::nearbyint(v))) << v;
    }
}

// Truncation agrees with trunc near zero and the int32 limits; what no int32 holds gives INT32_MIN.
TEST(InstanceGeometryRounding, TruncatesTowardZeroLikeTrunc) {
    // Dropping the fraction widens what fits: 2147483647.9 becomes 2147483647 and -2147483648.9
    // becomes -2147483648, while 2147483648.0 and -2147483649.0 are out of range.
    const double cases[] = {0.9,
                            -0.9,
                            -0.0,
                            7.99,
                            -7.99,
                            2147483647.9,
                            2147483648.0,
                            2147483648.5,
                            -2147483648.0,
                            -2147483648.9,
                            -2147483649.0,
                            -2147483649.5,
                            4503599627370495.5,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double v : cases) {
        EXPECT_EQ(real_truncate_int32(v), whole_or_marker(std::trunc(v))) << v;
    }
}

TEST_F(InstanceGeometryTest, BoundingBoxRoundsOrTruncatesByMode) {
    struct Case {
        bool spatial, old_boxes;
        float x, xscale;
        int32_t left, right;
    };
    // With the origin at 8, x = 100.5 puts the left edge at 92.5, which gives 92 by rounding to
    // even or by truncation. 100.7 puts it at 92.7 and tells the modes apart: 93 when rounded, 92
    // when spatial collisions truncate, and 93 again when old boxes are on as well. A scale of -1
    // mirrors the box onto the same pixels; a scale of 2 spans 84..115.
    const Case cases[] = {
        {false, false, 100.5f, 1, 92, 107}, {true, false, 100.5f, 1, 92, 107},
        {false, false, 100.7f, 1, 93, 108}, {true, false, 100.7f, 1, 92, 107},
        {true, true, 100.7f, 1, 93, 108},   {false, false, 100, -1, 92, 107},
        {false, false, 100, 2, 84, 115},
    };
    const int32_t s = BoxSprite(16, 16, 8, 8);
    for (const Case& c : cases) {
        SetModes(c.spatial, c.old_boxes);
        CInstance* i = At(c.x, 50, s);
        i->set_image_xscale(c.xscale);
        Compute_BoundingBox(i, false);
        EXPECT_EQ(i->bbox_left, c.left) << c.x << " " << c.xscale;
        EXPECT_EQ(i->bbox_right, c.right) << c.x << " " << c.xscale;
        EXPECT_EQ(i->bbox_top, 42);
        EXPECT_EQ(i->bbox_bottom, 57);
        EXPECT_FALSE(i->bbox_dirty());
    }
}

TEST_F(InstanceGeometryTest, BoundingBoxWithoutSpriteAndRotated) {
    // Without a sprite the box is a single point with the position cut toward zero, even in the
    // mode that rounds sprite boxes: 10.7 gives 10 and -3.5 gives -3.
    CInstance* none = At(10.7f, -3.5f, -1);
    Compute_BoundingBox(none, false);
    EXPECT_EQ(none->bbox_left, 10);
    EXPECT_EQ(none->bbox_right, 10);
    EXPECT_EQ(none->bbox_top, -3);
    EXPECT_EQ(none->bbox_bottom, -3);
    EXPECT_FALSE(none->precise);

    CInstance* turned = At(100, 100, BoxSprite(20, 10, 10, 5));
    // A quarter turn swaps the sides: the 20 x 10 sprite covers 10 columns from 95 and 20 rows
    // from 90.
    turned->set_image_angle(90);
    Compute_BoundingBox(turned, false);
    EXPECT_EQ(turned->bbox_left, 95);
    EXPECT_EQ(turned->bbox_right, 104);
    EXPECT_EQ(turned->bbox_top, 90);
    EXPECT_EQ(turned->bbox_bottom, 109);

    // A scale or position no box can hold gives the out-of-range marker, not an overflow.
    CInstance* wild = At(100, 100, BoxSprite(16, 16, 8, 8));
    // The NaN scale spoils both x edges. The scale in y is still 1, so the bottom lies 15 below
    // the marker in top.
    wild->set_image_xscale(std::nanf(""));
    wild->set_position(100, 1e30f);
    Compute_BoundingBox(wild, false);
    EXPECT_EQ(wild->bbox_left, INT32_MIN);
    EXPECT_EQ(wild->bbox_right, INT32_MIN);
    EXPECT_EQ(wild->bbox_top, INT32_MIN);
    EXPECT_EQ(wild->bbox_bottom, INT32_MIN + 15);
}

// The box found from a moved instance's position is the one its computation stores, ties and
// signs included, and the instance's box stays due; any box it cannot find that way is left to
// the computation.
TEST_F(InstanceGeometryTest, TheBoxFromThePositionIsTheComputedOne) {
    // The three sprites have their origin in the middle, at the corner and outside the frame. For
    // the centred one, x = -3.5 puts the left edge at -7.5, a tie that goes to -8, and x = -2.5
    // puts it at -6.5, which goes to -6.
    const int32_t centred = BoxSprite(8, 8, 4, 4), cornered = BoxSprite(1, 1, 0, 0);
    const int32_t offset = BoxSprite(5, 3, -7, 2);
    const struct {
        float x, y;
        int32_t sprite;
    } found[] = {
        {-3.5f, -3.5f, centred},           {-2.5f, 10.5f, centred},          {0.5f, 1.5f, cornered},
        {-0.5f, -0.0f, cornered},          {-1e-30f, 0.49999997f, cornered}, {239.5f, 319.5f, offset},
        {-4194303.5f, 4194303.5f, offset}, {1234.25f, -77.75f, centred},
    };
    BoxFromPosition boxes;
    for (const auto& c : found) {
        CInstance* i = At(c.x, c.y, c.sprite);
        SpriteBox box{};
        // This has to run before Compute_BoundingBox, since find answers only while the box is
        // due. It must also leave the box due, or the computation would no longer be compared on
        // equal terms.
        ASSERT_TRUE(boxes.find(i, box)) << c.x << " " << c.y;
        EXPECT_TRUE(i->bbox_dirty());
        Compute_BoundingBox(i, false);
        EXPECT_EQ(box.left, i->bbox_left) << c.x << " " << c.y;
        EXPECT_EQ(box.top, i->bbox_top) << c.x << " " << c.y;
        EXPECT_EQ(box.right, i->bbox_right) << c.x << " " << c.y;
        EXPECT_EQ(box.bottom, i->bbox_bottom) << c.x << " " << c.y;
        // A current box is the stored one's to give.
        EXPECT_FALSE(boxes.find(i, box));
    }

    SpriteBox box{};
    // 4194304 is 2^22; the table above reaches 4194303.5 on either side of zero and is still
    // answered.
    EXPECT_FALSE(boxes.find(At(4194304, 0, centred), box)) << "far from the room";
    EXPECT_FALSE(boxes.find(At(std::nanf(""), 0, centred), box));
    EXPECT_FALSE(boxes.find(At(0, 0, -1), box)) << "no sprite";
    CInstance* scaled = At(0, 0, centred);
    // Scale and rotation change the box's size, so the position alone no longer gives it.
    scaled->set_image_yscale(2);
    EXPECT_FALSE(boxes.find(scaled, box));
    CInstance* turned = At(0, 0, centred);
    turned->set_image_angle(45);
    EXPECT_FALSE(boxes.find(turned, box));
    // The spatial index learns every box as it is computed.
    SetModes(true, false);
    BoxFromPosition indexed;
    EXPECT_FALSE(indexed.find(At(0, 0, centred), box));
}

TEST_F(InstanceGeometryTest, PointTestTreatsRightAndBottomEdgesAsExclusive) {
    CInstance* i = At(100, 100, BoxSprite(16, 16, 8, 8));
    // The box is still due here, so the first collision_point call has to bring it up to date
    // itself.
    EXPECT_TRUE(i->bbox_dirty());
    EXPECT_TRUE(i->collision_point(92, 92, true));
    // The last pixel is 107 and covers everything up to 108, so 107.999 hits and 108 misses.
    EXPECT_TRUE(i->collision_point(107.999f, 100, true));
    EXPECT_FALSE(i->collision_point(108, 100, true));
    EXPECT_FALSE(i->collision_point(91.9f, 100, true));
    EXPECT_FALSE(i->collision_point(100, 108, true));
    // A marked instance is missed even at its centre, without the precise test.
    i->set_marked(true);
    EXPECT_FALSE(i->collision_point(100, 100, false));
    i->set_marked(false);
    CInstance* none = At(5, 5, -1);
    // An instance without a sprite is missed by a point at its very position, yet a rectangle
    // around that position finds it.
    EXPECT_FALSE(none->collision_point(5, 5, false));
    EXPECT_TRUE(none->collision_rectangle(0, 0, 10, 10, false));
    EXPECT_FALSE(none->collision_rectangle(0, 0, 10, 10, true) && none->precise);
}

TEST_F(InstanceGeometryTest, ShapeTestsAgainstTheBoxAndThePreciseMask) {
    // A ring: the centre pixel is transparent.
    const int32_t ring = Sprite_Append(SpriteOf({"###", "#.#", "###"}));
    // The ring covers pixels 10..12 both ways, with its hole at (11, 11).
    CInstance* i = At(10, 10, ring);
    EXPECT_TRUE(i->collision_point(11, 11, false));
    EXPECT_FALSE(i->collision_point(11, 11, true));
    EXPECT_TRUE(i->collision_point(10, 10, true));
    EXPECT_TRUE(i->collision_rectangle(11, 11, 11, 11, false));
    EXPECT_FALSE(i->collision_rectangle(11, 11, 11, 11, true));
    // One pixel more each way takes in (12, 11), (11, 12) and (12, 12), which are opaque.
    EXPECT_TRUE(i->collision_rectangle(11, 11, 12, 12, true));
    EXPECT_FALSE(i->collision_rectangle(13, 0, 20, 20, false));
    EXPECT_TRUE(i->collision_line(0, 10, 30, 10, true));
    // Runs right to left along the bottom row, so the order of the end points must not matter.
    EXPECT_TRUE(i->collision_line(30, 12, 0, 12, true));
    // Between x = 10 and 13 this line is only at y of about 2, well above the box.
    EXPECT_FALSE(i->collision_line(0, 0, 30, 5, false));
    EXPECT_TRUE(i->collision_ellipse(0, 0, 20, 20, false));
    EXPECT_FALSE(i->collision_ellipse(20, 20, 40, 40, false));
    // The ellipse's corner region misses the box though the rectangles overlap.
    CInstance* far = At(0, 0, BoxSprite(2, 2, 0, 0));
    EXPECT_TRUE(far->collision_rectangle(1, 1, 21, 21, false));
    // The ellipse has its centre at (11, 11) and a radius of 10, while even the box's outer corner
    // at (2, 2) is about 12.7 away.
    EXPECT_FALSE(far->collision_ellipse(1, 1, 21, 21, false));
}

TEST_F(InstanceGeometryTest, InstancesCollideByBoxesThenMasks) {
    const int32_t ring = Sprite_Append(SpriteOf({"###", "#.#", "###"}));
    const int32_t dot = Sprite_Append(SpriteOf({"#"}));
    CInstance* a = At(10, 10, ring);
    CInstance* b = At(11, 11, dot);
    EXPECT_TRUE(Collision_Instance(a, b, false));
    // The dot sits in the ring's hole: the boxes overlap but no opaque pixels meet.
    EXPECT_FALSE(Collision_Instance(a, b, true));
    // Moving b after its box was used shows that a new position makes the box due again; the dot
    // now lies on the ring's right side.
    b->set_position(12, 11);
    EXPECT_TRUE(Collision_Instance(a, b, true));
    EXPECT_TRUE(Collision_Instance(b, a, true));
    // An instance does not collide with itself, though its box plainly overlaps.
    EXPECT_FALSE(Collision_Instance(a, a, false));
    b->set_position(13, 11);
    EXPECT_FALSE(Collision_Instance(a, b, false));
    // Back to a place that collided before, so the mark alone accounts for the miss.
    b->set_position(12, 11);
    b->set_marked(true);
    EXPECT_FALSE(Collision_Instance(a, b, false));
    b->set_marked(false);
    CInstance* none = At(11, 11, -1);
    // The position lies inside the ring's box, but an instance without a sprite does not collide
    // with another instance.
    EXPECT_FALSE(Collision_Instance(a, none, false));
}

}  // namespace
