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
        // Where it was launched: back from the one move the motion pass gave it.
        double x0 = 0, y0 = 0;
    };
    // Steps at which bullets appeared (1-based), with the bullets of each as they were launched.
    std::vector<std::pair<int, std::vector<Bullet>>> Volleys(int steps) {
        NewInstances bullets("obj_bullettarget");
        std::vector<std::pair<int, std::vector<Bullet>>> volleys;
        for (int s = 1; s <= steps; ++s) {
            RunFrames(1);
            std::vector<Bullet> fresh;
            for (const int id : bullets.Take()) {
                const double speed = Real(id, "speed"), direction = Real(id, "direction");
                const double rad = direction * M_PI / 180;
                fresh.push_back({Text(Call("object_get_name", {Real(id, "object_index")})), speed, direction,
                                 Real(id, "x") - speed * std::cos(rad),
                                 Real(id, "y") + speed * std::sin(rad)});
            }
            if (!fresh.empty()) volleys.push_back({s, fresh});
        }
        return volleys;
    }

    // A bullet a volley must hold: its object, speed and heading about the volley's base.
    struct Want {
        const char* object;
        double speed, turn;
    };
    // Each bullet of a volley, in order, against what it must be.
    static void ExpectBullets(const std::vector<Bullet>& got, const std::vector<Want>& want, double base,
                              const std::string& label) {
        ASSERT_EQ(got.size(), want.size()) << label;
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(got[k].object, want[k].object) << label << " #" << k;
            EXPECT_NEAR(got[k].speed, want[k].speed, 1e-6) << label << " #" << k;
            EXPECT_NEAR(Wrapped(got[k].direction - base - want[k].turn + 180), 180, 1e-3)
                << label << " #" << k;
        }
    }
    // The heading from a point to another, as the game measures it (y grows downward).
    static double Heading(double x1, double y1, double x2, double y2) {
        return Wrapped(std::atan2(-(y2 - y1), x2 - x1) * 180 / M_PI);
    }
    static Launches LaunchesOf(const std::vector<std::pair<int, std::vector<Bullet>>>& volleys) {
        Launches launches;
        for (const auto& volley : volleys) {
            launches.emplace_back();
            for (const Bullet& b : volley.second) launches.back().emplace_back(b.speed, b.direction);
        }
        return launches;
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
        // Each volley's bullets, object and turn, about the fighter's heading or (aimed) the hitbox.
        std::vector<std::pair<const char*, double>> bullets;
        bool aimed = false;
    };
    for (const Case& c : {Case{1, {{"obj_bullet2", 0}}},
                          Case{2, {{"obj_bullet2", 0}, {"obj_bullet4", -1}, {"obj_bullet4", 1}}},
                          Case{3,
                               {{"obj_bullet2", 0},
                                {"obj_bullet4", -1},
                                {"obj_bullet4", 1},
                                {"obj_bullet4", -3},
                                {"obj_bullet4", 3}},
                               true},
                          Case{0, {}}}) {
        SetGlobal("threatlevel", c.threat);
        const int hitbox = CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
        const int fighter = CreateAt("obj_en1", xv_ + 120, yv_ + 30);  // counted from its first step
        const auto volleys = Volleys(10);
        const std::string label = "threat " + std::to_string(int(c.threat));
        if (c.bullets.empty()) {
            EXPECT_TRUE(volleys.empty());
        } else {
            ASSERT_EQ(volleys.size(), 2u) << label;
            EXPECT_EQ(volleys[0].first, 5);
            EXPECT_EQ(volleys[1].first, 10);
            for (size_t v = 0; v < 2; ++v) {
                const std::vector<Bullet>& got = volleys[v].second;
                ASSERT_EQ(got.size(), c.bullets.size()) << label;
                // The first volley at 4, the second at 3; launched 16 px below the fighter, which
                // heads straight down.
                std::vector<Want> want;
                for (const auto& [object, turn] : c.bullets)
                    want.push_back({object, v == 0 ? 4.0 : 3.0, turn});
                const double base =
                    c.aimed ? Heading(got[0].x0, got[0].y0 - 16, Real(hitbox, "x"), Real(hitbox, "y")) : 270;
                ExpectBullets(got, want, base, label + " volley " + std::to_string(v + 1));
            }
            // At the top level the centre is aimed where the fighter last saw the hitbox.
            const Bullet& centre = volleys[1].second[0];
            EXPECT_NEAR(centre.direction, c.threat == 3 ? Real(fighter, "aim") : 270, 1e-3) << label;
        }
        EXPECT_EQ(Real(fighter, "mode"), 2) << label;  // the volleys are counted even without bullets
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

TEST_F(StageOneEnemies, TheOtakuFiresEachBulletOfItsVolleysAlongItsHeadingByThreatLevel) {
    struct Case {
        double threat;
        std::vector<double> turns;  // about its heading, in order
    };
    for (const Case& c : {Case{1, {0}}, Case{2, {0, -22, 22}}, Case{3, {0, -15, 15, -25, 25}}}) {
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
        CreateAt("obj_otaku", xv_ + 120, yv_ + 50);
        const auto volleys = Volleys(60);
        const std::string label = "threat " + std::to_string(int(c.threat));
        ASSERT_EQ(volleys.size(), 2u) << label;
        std::vector<Want> want;
        for (const double turn : c.turns) want.push_back({"obj_bullet1", 4, turn});
        // No ship to turn to: it keeps heading straight down.
        for (size_t v = 0; v < 2; ++v)
            ExpectBullets(volleys[v].second, want, 270, label + " volley " + std::to_string(v + 1));
        TearDown();
    }
}

TEST_F(StageOneEnemies, TheDragonFiresSixAimedVolleysAndItsRadialBurstBulletByBulletByThreatLevel) {
    struct Case {
        double threat;
        std::vector<Want> aimed;  // turns about the aim at the hitbox
        std::vector<Want> burst;  // headings as they are, with the fourth aimed volley
    };
    const std::vector<Want> burst1 = {
        {"obj_bullet3", 5, 90}, {"obj_bullet3", 5, 225}, {"obj_bullet3", 5, 315}};
    std::vector<Want> burst2 = burst1;
    for (const double heading : {270, 135, 45}) burst2.push_back({"obj_bullet3", 5, heading});
    for (const Case& c :
         {Case{1, {{"obj_bullet4", 3, 0}}, burst1},
          Case{2, {{"obj_bullet4", 3, -5}, {"obj_bullet2", 3, 0}, {"obj_bullet4", 3, 5}}, burst2},
          Case{3,
               {{"obj_bullet4", 3, -8},
                {"obj_bullet4", 3, -4},
                {"obj_bullet2", 3, 0},
                {"obj_bullet4", 3, 4},
                {"obj_bullet4", 3, 8}},
               {}}}) {
        SetGlobal("threatlevel", c.threat);
        // To the side, so that the aim is neither straight down nor any of the burst's headings.
        const int hitbox = CreateAt("obj_hitbox", xv_ + 40, yv_ + 300);
        CreateAt("obj_dragon", xv_ + 120, yv_ + 50);
        const auto volleys = Volleys(60);
        const std::string label = "threat " + std::to_string(int(c.threat));
        ASSERT_EQ(volleys.size(), 6u) << label;
        for (size_t v = 0; v < 6; ++v) {
            const std::string at = label + " volley " + std::to_string(v + 1);
            EXPECT_EQ(volleys[v].first, volleys[0].first + 5 * int(v)) << at;
            std::vector<Bullet> got = volleys[v].second;
            if (v == 3) {
                // The burst comes first, from where the aimed volley comes.
                ASSERT_EQ(got.size(), c.burst.size() + c.aimed.size()) << at;
                const std::vector<Bullet> burst(got.begin(), got.begin() + std::ptrdiff_t(c.burst.size()));
                ExpectBullets(burst, c.burst, 0, at + " burst");
                got.erase(got.begin(), got.begin() + std::ptrdiff_t(c.burst.size()));
            }
            ASSERT_FALSE(got.empty()) << at;
            const double aim = Heading(got[0].x0, got[0].y0, Real(hitbox, "x"), Real(hitbox, "y"));
            EXPECT_GT(std::abs(Wrapped(aim - 270 + 180) - 180), 5) << at;
            ExpectBullets(got, c.aimed, aim, at);
        }
        TearDown();
    }
}

TEST_F(StageOneEnemies, TheTanksFireTurningCrossesOnTheirTimerValues) {
    struct Case {
        const char* tank;
        double threat;
        std::vector<int> steps;  // volley steps counted from the first step in mode 1
        double turn, speed;
        double offset;  // the crosses' launch points above and below the tank
    };
    for (const Case& c : {Case{"obj_tank", 1, {25, 50, 75, 100}, 22, 3, 3},
                          Case{"obj_tank", 2, {20, 40, 60, 80, 100, 120}, 18, 3, 3},
                          // Eight volleys and no more.
                          Case{"obj_tank", 3, {15, 30, 45, 60, 75, 90, 105, 120}, 18, 4, 3},
                          Case{"obj_bigtank", 1, {10, 20, 35, 55, 71, 81, 96, 116}, 11, 3, 8},
                          Case{"obj_bigtank", 2, {10, 20, 30, 40, 50, 71, 81, 91}, 11, 3, 8},
                          Case{"obj_bigtank", 3, {8, 16, 24, 32, 40, 48, 69, 77}, 11, 4, 8}}) {
        SetGlobal("threatlevel", c.threat);
        CreateAt("obj_hitbox", xv_ + 200, yv_ + 300);
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + 100);
        RunFrames(1);  // waiting: it is past yview + 32, so firing starts next step
        ASSERT_EQ(Real(tank, "mode"), 1);
        const auto volleys = Volleys(120);
        const std::string label = std::string(c.tank) + " threat " + std::to_string(int(c.threat));
        std::vector<int> steps;
        for (const auto& volley : volleys) steps.push_back(volley.first);
        EXPECT_EQ(steps, c.steps) << label;
        // Each volley two crosses of four: the upper turned one way, the lower the other, by one
        // more turn each volley.
        for (size_t v = 0; v < volleys.size(); ++v) {
            const std::vector<Bullet>& got = volleys[v].second;
            const std::string at = label + " volley " + std::to_string(v + 1);
            ASSERT_EQ(got.size(), 8u) << at;
            const double turn = c.turn * double(v);
            std::vector<Want> want;
            for (const double sign : {1.0, -1.0})
                for (const double heading : {270, 180, 90, 0})
                    want.push_back({"obj_bullet2", c.speed, heading + sign * turn});
            ExpectBullets(got, want, 0, at);
            for (size_t k = 0; k < 8; ++k) {
                EXPECT_NEAR(got[k].x0, Real(tank, "x"), 1e-3) << at << " #" << k;
                EXPECT_NEAR(got[k].y0, Real(tank, "y") + (k < 4 ? -c.offset : c.offset), 1e-3)
                    << at << " #" << k;
            }
        }
        EXPECT_LE(volleys.size(), 8u);
        // As the boss forms' volleys are seen: the speed, the first cross about its first bullet and
        // the last volley's first heading.
        ExpectShape(LaunchesOf(volleys),
                    {{c.speed}, 270, -180, 90, Wrapped(270 + c.turn * double(volleys.size() - 1))}, label);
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
