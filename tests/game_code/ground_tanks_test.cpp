// The ground tanks of stages 2, 3 and 5 through the real game: their aimed volleys by threat level
// on their clocks, their budgets, and what each leaves when it dies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_code/field_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace {

using namespace game_test;

// Puts one tank at a time on the field, runs the game frame by frame and compares what appears
// with a table row. The first test notes each step on which new bullets appear; the second sets
// enemyHP to 0 and looks at what is left after one frame. Both call TearDown at the end of a pass,
// since the next row's counts hold only on a field without the last tank's bullets, coins and
// crater.
class GroundTanks : public FieldTest {
protected:
    GroundTanks() { parts_ = {"obj_groundcrater"}; }
    void SetUp() override {
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        SetGlobal("countdown", 0);
        FieldTest::SetUp();
    }
};

TEST_F(GroundTanks, TheyFireAimedVolleysOnTheirClocksWithinTheirBudgets) {
    struct Case {
        const char* tank;
        double threat;
        std::vector<int> steps;  // volley steps, counted from the step after waking
        size_t bullets;
        double speed;  // of the first bullet
    };
    for (const Case& c :
         {Case{"obj_bigtank2", 1, {15, 25, 32}, 5, 3}, Case{"obj_bigtank2", 3, {15, 25, 32}, 7, 5},
          // Nine pairs at level 1; above it the volleys do not run out.
          Case{"obj_tank2", 1, {20, 45, 70, 95, 120, 145, 170, 195, 220}, 2, 2},
          Case{"obj_tank2", 3, {20, 45, 70, 95, 120, 145, 170, 195, 220, 245, 270}, 6, 5}}) {
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 200, yv_ + 190);
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + 100);
        // This frame wakes the tank, so step 1 below is the second frame of its life.
        RunFrames(1);
        ASSERT_EQ(Real(tank, "mode"), 1) << c.tank;
        NewInstances bullets("obj_bullettarget");
        std::vector<int> steps;
        // 280 steps are enough to tell a spent budget from an open one: at 25 steps apart,
        // obj_tank2's tenth volley falls on step 245, which is absent at level 1 and present at
        // level 3.
        for (int s = 1; s <= 280; ++s) {
            RunFrames(1);
            // Take sorts by id, so fresh[0] is the oldest bullet of the volley.
            const std::vector<int> fresh = bullets.Take();
            if (fresh.empty()) continue;
            steps.push_back(s);
            ASSERT_EQ(fresh.size(), c.bullets) << c.tank << " step " << s;
            EXPECT_NEAR(Real(fresh[0], "speed"), c.speed, 1e-6) << c.tank;
            EXPECT_NEAR(Real(fresh[0], "direction"), Real(tank, "aim"), 1e-3) << c.tank;
        }
        EXPECT_EQ(steps, c.steps) << c.tank << " " << c.threat;
        TearDown();
    }
}

TEST_F(GroundTanks, ShotDownTheyScoreAndLeaveCoinsAndACrater) {
    struct Case {
        const char* tank;
        int coins;
        double score, crater_scale, drop;
    };
    for (const Case c : {Case{"obj_bigtank2", 7, 1000, 1.5, 1}, Case{"obj_tank2", 2, 100, 1, 0}}) {
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + 100);
        Set(tank, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(tank)) << c.tank;
        EXPECT_EQ(Count("obj_coin"), c.coins) << c.tank;
        ASSERT_EQ(Count("obj_groundcrater"), 1) << c.tank;
        const int crater = int(FirstInstance(ObjectIndex("obj_groundcrater")));
        EXPECT_EQ(Real(crater, "image_xscale"), c.crater_scale) << c.tank;
        EXPECT_EQ(Real(crater, "drop"), c.drop) << c.tank;
        EXPECT_EQ(Global("myscore").real, c.score) << c.tank;
        // The score is compared as a total: without this reset the second tank's 100 would read at
        // least 1100.
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        TearDown();
    }
}

}  // namespace
