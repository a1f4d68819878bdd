// The stage-3 enemies through the real game: the volleys of the hover tank, the flying tank and its
// turret, the ground turret and the sailor by threat level and on their counted steps, the shot
// sounds that go on without bullets, what each leaves when it dies (with the order of its random
// draws), and the sinking wrecks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sound/audio_main.h"
#include "generated/game_variables.h"
#include "tests/game_code/field_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace {
namespace stage3_enemies_test {
using namespace game_test;

namespace {

struct Bullet {
    std::string object;
    double speed, direction, x, y;
};
struct Volley {
    int step;
    std::vector<Bullet> bullets;
    bool shot_sound;  // the enemy shot sound was started in that step
};

double Wrapped(double degrees) {
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

class StageThreeEnemies : public FieldTest {
protected:
    StageThreeEnemies() {
        parts_ = {"obj_en5_thr", "obj_groundcrater", "obj_hoverturret",
                  "boom_obj",    "debris_obj",       "fxtra_obj"};
    }
    void SetUp() override {
        for (const char* name : {"chain", "myscore", "countdown"}) SetGlobal(name, 0);
        FieldTest::SetUp();
    }

    // Runs steps; the steps (1-based) in which bullets or sounds appeared, with the bullets as they
    // were launched and whether the enemy shot sound started.
    std::vector<Volley> Steps(int steps) {
        NewInstances bullets("obj_bullettarget");
        std::vector<Volley> out;
        for (int s = 1; s <= steps; ++s) {
            const uint32_t voices = Audio_State().next_voice_id;
            RunFrames(1);
            Volley v{s, {}, false};
            for (const int id : bullets.Take()) {
                const double speed = Real(id, "speed"), direction = Real(id, "direction");
                const double rad = direction * M_PI / 180;
                v.bullets.push_back({Text(Call("object_get_name", {Real(id, "object_index")})), speed,
                                     direction, Real(id, "x") - speed * std::cos(rad),
                                     Real(id, "y") + speed * std::sin(rad)});
            }
            if (Audio_State().next_voice_id != voices)
                v.shot_sound = Truth(Call("audio_is_playing", {double(res::snd_en_shot1)}));
            if (!v.bullets.empty() || v.shot_sound) out.push_back(v);
        }
        return out;
    }

    static std::vector<int> StepsOf(const std::vector<Volley>& volleys) {
        std::vector<int> steps;
        for (const Volley& v : volleys) steps.push_back(v.step);
        return steps;
    }

    static void ExpectBullet(const Bullet& got, const char* object, double speed, double direction,
                             const std::string& label) {
        EXPECT_EQ(got.object, object) << label;
        EXPECT_NEAR(got.speed, speed, 1e-6) << label;
        EXPECT_NEAR(Wrapped(got.direction - direction + 180), 180, 1e-3) << label;
    }
};

TEST_F(StageThreeEnemies, AHoverTankFiresFourDoubleRingsAtItsTargetOnCountedStepsFiveTenTwentyAndFiftyFive) {
    struct Case {
        double threat;
        double outer, inner;  // ring speeds; 0: no bullets
    };
    for (const Case c : {Case{1, 2, 1}, Case{2, 4, 2}, Case{3, 5, 3}, Case{0, 0, 0}}) {
        const std::string label = "threat " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
        // Below the firing line and on screen: every step counts.
        const int tank = CreateAt("obj_hovertank", xv_ + 120, yv_ + 100);
        const std::vector<Volley> volleys = Steps(120);
        EXPECT_EQ(StepsOf(volleys), (std::vector<int>{5, 10, 20, 55})) << label;
        for (const Volley& v : volleys) {
            EXPECT_TRUE(v.shot_sound) << label << " step " << v.step;
            ASSERT_EQ(v.bullets.size(), c.outer > 0 ? 16u : 0u) << label;
        }
        EXPECT_EQ(Real(tank, "mode"), 2) << label;
        EXPECT_EQ(Real(tank, "num_of_shots"), 0) << label;
        if (c.outer > 0) {
            // The last volley, aimed where the hitbox was in its step: the outer ring of obj_bullet2
            // from aim, then the inner ring of obj_bullet1 22 degrees further on.
            const Volley& last = volleys.back();
            const double aim = Real(tank, "aim");
            for (int k = 0; k < 8; ++k) {
                ExpectBullet(last.bullets[size_t(k)], "obj_bullet2", c.outer, aim + 45 * k, label);
                ExpectBullet(last.bullets[size_t(k) + 8], "obj_bullet1", c.inner, aim + 45 * k + 22, label);
            }
        }
        TearDown();
    }
}

TEST_F(StageThreeEnemies, AHoverTankHoldsItsVolleyWithoutATargetOrWithOneTooClose) {
    struct Case {
        bool target;
        double gap;  // between the bounding boxes, below the tank
        size_t volleys;
    };
    // 25 pixels (half its width) still fires; 24 does not; no hitbox, none at all.
    for (const Case c : {Case{true, 25, 1}, Case{true, 24, 0}, Case{false, 0, 0}}) {
        const int tank = CreateAt("obj_hovertank", xv_ + 120, yv_ + 100);
        Set(tank, "shot_timer", 4);
        Set(tank, "speed", 0);
        if (c.target) {
            const int hitbox = CreateAt("obj_hitbox", xv_ + 120, yv_ + 300);
            const double box_top = Real(hitbox, "bbox_top") - Real(hitbox, "y");
            Set(hitbox, "y", Real(tank, "bbox_bottom") + c.gap - box_top);
        }
        const std::vector<Volley> volleys = Steps(1);
        EXPECT_EQ(volleys.size(), c.volleys) << c.gap;
        EXPECT_EQ(Real(tank, "num_of_shots"), 4 - double(c.volleys)) << c.gap;
        TearDown();
    }
}

TEST_F(StageThreeEnemies, ASailorFiresFiveVolleysStraightDownItsSlowPairOpeningWider) {
    struct Case {
        double threat;
        size_t fan;         // obj_bullet2 at speed 4
        double pair_speed;  // 0: no bullets
        double step;        // the pair's opening per volley
    };
    for (const Case c : {Case{1, 1, 2, 22}, Case{2, 3, 2, 18}, Case{3, 5, 3, 15}, Case{0, 0, 0, 0}}) {
        const std::string label = "threat " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        const int sailor = CreateAt("obj_sailor", xv_ + 120, yv_ + 50);
        const std::vector<Volley> volleys = Steps(60);
        ASSERT_EQ(StepsOf(volleys), (std::vector<int>{5, 10, 15, 20, 25})) << label;
        for (size_t v = 0; v < volleys.size(); ++v) {
            EXPECT_TRUE(volleys[v].shot_sound) << label;
            const std::vector<Bullet>& b = volleys[v].bullets;
            if (c.pair_speed == 0) {
                EXPECT_TRUE(b.empty()) << label;
                continue;
            }
            ASSERT_EQ(b.size(), c.fan + 2) << label;
            const double fan[5] = {270, 271, 269, 273, 267};
            for (size_t k = 0; k < c.fan; ++k) ExpectBullet(b[k], "obj_bullet2", 4, fan[k], label);
            const double opening = c.step * double(v);  // 0, 22, 44, 66, 88 at level 1
            ExpectBullet(b[c.fan], "obj_bullet1", c.pair_speed, 270 - opening, label);
            ExpectBullet(b[c.fan + 1], "obj_bullet1", c.pair_speed, 270 + opening, label);
        }
        EXPECT_EQ(Real(sailor, "atk_angle"), 5 * c.step) << label;
        EXPECT_EQ(Real(sailor, "mode"), 2) << label;
        TearDown();
    }
}

TEST_F(StageThreeEnemies, AGroundTurretFiresOneAimedPairAtTheTwentiethStepOfTracking) {
    struct Case {
        double threat, first, second;  // speeds; 0: no bullets
    };
    for (const Case c : {Case{1, 2, 1}, Case{2, 3, 2}, Case{3, 4, 3}, Case{0, 0, 0}}) {
        const std::string label = "threat " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 120, yv_ + 250);
        // The first step wakes it (mode 1); the clock counts from the second.
        const int turret = CreateAt("obj_turret", xv_ + 120, yv_ + 60);
        const std::vector<Volley> volleys = Steps(120);
        ASSERT_EQ(StepsOf(volleys), std::vector<int>{21}) << label;
        EXPECT_TRUE(volleys[0].shot_sound) << label;
        EXPECT_EQ(Real(turret, "num_of_shots"), 0) << label;
        if (c.first == 0) {
            EXPECT_TRUE(volleys[0].bullets.empty()) << label;
        } else {
            ASSERT_EQ(volleys[0].bullets.size(), 2u) << label;
            // Both along aim from the muzzle, half the scaled width out along the barrel.
            for (size_t k = 0; k < 2; ++k) {
                const Bullet& b = volleys[0].bullets[k];
                ExpectBullet(b, "obj_bullet4", k == 0 ? c.first : c.second, 270, label);
                EXPECT_NEAR(b.x, xv_ + 120, 1e-3) << label;
                EXPECT_NEAR(b.y, yv_ + 60 + 33 * 1.1 / 2, 1e-3) << label;
            }
        }
        TearDown();
    }
}

TEST_F(StageThreeEnemies, ATurretsBarrelTurnsTheShortWayAtFourDegreesAStep) {
    // Aim 10 degrees from a barrel pointing down: through 0, not through 180.
    const int turret = CreateAt("obj_turret", xv_ + 60, yv_ + 60);
    CreateAt("obj_hitbox", xv_ + 60 + 1000 * std::cos(10 * M_PI / 180),
             yv_ + 60 - 1000 * std::sin(10 * M_PI / 180));
    RunFrames(1);  // wakes
    std::vector<double> headings;
    for (int s = 0; s < 26; ++s) {
        RunFrames(1);
        headings.push_back(Real(turret, "direction"));
    }
    EXPECT_NEAR(headings[0], 274, 1e-6);
    EXPECT_NEAR(headings[21], 358, 1e-6);
    EXPECT_NEAR(headings[22], 2, 1e-6);
    EXPECT_NEAR(headings[24], 10, 1e-4);
    EXPECT_NEAR(headings[25], 10, 1e-4);
}

TEST_F(StageThreeEnemies, AFlyingTankFiresFourScissorRingsAndCarriesItsTurretWhichGoesWithIt) {
    struct Case {
        double threat, speed_a, speed_b, turn;
    };
    for (const Case c : {Case{1, 2, 1, 30}, Case{2, 3, 2, 25}, Case{3, 3, 2, 20}}) {
        const std::string label = "threat " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
        const int tank = CreateAt("obj_flytank", xv_ + 120, yv_ + 60);
        RunFrames(1);  // counted step 1; the turret is made
        ASSERT_EQ(Count("obj_hoverturret"), 1) << label;
        const int turret = int(FirstInstance(ObjectIndex("obj_hoverturret")));
        EXPECT_EQ(Real(turret, "parent"), tank);
        EXPECT_NEAR(Real(turret, "x"), Real(tank, "x"), 1e-9);
        EXPECT_NEAR(Real(turret, "y"), Real(tank, "y") - 8, 1e-9);
        RemoveInstance(turret);  // its spreads are another case
        const std::vector<Volley> volleys = Steps(80);
        EXPECT_EQ(StepsOf(volleys), (std::vector<int>{4, 9, 19, 54})) << label;
        ASSERT_EQ(volleys.size(), 4u) << label;
        for (size_t v = 0; v < volleys.size(); ++v) {
            ASSERT_EQ(volleys[v].bullets.size(), 16u) << label;
            const double angle = c.turn * double(v);
            for (int k = 0; k < 8; ++k) {
                ExpectBullet(volleys[v].bullets[size_t(k)], "obj_bullet4", c.speed_a, angle + 45 * k, label);
                ExpectBullet(volleys[v].bullets[size_t(k) + 8], "obj_bullet1", c.speed_b, 45 * k - angle,
                             label);
            }
        }
        EXPECT_EQ(Real(tank, "mode"), 2) << label;
        TearDown();
    }
    // Wherever it ends, its turret ends with it, without a pay-out.
    const int tank = CreateAt("obj_flytank", xv_ + 120, yv_ + 60);
    RunFrames(1);
    ASSERT_EQ(Count("obj_hoverturret"), 1);
    Set(tank, "y", yv_ + 600);  // off the screen below
    RunFrames(1);
    EXPECT_FALSE(Alive(tank));
    EXPECT_EQ(Count("obj_hoverturret"), 0);
    EXPECT_EQ(Count("obj_coin"), 0);
}

TEST_F(StageThreeEnemies, AFlyingTankFoundSpentAtItsStepDiesAndStillFiresTheVolleyDueInIt) {
    CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
    const int tank = CreateAt("obj_flytank", xv_ + 120, yv_ + 60);
    RunFrames(1);
    RemoveInstance(FirstInstance(ObjectIndex("obj_hoverturret")));  // its spreads are another case
    RunFrames(3);                                                   // the next step is the first volley's
    NewInstances bullets("obj_bullettarget"), wrecks("obj_en_dead");
    // Hit points spent outside the collision pass, after the last end step.
    Set(tank, "enemyHP", 0);
    RunFrames(1);
    EXPECT_FALSE(Alive(tank));
    EXPECT_EQ(wrecks.Take().size(), 3u);
    EXPECT_EQ(bullets.Take().size(), 16u);
}

TEST_F(StageThreeEnemies, AFlyingTanksTurretFiresFourSpreadsFromItsMuzzleFasterAtEachThreatLevel) {
    struct Case {
        double threat;
        double speeds[5];  // the centre shot, then the pairs either side of it
    };
    const double directions[5] = {270, 248, 292, 226, 314};
    for (const Case& c : {Case{1, {3, 2, 2, 1, 1}}, Case{2, {4, 3, 3, 2, 2}}, Case{3, {5, 4, 4, 3, 3}}}) {
        const std::string label = "spread at threat level " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 120, yv_ + 250);
        // Carried by nothing, it stays where it was made; the first step wakes it.
        const int turret = CreateAt("obj_hoverturret", xv_ + 120, yv_ + 60);
        const std::vector<Volley> volleys = Steps(100);
        ASSERT_EQ(StepsOf(volleys), (std::vector<int>{21, 26, 31, 36})) << label;
        for (const Volley& v : volleys) {
            ASSERT_EQ(v.bullets.size(), 5u) << label;
            for (size_t k = 0; k < 5; ++k) {
                ExpectBullet(v.bullets[k], k == 0 ? "obj_bullet3" : "obj_bullet1", c.speeds[k], directions[k],
                             label);
                EXPECT_NEAR(v.bullets[k].y, yv_ + 60 + 16.5, 1e-3) << label;
            }
        }
        EXPECT_EQ(Real(turret, "num_of_shots"), 0) << label;
        TearDown();
    }
}

TEST_F(StageThreeEnemies, WhatEachLeavesWhenItDies) {
    struct Coin {
        double dx, dy, hspeed;  // hspeed: NAN when random or the coin's own
    };
    struct Case {
        const char* enemy;
        double y;
        std::vector<Coin> coins;  // in creation order
        std::vector<std::string> wrecks;
        int explosions;
        bool crater;
        double score;
    };
    const double r = NAN;
    const std::vector<Case> cases = {
        {"obj_hovertank",
         100,
         {{-16, 0, r}, {16, 0, r}, {0, -16, r}},
         {"obj_hovertankfried", "obj_sailorfried"},
         1,
         false,
         100},
        {"obj_flytank",
         100,
         {{0, -16, r},
          {0, 0, r},
          {0, 16, r},
          {-16, -16, r},
          {-16, 0, r},
          {-16, 16, r},
          {16, -16, r},
          {16, 0, r},
          {16, 16, r},
          {32, 0, r},
          {-32, 0, r},
          {0, 32, r},
          {0, -32, r}},
         {"obj_flytankfried", "obj_sailorfried", "obj_sailorfried"},
         1,
         false,
         100},
        {"obj_sailor", 100, {{0, 0, r}, {0, 0, r}}, {"obj_sailorfried"}, 1, false, 100},
        {"obj_turret", 100, {{0, 8, 0.1}, {0, -8, -0.1}}, {}, 0, true, 100},
        // The crate: four coins in a cross, one explosion, no score.
        {"obj_box1", 100, {{0, 8, r}, {0, -8, r}, {-8, 0, r}, {8, 0, r}}, {}, 1, false, 0},
    };
    for (const Case& c : cases) {
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + c.y);
        RunFrames(1);
        Set(enemy, "speed", 0);
        const double x0 = Real(enemy, "x"), y0 = Real(enemy, "y");
        NewInstances coins("obj_coin"), dead("obj_en_dead"), explosions("obj_explosion");
        Set(enemy, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(enemy)) << c.enemy;
        // The coins have not moved yet: where each stands tells its place.
        const std::vector<int> made = coins.Take();
        ASSERT_EQ(made.size(), c.coins.size()) << c.enemy;
        for (size_t k = 0; k < made.size(); ++k) {
            EXPECT_NEAR(Real(made[k], "x"), x0 + c.coins[k].dx, 1e-3) << c.enemy << " coin " << k;
            EXPECT_NEAR(Real(made[k], "y"), y0 + c.coins[k].dy, 1e-3) << c.enemy << " coin " << k;
            if (!std::isnan(c.coins[k].hspeed)) {
                EXPECT_NEAR(Real(made[k], "hspeed"), c.coins[k].hspeed, 1e-6) << c.enemy;
            }
        }
        std::vector<std::string> wrecks;
        for (const int id : dead.Take())
            if (Real(id, "object_index") != ObjectIndex("obj_groundcrater"))
                wrecks.push_back(Text(Call("object_get_name", {Real(id, "object_index")})));
        EXPECT_EQ(wrecks, c.wrecks) << c.enemy;
        EXPECT_EQ(int(explosions.Take().size()), c.explosions) << c.enemy;
        EXPECT_EQ(Count("obj_groundcrater"), c.crater ? 1 : 0) << c.enemy;
        EXPECT_EQ(Global("myscore").real, c.score) << c.enemy;
        for (const char* name : {"chain", "myscore", "countdown"}) SetGlobal(name, 0);
        TearDown();
    }
}

TEST_F(StageThreeEnemies, AThrownWrecksSpeedIsDrawnBeforeItsHeading) {
    // The hover tank's two wrecks take four draws in a row: speed, heading, speed, heading. Where
    // they fall in the generator's sequence is found by replaying it from the same seed.
    const int tank = CreateAt("obj_hovertank", xv_ + 120, yv_ + 100);
    Set(tank, "speed", 0);
    Set(tank, "direction", 270);
    Set(tank, "enemyHP", 0);
    Call("random_set_seed", {424242.0});
    NewInstances dead("obj_en_dead");
    RunFrames(1);
    const std::vector<int> wrecks = dead.Take();
    ASSERT_EQ(wrecks.size(), 2u);
    double got[4];
    for (size_t w = 0; w < 2; ++w) {
        got[2 * w] = Real(wrecks[w], "speed");
        got[2 * w + 1] = Real(wrecks[w], "direction") - 270;
    }
    bool found = false;
    for (int skip = 0; skip < 80 && !found; ++skip) {
        Call("random_set_seed", {424242.0});
        for (int k = 0; k < skip; ++k) Call("random", {1.0});
        const double speed1 = Call("random_range", {0.1, 0.5}).real,
                     turn1 = Call("random_range", {-5.0, 5.0}).real;
        const double speed2 = Call("random_range", {0.1, 0.5}).real,
                     turn2 = Call("random_range", {-5.0, 5.0}).real;
        found = std::abs(speed1 - got[0]) < 1e-6 && std::abs(turn1 - got[1]) < 1e-3 &&
                std::abs(speed2 - got[2]) < 1e-6 && std::abs(turn2 - got[3]) < 1e-3;
    }
    EXPECT_TRUE(found) << got[0] << " " << got[1] << " " << got[2] << " " << got[3];
}

TEST_F(StageThreeEnemies, TheWrecksSinkShrinkAndBlinkOutInTheir150thStep) {
    struct Case {
        const char* wreck;
        double angle;  // image_angle after the first step (launched along 90)
        bool sinks;    // vspeed grows (else the speed along the heading)
    };
    for (const Case c : {Case{"obj_hovertankfried", 0, true}, Case{"obj_sailorfried", 0, true},
                         Case{"obj_flytankfried", 0, true}, Case{"obj_batfried", 90, true},
                         Case{"obj_beefried", 90, false}, Case{"obj_yamfried", 0, false}}) {
        // Launched straight up at 0.5: a sinking wreck's climb has stopped in its 50th step.
        const int wreck = CreateAt(c.wreck, xv_ + 120, yv_ + 200);
        Set(wreck, "speed", 0.5);
        Set(wreck, "direction", 90);
        NewInstances puffs("obj_emitsmokesmall"), blinks("obj_medalgenblink");
        std::vector<int> puff_steps;
        double first_puff = 0;
        int step = 0;
        while (Alive(wreck) && step < 400) {
            RunFrames(1);
            ++step;
            if (step == 1) {
                EXPECT_EQ(Real(wreck, "image_angle"), c.angle) << c.wreck;
            }
            if (step == 50 && c.sinks) {
                EXPECT_NEAR(Real(wreck, "vspeed"), 0, 1e-5) << c.wreck;
            }
            for (const int puff : puffs.Take()) {
                if (puff_steps.empty()) first_puff = Real(puff, "image_xscale");
                puff_steps.push_back(step);
            }
        }
        EXPECT_EQ(step, 150) << c.wreck;
        EXPECT_EQ(blinks.Take().size(), 1u) << c.wreck;
        ASSERT_EQ(puff_steps.size(), 15u) << c.wreck;
        EXPECT_EQ(puff_steps[0], 10) << c.wreck;
        EXPECT_NEAR(first_puff, 0.955, 1e-6) << c.wreck;
        TearDown();
    }
}

TEST_F(StageThreeEnemies, TheSceneryBattleshipLeavesUpwardOnceTheViewHasPassedEightyPixelsBeyondIt) {
    const int still = CreateAt("obj_battleshipfake", xv_ + 120, yv_ + 80);
    const int leaving = CreateAt("obj_battleshipfake", xv_ + 120, yv_ + 81);
    RunFrames(10);
    EXPECT_EQ(Real(still, "y"), yv_ + 80);
    EXPECT_EQ(Real(still, "go"), 0);
    // 0.1 n (n + 1) / 2 after n steps.
    EXPECT_NEAR(Real(leaving, "y"), yv_ + 81 - 0.1 * 10 * 11 / 2, 1e-6);
    DestroyAll("obj_battleshipfake");
}

}  // namespace

}  // namespace stage3_enemies_test
}  // namespace
