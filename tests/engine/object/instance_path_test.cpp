/*
 * Puts instances on straight open paths and steps them by hand, checking position, speed, start
 * point and end action after each path_step. A case builds its path in the path table, starts an
 * instance on it with path_start, then calls path_step, which answers whether the end of the path
 * was raised. Position runs from 0 at the first point to 1 at the last. The table is reached
 * through free functions, so the fixture resets it before and after each case.
 */
#include <gtest/gtest.h>

#include "engine/object/instance.h"
#include "engine/path/path_table.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

class InstancePathTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Path_Reset();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, while the base fixture still stands.
        Path_Reset();
        ExecTest::TearDown();
    }

    // A straight open path through the points, all at speed 100.
    int32_t Straight(std::initializer_list<std::pair<float, float>> points) {
        const int32_t index = path_add_direct();
        CPath* path = Path_Get(index);
        // Open, so position 1 is the last point. A closed path would run back to the first, and
        // the lengths the cases count with would not hold.
        path->set_closed(false);
        for (const auto& [x, y] : points) path->add_point(x, y, 100);
        return index;
    }
};

TEST_F(InstancePathTest, StartRelativeKeepsThePositionAndAbsoluteMovesToThePath) {
    const int32_t path = Straight({{10, 20}, {110, 20}});
    CInstance* i = make(-1);
    i->set_position(300, 400);
    // The arguments are path, speed, scale, orientation, relative and end action.
    i->path_start(path, 4, 1, 0, true, 0);
    EXPECT_EQ(i->path_index(), path);
    EXPECT_EQ(i->path_position(), 0);
    EXPECT_EQ(i->path_speed(), 4);
    EXPECT_EQ(i->path_xstart(), 300);
    EXPECT_EQ(i->path_ystart(), 400);
    EXPECT_EQ(i->x(), 300);

    // A negative speed starts from the far end, position 1 at (110, 20), yet the path's start is
    // still its first point, (10, 20).
    i->path_start(path, -4, 1, 0, false, 2);
    EXPECT_EQ(i->path_position(), 1);
    EXPECT_EQ(i->path_positionprevious(), 1);
    EXPECT_EQ(i->path_endaction(), 2);
    EXPECT_EQ(i->x(), 110);
    EXPECT_EQ(i->y(), 20);
    EXPECT_EQ(i->path_xstart(), 10);
    EXPECT_EQ(i->path_ystart(), 20);
}

TEST_F(InstancePathTest, StartRefusesMissingEmptyPathsAndNegativeScales) {
    const int32_t empty = path_add_direct();
    const int32_t path = Straight({{0, 0}, {50, 0}});
    CInstance* i = make(-1);
    i->path_start(empty, 2, 1, 0, true, 0);
    EXPECT_EQ(i->path_index(), -1);
    i->path_start(path + 5, 2, 1, 0, false, 0);
    EXPECT_EQ(i->path_index(), -1);
    i->path_start(path, 2, -1, 0, true, 0);
    EXPECT_EQ(i->path_index(), -1);
    i->path_start(-1, 7, 1, 0, true, 0);
    EXPECT_EQ(i->path_index(), -1);
    // The 2 was left by a refused start: the call with -1 ends the path without taking over its
    // own 7.
    EXPECT_EQ(i->path_speed(), 2);  // path_end leaves the rest alone
    EXPECT_FALSE(i->path_step());
}

TEST_F(InstancePathTest, StepMovesAlongThePathAndLeavesTheSpeedsAtZero) {
    const int32_t path = Straight({{0, 0}, {100, 0}, {100, 100}});
    CInstance* i = make(-1);
    i->set_position(50, 50);
    i->path_start(path, 50, 1, 0, true, 0);
    EXPECT_FALSE(i->path_step());
    // 50 pixels of 200 at speed value 100: a quarter.
    EXPECT_FLOAT_EQ(i->path_position(), 0.25f);
    // Relative to (50, 50), a quarter of the path is (50, 0) on it and (100, 50) in the room. The
    // next steps reach (100, 0) and (100, 50) on it.
    EXPECT_FLOAT_EQ(i->x(), 100);
    EXPECT_FLOAT_EQ(i->y(), 50);
    EXPECT_FALSE(i->path_step());
    EXPECT_FLOAT_EQ(i->x(), 150);
    EXPECT_FLOAT_EQ(i->y(), 50);
    EXPECT_FLOAT_EQ(i->direction(), 0);
    EXPECT_FALSE(i->path_step());
    EXPECT_FLOAT_EQ(i->x(), 150);
    EXPECT_FLOAT_EQ(i->y(), 100);
    EXPECT_EQ(i->speed(), 0);
    EXPECT_EQ(i->hspeed(), 0);
    EXPECT_EQ(i->vspeed(), 0);
    EXPECT_FLOAT_EQ(i->direction(), 270);  // the last move went down
}

TEST_F(InstancePathTest, ScaleOrientationAndPathSpeedShapeTheStep) {
    const int32_t path = Straight({{0, 0}, {100, 0}});
    CPath* p = Path_Get(path);
    p->change_point(1, 100, 0, 50);  // speed value falls to 50 at the end
    CInstance* i = make(-1);
    i->path_start(path, 10, 2, 90, true, 0);
    i->path_step();
    // 10 × (100 / (2 × 100)) / 100.
    EXPECT_FLOAT_EQ(i->path_position(), 0.05f);
    // Orientation 90: (rx, 0) turns to (0, -rx); scale 2.
    EXPECT_NEAR(i->x(), 0, 1e-4);
    // 0.05 of 100 pixels is 5, doubled by the scale to 10.
    EXPECT_FLOAT_EQ(i->y(), -10);
    // The speed value at 0.05 is 97.5.
    i->path_step();
    // The step divides by the speed value where it begins: 100 - 50 × 0.05 = 97.5, which adds
    // 0.04875.
    EXPECT_FLOAT_EQ(i->path_position(), 0.05f + 10 * (97.5f / 200) / 100);
}

struct EndCase {
    int32_t action;
    float speed;
    float start;  // position before the step
    bool raised;
    int32_t index_after;  // 0: still on the path
    float position_after;
    float speed_after;
};

TEST_F(InstancePathTest, EndActions) {
    // A speed of 60 covers 0.6 of this path, so 0.5 overshoots to 1.1, or to -0.1 going back.
    // Stopping cuts that to 1 or 0, restart and continue wrap it to 0.1 or 0.9, and reverse
    // mirrors it to 0.9 or 0.1 and flips the speed.
    const EndCase cases[] = {
        {0, 60, 0.5f, true, -1, 1, 60},      // stop at the end
        {0, -60, 0.5f, true, -1, 0, -60},    // stop at the start going back
        {1, 60, 0.5f, true, 0, 0.1f, 60},    // restart
        {1, -60, 0.5f, true, 0, 0.9f, -60},  // restart going back
        {2, 60, 0.5f, true, 0, 0.1f, 60},    // continue from the end
        {3, 60, 0.5f, true, 0, 0.9f, -60},   // reverse at the end
        {3, -60, 0.5f, true, 0, 0.1f, 60},   // reverse at the start
        {7, 60, 0.5f, true, -1, 1, 60},      // unknown: stop at the end
        {0, 60, 0.2f, false, 0, 0.8f, 60},   // not yet at the end
    };
    for (const EndCase& c : cases) {
        const int32_t path = Straight({{0, 0}, {100, 0}});
        CInstance* i = make(-1);
        i->path_start(path, c.speed, 1, 0, true, c.action);
        // Set after path_start, which puts the position at an end of the path itself.
        i->path_place_to_change().position = c.start;
        EXPECT_EQ(i->path_step(), c.raised) << c.action << " " << c.speed;
        EXPECT_EQ(i->path_index(), c.index_after == 0 ? path : -1) << c.action << " " << c.speed;
        EXPECT_NEAR(i->path_position(), c.position_after, 1e-5) << c.action << " " << c.speed;
        EXPECT_EQ(i->path_speed(), c.speed_after) << c.action << " " << c.speed;
    }
}

TEST_F(InstancePathTest, ContinueShiftsTheStartByTheWholePath) {
    const int32_t path = Straight({{0, 0}, {100, 30}});
    CInstance* i = make(-1);
    i->set_position(10, 10);
    // Three tenths of the path per step: the fourth step passes the end.
    i->path_start(path, Path_Get(path)->get_length() * 0.3f, 1, 0, true, 2);
    for (int step = 0; step < 3; ++step) EXPECT_FALSE(i->path_step());
    EXPECT_TRUE(i->path_step());
    EXPECT_FALSE(i->path_step());
    // The positions run 0.3, 0.6, 0.9, then 1.2 wraps to 0.2 and the start moves by (100, 30) to
    // (110, 40). The fifth step adds half the path, (50, 15), to that.
    EXPECT_NEAR(i->path_position(), 0.5f, 1e-5);
    EXPECT_NEAR(i->path_xstart(), 110, 1e-3);
    EXPECT_NEAR(i->path_ystart(), 40, 1e-3);
    EXPECT_NEAR(i->x(), 160, 1e-3);
    EXPECT_NEAR(i->y(), 55, 1e-3);
}

TEST_F(InstancePathTest, RestartWithNoPathSpeedRaisesNothingAndStaysOnTheFirstPoint) {
    const int32_t path = Straight({{5, 6}, {100, 6}});
    CInstance* i = make(-1);
    i->path_start(path, 0, 1, 0, false, 1);
    EXPECT_EQ(i->x(), 5);
    for (int step = 0; step < 4; ++step) {
        EXPECT_FALSE(i->path_step());
        // The position swings between -1 on even steps and 0 on odd ones. Below 0 the instance is
        // still placed on the first point, so x and y hold.
        EXPECT_EQ(i->path_position(), step % 2 == 0 ? -1.0f : 0.0f);
        EXPECT_EQ(i->x(), 5);
        EXPECT_EQ(i->y(), 6);
        EXPECT_EQ(i->path_index(), path);
    }
}

TEST_F(InstancePathTest, StopWithNoPathSpeedStaysOnThePathSilently) {
    const int32_t path = Straight({{0, 0}, {100, 0}});
    CInstance* i = make(-1);
    i->path_start(path, 0, 1, 0, true, 0);
    // Position 0 without speed does not count as reaching an end, or action 0 would take the
    // instance off the path.
    EXPECT_FALSE(i->path_step());
    EXPECT_EQ(i->path_index(), path);
    EXPECT_EQ(i->path_position(), 0);
}

}  // namespace
