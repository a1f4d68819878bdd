// The stage-1 enemies through the real game: their volleys by threat level and their timing, the
// ground tanks' crosses, the building, what each leaves when it dies, and the falling wrecks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/boss_fixture.h"
#include "tests/game_code/field_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace {
namespace stage1_enemies_test {
using namespace game_test;

namespace {

class StageOneEnemies : public FieldTest {
protected:
    StageOneEnemies() {
        parts_ = {"obj_medal", "obj_en5_thr", "obj_groundcrater", "debris_obj", "fxtra_obj"};
    }
    void SetUp() override {
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        SetGlobal("countdown", 0);
        FieldTest::SetUp();
    }
    struct Bullet {
        std::string object;
        double speed, direction;
    };
    // Steps at which bullets appeared (1-based), with the bullets of each as they were launched.
    std::vector<std::pair<int, std::vector<Bullet>>> Volleys(int steps) {
        NewInstances bullets("obj_bullettarget");
        std::vector<std::pair<int, std::vector<Bullet>>> volleys;
        for (int s = 1; s <= steps; ++s) {
            RunFrames(1);
            std::vector<Bullet> fresh;
            for (const int id : bullets.Take())
                fresh.push_back({Text(Call("object_get_name", {Real(id, "object_index")})), Real(id, "speed"),
                                 Real(id, "direction")});
            if (!fresh.empty()) volleys.push_back({s, fresh});
        }
        return volleys;
    }

    double xv_ = 0, yv_ = 0;
};

TEST_F(StageOneEnemies, TheWrecksBlinkOutAtAQuarterOfTheirSizeTrailingSmoke) {
    struct Case {
        const char* wreck;
        const char* smoke;
        int blink_step, puffs;
        double first_puff_scale;
    };
    for (const Case c : {Case{"obj_en1fried", "obj_emitsmokesmall", 75, 7, 0.91},
                         Case{"obj_dragonfried", "obj_emitsmoke", 75, 7, 0.91},
                         Case{"obj_otakufried", "obj_emitsmokesmall", 150, 15, 0.955},
                         Case{"obj_shigerufried", "obj_emitsmokesmall", 150, 15, 0.955}}) {
        const int wreck = CreateAt(c.wreck, xv_ + 120, yv_ + 60);
        Set(wreck, "speed", 0.3);
        Set(wreck, "direction", 90);  // up and out of the top: never removed before its blink
        NewInstances puffs(c.smoke), blinks("obj_medalgenblink");
        std::vector<double> puff_scales;  // as each puff is first seen
        int step = 0;
        while (Alive(wreck) && step < 400) {
            RunFrames(1);
            ++step;
            for (const int puff : puffs.Take()) puff_scales.push_back(Real(puff, "image_xscale"));
        }
        EXPECT_EQ(step, c.blink_step) << c.wreck;
        EXPECT_EQ(blinks.Take().size(), 1u) << c.wreck;
        ASSERT_EQ(int(puff_scales.size()), c.puffs) << c.wreck;
        EXPECT_NEAR(puff_scales[0], c.first_puff_scale, 1e-6) << c.wreck;
        TearDown();
    }
}

TEST_F(StageOneEnemies, TheSmallFighterFiresTwoVolleysByThreatLevelThenBanks) {
    struct Case {
        double threat;
        size_t bullets;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{3, 5}, Case{0, 0}}) {
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
        const int fighter = CreateAt("obj_en1", xv_ + 120, yv_ + 30);  // counted from its first step
        const auto volleys = Volleys(10);
        if (c.bullets == 0) {
            EXPECT_TRUE(volleys.empty());
        } else {
            ASSERT_EQ(volleys.size(), 2u) << c.threat;
            EXPECT_EQ(volleys[0].first, 5);
            EXPECT_EQ(volleys[1].first, 10);
            for (int v = 0; v < 2; ++v) {
                ASSERT_EQ(volleys[size_t(v)].second.size(), c.bullets) << c.threat;
                for (const Bullet& bullet : volleys[size_t(v)].second)
                    EXPECT_NEAR(bullet.speed, v == 0 ? 4 : 3, 1e-6);
            }
            const Bullet& centre = volleys[1].second[0];
            EXPECT_EQ(centre.object, "obj_bullet2");
            // Straight down below the top level, at the hitbox at the top level.
            EXPECT_NEAR(centre.direction, c.threat == 3 ? Real(fighter, "aim") : 270, 1e-3) << c.threat;
        }
        EXPECT_EQ(Real(fighter, "mode"), 2) << c.threat;  // the volleys are counted even without bullets
        TearDown();
    }
}

TEST_F(StageOneEnemies, ADivingFighterThatClimbsOutOfTheViewIsGoneButOneArrivingFromAboveStays) {
    // Climbing from inside the view: gone once wholly above it.
    const int climber = CreateAt("obj_en1b", xv_ + 120, yv_ + 60);
    Set(climber, "direction", 90);
    // Arriving from above as the schedules place it, heading down.
    const int arriving = CreateAt("obj_en1b", xv_ + 60, yv_ - 40);
    int steps = 0;
    while (Alive(climber) && steps < 120) {
        RunFrames(1);
        ++steps;
        if (Alive(climber)) {
            EXPECT_GE(Real(climber, "y"), yv_ - 48 - 3) << steps;
        }
    }
    EXPECT_FALSE(Alive(climber));
    EXPECT_GT(steps, 30);
    ASSERT_TRUE(Alive(arriving));
    EXPECT_GT(Real(arriving, "y"), yv_);
}

TEST_F(StageOneEnemies, AShotDownFighterLeavesPickupsAndItsWreck) {
    struct Case {
        const char* enemy;
        const char* pickup;
        int pickups;
        const char* wreck;
    };
    for (const Case c :
         {Case{"obj_en1", "obj_coin", 2, "obj_en1fried"}, Case{"obj_en1b", "obj_coin", 2, "obj_en1fried"},
          Case{"obj_en1noshot", "obj_medal", 2, nullptr}, Case{"obj_otaku", "obj_coin", 2, "obj_otakufried"},
          Case{"obj_dragon", "obj_coin", 4, "obj_dragonfried"}}) {
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + 100);
        Set(enemy, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(enemy)) << c.enemy;
        EXPECT_EQ(Count(c.pickup), c.pickups) << c.enemy;
        EXPECT_EQ(Count("obj_en_dead"), c.wreck != nullptr ? 1 : 0) << c.enemy;
        if (c.wreck != nullptr) {
            EXPECT_EQ(Count(c.wreck), 1) << c.enemy;
        }
        EXPECT_EQ(Global("myscore").real, 100) << c.enemy;
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        TearDown();
    }
}

TEST_F(StageOneEnemies, TheOtakuAndTheDragonFireTheirVolleysWithTheirSpeedsAndHeadingsByThreatLevel) {
    struct Case {
        const char* enemy;
        double threat;
        std::vector<size_t> sizes;  // bullets per volley, in order
        Shape shape = {};           // their speeds and headings
    };
    for (const Case& c : {// Aimed straight down at the target: one shot, then fans of 44 and 50 degrees.
                          Case{"obj_otaku", 1, {1, 1}, {{4}, 270, 0, 0, 270}},
                          Case{"obj_otaku", 3, {5, 5}, {{4}, 270, -25, 25, 270}},
                          Case{"obj_otaku", 2, {3, 3}, {{4}, 270, -22, 22, 270}},
                          // Six aimed volleys (at 3, turned from the first shot's side); the radial burst at
                          // 5 joins the fourth (at levels 1 and 2).
                          Case{"obj_dragon", 1, {1, 1, 1, 4, 1, 1}, {{3, 5}, 270, 0, 0, 270}},
                          Case{"obj_dragon", 2, {3, 3, 3, 9, 3, 3}, {{3, 5}, 265, 0, 10, 265}},
                          Case{"obj_dragon", 3, {5, 5, 5, 5, 5, 5}, {{3}, 262, 0, 16, 262}}}) {
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 120, yv_ + 300);
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + 50);
        const auto volleys = Volleys(60);
        std::vector<size_t> sizes;
        for (const auto& volley : volleys) sizes.push_back(volley.second.size());
        EXPECT_EQ(sizes, c.sizes) << c.enemy << " " << c.threat;
        Launches launches;
        for (const auto& volley : volleys) {
            launches.emplace_back();
            for (const Bullet& b : volley.second) launches.back().emplace_back(b.speed, b.direction);
        }
        ExpectShape(launches, c.shape, std::string(c.enemy) + " " + std::to_string(c.threat));
        EXPECT_EQ(Real(enemy, "mode"), 2) << c.enemy;
        TearDown();
    }
}

TEST_F(StageOneEnemies, TheTanksFireTurningCrossesOnTheirTimerValues) {
    struct Case {
        const char* tank;
        double threat;
        std::vector<int> steps;  // volley steps counted from the first step in mode 1
        double turn, speed;
    };
    for (const Case& c : {Case{"obj_tank", 1, {25, 50, 75, 100}, 22, 3},
                          Case{"obj_tank", 2, {20, 40, 60, 80, 100, 120}, 18, 3},
                          // Eight volleys and no more.
                          Case{"obj_tank", 3, {15, 30, 45, 60, 75, 90, 105, 120}, 18, 4},
                          Case{"obj_bigtank", 1, {10, 20, 35, 55, 71, 81, 96, 116}, 11, 3},
                          Case{"obj_bigtank", 3, {8, 16, 24, 32, 40, 48, 69, 77}, 11, 4}}) {
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + 100);
        RunFrames(1);  // waiting: it is past yview + 32, so firing starts next step
        ASSERT_EQ(Real(tank, "mode"), 1);
        const auto volleys = Volleys(120);
        std::vector<int> steps;
        for (const auto& volley : volleys) steps.push_back(volley.first);
        EXPECT_EQ(steps, c.steps) << c.tank << " " << c.threat;
        ASSERT_GE(volleys.size(), 2u);
        // Two crosses of four: the upper turns one way, the lower the other.
        const std::vector<Bullet>& second = volleys[1].second;
        ASSERT_EQ(second.size(), 8u);
        const double expected[8] = {270 + c.turn, 180 + c.turn, 90 + c.turn, c.turn,
                                    270 - c.turn, 180 - c.turn, 90 - c.turn, 360 - c.turn};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(second[size_t(k)].object, "obj_bullet2");
            EXPECT_NEAR(second[size_t(k)].direction, expected[k], 1e-3) << c.tank << " #" << k;
            EXPECT_NEAR(second[size_t(k)].speed, c.speed, 1e-6);
        }
        EXPECT_LE(volleys.size(), 8u);
        TearDown();
    }
}

TEST_F(StageOneEnemies, ASmallTankWhoseThreatLevelDropsMidCycleKeepsFiring) {
    SetGlobal("threatlevel", 2);
    CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
    const int tank = CreateAt("obj_tank", xv_ + 120, yv_ + 100);
    RunFrames(1);
    Set(tank, "timer", 54);  // past the level-1 cycle's last value
    SetGlobal("threatlevel", 1);
    RunFrames(1);
    EXPECT_EQ(Real(tank, "timer"), 0);
    const auto volleys = Volleys(25);
    ASSERT_EQ(volleys.size(), 1u);
    EXPECT_EQ(volleys[0].first, 25);
}

TEST_F(StageOneEnemies, ATankWithoutATargetOrTooCloseToItLetsItsVolleyPass) {
    const int tank = CreateAt("obj_tank", xv_ + 120, yv_ + 100);
    RunFrames(1);
    EXPECT_TRUE(Volleys(30).empty());  // no hitbox
    CreateAt("obj_hitbox", xv_ + 120, yv_ + 100);
    EXPECT_TRUE(Volleys(30).empty());  // on top of it
    EXPECT_EQ(Real(tank, "num_of_shots"), 8);
}

TEST_F(StageOneEnemies, TheBuildingDropsACoinPerHitSpellAndFallsToTheBoss) {
    const int building = CreateAt("obj_building", xv_ + 124, yv_ + 100);
    NewInstances coins("obj_coin");
    RunScriptAs(building, pvl_Script_enhit_scr, {13});
    EXPECT_LT(Real(building, "enemyHP"), 9999);
    RunFrames(1);
    std::vector<int> fresh = coins.Take();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NEAR(Real(fresh[0], "y"), yv_, 3);  // at the view's top edge
    EXPECT_EQ(Real(building, "enemyHP"), 9999);
    // Hits within the next 8 steps drop nothing more until the cool-down has run.
    for (int s = 0; s < 7; ++s) {
        RunScriptAs(building, pvl_Script_enhit_scr, {13});
        RunFrames(1);
        EXPECT_TRUE(coins.Take().empty()) << s;
    }
    RunFrames(1);
    EXPECT_EQ(coins.Take().size(), 1u);
    // A boss running into it crushes it: score, seven coins, fourteen explosions.
    NewInstances explosions("obj_explosion");
    SetGlobal("threatlevel", 1);
    CreateAt("obj_tankboss", xv_ + 124, yv_ + 100);
    RunFrames(1);
    EXPECT_FALSE(Alive(building));
    EXPECT_EQ(coins.Take().size(), 7u);
    EXPECT_EQ(explosions.Take().size(), 14u);
    EXPECT_EQ(Global("myscore").real, 1000);
}

}  // namespace

}  // namespace stage1_enemies_test
}  // namespace
