// The stage-2 enemies through the real game: the ground tanks' volleys by threat level and their
// budgets, the bikers' fans and their ways off, the small fighter's turn, flashes and parting shot,
// what each leaves when it dies, and the wrecks with their smoke, coins and blink.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/game_code/boss_fixture.h"

namespace {
namespace stage2_enemies_test {
using namespace game_test;

namespace {

class StageTwoEnemies : public BossTest {
protected:
    StageTwoEnemies() {
        parts_ = {"obj_en5_thr", "obj_groundcrater", "debris_obj", "fxtra_obj", "obj_medal", "obj_en_thr"};
    }
    void SetUp() override {
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        SetGlobal("countdown", 0);
        BossTest::SetUp();
    }

    // The steps (1-based) of a trace on which bullets appeared.
    static std::vector<int> FiringSteps(const std::vector<Volley>& trace) {
        std::vector<int> steps;
        for (size_t s = 0; s < trace.size(); ++s)
            if (!trace[s].empty()) steps.push_back(int(s) + 1);
        return steps;
    }
    // Runs steps until the instance is gone (at most `limit`); the steps run.
    static int RunWhileAlive(int id, int limit) {
        int steps = 0;
        while (Alive(id) && steps < limit) {
            RunFrames(1);
            ++steps;
        }
        return steps;
    }
};

const char *b1 = "obj_bullet1", *b2 = "obj_bullet2", *b4 = "obj_bullet4";

TEST_F(StageTwoEnemies, TheTanksFireTheirVolleysByThreatLevelWithinTheirBudgets) {
    struct Case {
        const char* tank;
        double threat;
        std::vector<int> steps;  // volley steps counted from the first step awake
        Volley first;            // aimed at 315 (the hitbox far down and to the right)
    };
    std::vector<int> every_fifty;  // the small tank's 20 and 45 of every cycle, without end
    for (int cycle = 0; cycle < 8; ++cycle)
        for (const int at : {20, 45}) every_fifty.push_back(50 * cycle + at);
    const std::vector<int> nine(every_fifty.begin(), every_fifty.begin() + 9);
    const std::vector<Case> cases = {
        // Three volleys in its life, 10 and 7 steps apart.
        {"obj_bigtank2",
         1,
         {15, 25, 32},
         {{b4, 3, 315}, {b4, 3, 313}, {b4, 3, 317}, {b2, 2, 285}, {b2, 2, 345}}},
        {"obj_bigtank2",
         2,
         {15, 25, 32},
         {{b4, 4, 315}, {b4, 4, 313}, {b4, 4, 317}, {b4, 4, 311}, {b4, 4, 319}, {b2, 3, 285}, {b2, 3, 345}}},
        {"obj_bigtank2",
         3,
         {15, 25, 32},
         {{b4, 5, 315}, {b4, 5, 313}, {b4, 5, 317}, {b4, 5, 311}, {b4, 5, 319}, {b2, 4, 285}, {b2, 4, 345}}},
        // Two parallel shots from the muzzles 3 pixels either side; nine volleys at the lowest level.
        {"obj_tank2", 1, nine, {{b2, 2, 315, 0, -3}, {b2, 2, 315, 0, 3}}},
        {"obj_tank2", 2, every_fifty, {{b2, 4, 315, 0, -3}, {b2, 4, 315, 0, 3}}},
        {"obj_tank2",
         3,
         every_fifty,
         {{b2, 5, 315, 0, -3},
          {b2, 5, 315, 0, 3},
          {b2, 5, 316, 0, -3},
          {b2, 5, 316, 0, 3},
          {b2, 5, 314, 0, -3},
          {b2, 5, 314, 0, 3}}},
        // Outside 1 to 3 nothing flies.
        {"obj_tank2", 0, {}, {}},
        {"obj_bigtank2", 0, {}, {}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.tank) + " at " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + 100);
        CreateAt("obj_hitbox", xv_ + 120 + 5000, yv_ + 100 + 5000);
        RunFrames(1);  // past its wake line: awake from the next step
        ASSERT_EQ(Real(tank, "mode"), 1) << label;
        const std::vector<Volley> trace = Trace(tank, 400);
        EXPECT_EQ(FiringSteps(trace), c.steps) << label;
        if (!c.steps.empty()) ExpectVolley(trace[size_t(c.steps[0]) - 1], c.first, label);
        EXPECT_EQ(Real(tank, "mode"), 1) << label;
        TearDown();
    }
}

TEST_F(StageTwoEnemies, ATankWakesOnItsLineAndHoldsItsFireWithoutATargetOrWithItTooClose) {
    struct Case {
        const char* tank;
        double below_top;  // where it stands, below the view's top edge
        bool awake;
    };
    // The big tank wakes 32 pixels into the view, the small one 24.
    for (const Case c : {Case{"obj_bigtank2", 31, false}, Case{"obj_bigtank2", 33, true},
                         Case{"obj_tank2", 23, false}, Case{"obj_tank2", 25, true}}) {
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + c.below_top);
        RunFrames(2);
        EXPECT_EQ(Real(tank, "mode"), c.awake ? 1 : 0) << c.tank << " at " << c.below_top;
        TearDown();
    }
    for (const char* object : {"obj_bigtank2", "obj_tank2"}) {
        const int tank = CreateAt(object, xv_ + 120, yv_ + 100);
        RunFrames(1);
        EXPECT_TRUE(FiringSteps(Trace(tank, 60)).empty()) << object << ": no hitbox";
        EXPECT_EQ(Real(tank, "aim"), 270) << object;
        CreateAt("obj_hitbox", xv_ + 120, yv_ + 100 + 12);  // within 13.2 pixels of its box
        EXPECT_TRUE(FiringSteps(Trace(tank, 60)).empty()) << object << ": hitbox too close";
        EXPECT_EQ(Real(tank, "num_of_shots"), std::string(object) == "obj_tank2" ? 9 : 3) << object;
        TearDown();
    }
}

TEST_F(StageTwoEnemies, AKilledTankScoresAndLeavesCoinsAndACrater) {
    struct Case {
        const char* tank;
        double points;
        std::vector<double> coin_drift;  // the bound of each coin's hspeed, in order
        double crater_scale, crater_drop;
    };
    for (const Case& c : {Case{"obj_bigtank2", 1000, {0, 0.5, 0.7, 1, 0.5, 0.7, 1}, 1.5, 1},
                          Case{"obj_tank2", 100, {0.1, 0.1}, 1, 0}}) {
        SetGlobal("chain", 1);
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + 100);
        NewInstances coins("obj_coin"), craters("obj_groundcrater");
        Set(tank, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(tank)) << c.tank;
        EXPECT_EQ(Global("myscore").real, 2 * c.points) << c.tank;  // the chain grew to 2
        const std::vector<int> fresh = coins.Take();
        ASSERT_EQ(fresh.size(), c.coin_drift.size()) << c.tank;
        // The big tank's first coin keeps its own motion, the others drift within their bounds.
        for (size_t k = std::string(c.tank) == "obj_bigtank2" ? 1 : 0; k < fresh.size(); ++k) {
            const double drift = Real(fresh[k], "hspeed");
            if (std::string(c.tank) == "obj_tank2")
                EXPECT_NEAR(drift, k == 0 ? 0.1 : -0.1, 1e-6);
            else
                EXPECT_LE(std::abs(drift), c.coin_drift[k] + 1e-6) << k;
        }
        const std::vector<int> crater = craters.Take();
        ASSERT_EQ(crater.size(), 1u) << c.tank;
        EXPECT_EQ(Real(crater[0], "image_xscale"), c.crater_scale) << c.tank;
        EXPECT_EQ(Real(crater[0], "drop"), c.crater_drop) << c.tank;
        SetGlobal("myscore", 0);
        TearDown();
    }
}

// The bikers ride down at 2 a step from 40 pixels above the view; their bullets leave from where
// they stood before the step's move.
Volley Moving(Volley volley) {
    for (Shot& shot : volley) shot.dy = -2;
    return volley;
}

TEST_F(StageTwoEnemies, TheBikersFireTheirFansOnceWellInsideTheView) {
    struct Case {
        const char* biker;
        double threat;
        std::vector<int> gaps;  // counted steps between passing yview + 42 and each volley
        Volley volley;          // the first, aimed at 315 for the second biker
    };
    const std::vector<Case> cases = {
        {"obj_bosozoku", 1, {5, 10}, {{b2, 3, 270}, {b1, 2, 250}, {b1, 2, 290}}},
        {"obj_bosozoku", 2, {5, 10}, {{b2, 4, 270}, {b1, 3, 245}, {b1, 3, 295}}},
        {"obj_bosozoku", 3, {5, 10}, {{b2, 4, 270}, {b1, 3, 240}, {b1, 3, 300}, {b1, 3, 210}, {b1, 3, 330}}},
        {"obj_bosozoku2", 1, {2}, {{b4, 3, 315}, {b4, 3, 275}, {b4, 3, 355}, {b2, 2, 300}, {b2, 2, 330}}},
        {"obj_bosozoku2", 2, {2}, {{b4, 4, 315}, {b4, 4, 275}, {b4, 4, 355}, {b2, 3, 300}, {b2, 3, 330}}},
        {"obj_bosozoku2",
         3,
         {2},
         {{b2, 4, 315}, {b2, 4, 265}, {b2, 4, 365}, {b4, 3, 300}, {b4, 3, 330}, {b4, 3, 280}, {b4, 3, 350}}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.biker) + " at " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        const int biker = CreateAt(c.biker, xv_ + 60, yv_ - 40);
        // A far hitbox down and to the right, as far from the biker as it moves.
        const int hitbox = CreateAt("obj_hitbox", xv_ + 60 + 5000, yv_ - 40 + 5000);
        std::vector<Volley> trace;
        int passed = 0;  // the step on which the biker is first counted
        for (int s = 1; s <= 60; ++s) {
            const double y = Real(biker, "y");
            if (passed == 0 && y > yv_ + 42) passed = s;
            Set(hitbox, "y", y + 5000);
            trace.push_back(Trace(biker, 1)[0]);
        }
        ASSERT_GT(passed, 0) << label;
        std::vector<int> gaps;
        for (const int step : FiringSteps(trace)) gaps.push_back(step - passed + 1);
        EXPECT_EQ(gaps, c.gaps) << label;
        if (!gaps.empty()) ExpectVolley(trace[size_t(passed + c.gaps[0] - 2)], Moving(c.volley), label);
        EXPECT_EQ(Real(biker, "mode"), 2) << label;
        TearDown();
    }
}

TEST_F(StageTwoEnemies, TheBikersRideOffAndOneTurningBackUpIsGoneOnceOutOfTheBand) {
    struct Case {
        const char* biker;
        double dx;               // from the view's left edge
        double heading;          // where it settles
        int turn_steps;          // steps from mode 2 to that heading
        double speed_after_ten;  // ten steps after (gaining from the step it reached its heading)
    };
    // Left of the centre down-right, right of it down-left, on it back up through straight left;
    // the second biker only speeds up straight down.
    for (const Case& c : {Case{"obj_bosozoku", 60, 315, 15, 3.1}, Case{"obj_bosozoku", 180, 225, 15, 3.1},
                          Case{"obj_bosozoku", 120, 90, 36, 3.1}, Case{"obj_bosozoku2", 120, 270, 0, 2.2}}) {
        const int biker = CreateAt(c.biker, xv_ + c.dx, yv_ - 40);
        int steps = 0;
        while (Real(biker, "mode") != 2 && steps < 200) {
            RunFrames(1);
            ++steps;
        }
        ASSERT_LT(steps, 200) << c.biker << " at " << c.dx;
        double leftmost = 270;
        for (int s = 0; s < c.turn_steps; ++s) {
            EXPECT_NE(Real(biker, "direction"), c.heading) << c.dx << " step " << s;
            RunFrames(1);
            leftmost = std::min(leftmost, std::abs(Real(biker, "direction") - 180));
        }
        EXPECT_NEAR(Real(biker, "direction"), c.heading, 1e-6) << c.dx;
        if (c.heading == 90) {
            EXPECT_LT(leftmost, 5) << "through straight left";
        }
        RunFrames(10);
        EXPECT_NEAR(Real(biker, "speed"), c.speed_after_ten, 1e-5) << c.dx;
        if (c.heading == 90) {
            // Up and away: gone once above the band, never left to live above the view.
            const int gone = RunWhileAlive(biker, 300);
            EXPECT_FALSE(Alive(biker));
            EXPECT_LT(gone, 300);
        }
        TearDown();
    }
}

TEST_F(StageTwoEnemies, AVolleyWithNoThreatLevelOrNoShipStillCounts) {
    // Threat level 0: no bullets, but both volleys are spent and the biker rides off.
    SetGlobal("threatlevel", 0);
    const int biker = CreateAt("obj_bosozoku", xv_ + 60, yv_ - 40);
    EXPECT_TRUE(FiringSteps(Trace(biker, 60)).empty());
    EXPECT_EQ(Real(biker, "num_of_shots"), 0);
    EXPECT_EQ(Real(biker, "mode"), 2);
    TearDown();
    // No ship: the second biker's fan points straight down, not at the room's corner.
    SetGlobal("threatlevel", 1);
    const int second = CreateAt("obj_bosozoku2", xv_ + 200, yv_ - 40);
    const std::vector<Volley> trace = Trace(second, 60);
    const std::vector<int> steps = FiringSteps(trace);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(trace[size_t(steps[0]) - 1][0].direction, 270, 1e-6);
    EXPECT_EQ(Real(second, "aim"), 270);
}

TEST_F(StageTwoEnemies, TheSmallFighterTurnsOnceAtTheShipSpeedsUpFlashesTwiceAndVeers) {
    CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
    // As the mid-boss summons it: inside the view, so it counts its flash steps at once.
    const int fighter = CreateAt("obj_en1c", xv_ + 120, yv_ + 60);
    RunFrames(1);
    EXPECT_EQ(Real(fighter, "direction"), 270);  // not yet on its first step
    EXPECT_EQ(Real(fighter, "speed"), 3);
    const double toward =
        Call("point_direction", {Real(fighter, "x"), Real(fighter, "y"), xv_ + 200, yv_ + 300}).real;
    RunFrames(1);
    const double locked = Real(fighter, "direction");
    EXPECT_NEAR(locked, toward, 1e-4);
    EXPECT_NEAR(Real(fighter, "speed"), 3.02, 1e-6);
    std::vector<int> flashes;  // the steps on which it shows the flash frame afresh
    for (int s = 3; s <= 12; ++s) {
        const double before = Real(fighter, "image_index");
        RunFrames(1);
        if (Real(fighter, "image_index") == 2 && before != 2) flashes.push_back(s);
    }
    EXPECT_EQ(flashes, (std::vector<int>{5, 10}));
    EXPECT_EQ(Real(fighter, "mode"), 2);
    EXPECT_EQ(Real(fighter, "direction"), locked);  // it turned only once
    EXPECT_NEAR(Real(fighter, "speed"), 3 + 11 * 0.02, 1e-6);
    // Below yview + 200 it veers to one side and speeds up further once on its heading.
    while (Alive(fighter) && Real(fighter, "y") <= yv_ + 200) RunFrames(1);
    ASSERT_TRUE(Alive(fighter));
    RunFrames(40);
    const double veer = Real(fighter, "a");
    EXPECT_TRUE(veer == 225 || veer == 315) << veer;
    EXPECT_NEAR(Real(fighter, "direction"), veer, 1e-6);
    TearDown();
    // With no ship it keeps its heading and speed.
    const int alone = CreateAt("obj_en1c", xv_ + 120, yv_ + 60);
    RunFrames(12);
    EXPECT_EQ(Real(alone, "direction"), 270);
    EXPECT_EQ(Real(alone, "speed"), 3);
    EXPECT_EQ(Real(alone, "mode"), 2);
}

TEST_F(StageTwoEnemies, AShotDownFighterOrBikerScoresAndLeavesPickupsAndItsWreck) {
    struct Case {
        const char* enemy;
        const char* wreck;
        bool ship;
        double parting_shot;  // the direction of the one bullet it throws (-1: none)
    };
    for (const Case& c :
         {Case{"obj_en1c", "obj_en1fried", true, 315}, Case{"obj_en1c", "obj_en1fried", false, 270},
          Case{"obj_bosozoku", "obj_bosozokufried", true, -1},
          Case{"obj_bosozoku2", "obj_bosozokufried", true, -1}}) {
        const std::string label = std::string(c.enemy) + (c.ship ? "" : " with no ship");
        // Down and to the right of where it dies, after the step's move of 3 (the bikers' 2).
        const double moved = std::string(c.enemy) == "obj_en1c" ? 3 : 2;
        if (c.ship) CreateAt("obj_hitbox", xv_ + 120 + 100, yv_ + 100 + moved + 100);
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + 100);
        NewInstances bullets("obj_bullettarget"), wrecks(c.wreck), explosions("obj_explosion");
        Set(enemy, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(enemy)) << label;
        EXPECT_EQ(Global("myscore").real, 100) << label;
        EXPECT_EQ(Count("obj_coin"), 2) << label;
        EXPECT_EQ(explosions.Take().size(), 1u) << label;
        const std::vector<int> thrown = bullets.Take();
        if (c.parting_shot < 0) {
            EXPECT_TRUE(thrown.empty()) << label;
        } else {
            ASSERT_EQ(thrown.size(), 1u) << label;
            EXPECT_NEAR(Real(thrown[0], "direction"), c.parting_shot, 1e-3) << label;
            EXPECT_NEAR(Real(thrown[0], "speed"), 3, 1e-6) << label;
        }
        const std::vector<int> wreck = wrecks.Take();
        ASSERT_EQ(wreck.size(), 1u) << label;
        EXPECT_GE(Real(wreck[0], "speed"), 0.1) << label;
        EXPECT_LE(Real(wreck[0], "speed"), 0.5) << label;
        EXPECT_NEAR(Real(wreck[0], "direction"), 270, 5) << label;
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        TearDown();
    }
}

TEST_F(StageTwoEnemies, TheWrecksSmokeShrinkAndBlinkOutPayingCoinsAfterAKill) {
    struct Case {
        const char* wreck;
        double drop;  // as its boss's death sets it (0: as made)
        int blink_step, puffs, coins;
        double first_puff_scale;
    };
    // Each made well above the view's bottom so that it shrinks away before it could leave.
    for (const Case c :
         {Case{"obj_bosozokufried", 0, 150, 15, 0, 0.955}, Case{"obj_st2midbossded", 1, 75, 7, 75, 0.91},
          Case{"obj_st2midbossded", 0, 75, 7, 0, 0.91}, Case{"obj_friedbike", 1, 150, 15, 150, 0.955},
          Case{"obj_friedbike", 0, 150, 15, 0, 0.955}, Case{"obj_genbufried", 1, 150, 15, 0, 0.955}}) {
        const std::string label = std::string(c.wreck) + " drop " + std::to_string(int(c.drop));
        const int wreck = CreateAt(c.wreck, xv_ + 120, yv_ - 300);
        if (c.drop != 0) Set(wreck, "drop", c.drop);
        NewInstances puffs("obj_emitsmokesmall"), blinks("obj_medalgenblink"), coins("obj_coin");
        std::vector<double> puff_scales;
        int coin_count = 0, step = 0;
        double last_coin_scale = 0;
        while (Alive(wreck) && step < 400) {
            RunFrames(1);
            ++step;
            for (const int puff : puffs.Take()) puff_scales.push_back(Real(puff, "image_alpha"));
            for (const int coin : coins.Take()) {
                ++coin_count;
                last_coin_scale = Real(coin, "image_xscale");
            }
        }
        EXPECT_EQ(step, c.blink_step) << label;
        EXPECT_EQ(blinks.Take().size(), 1u) << label;
        EXPECT_EQ(coin_count, c.coins) << label;
        if (c.coins > 0) {
            EXPECT_NEAR(last_coin_scale, 0.25, 1e-6) << label;
        }
        ASSERT_EQ(int(puff_scales.size()), c.puffs) << label;
        EXPECT_NEAR(puff_scales[0], c.first_puff_scale, 1e-6) << label;
        TearDown();
    }
}

}  // namespace

}  // namespace stage2_enemies_test
}  // namespace
