// The stage-4 boss's first two forms through the real game: every pattern at every difficulty from
// its points with their own aims, the first form's entry and timeline, the second form's lower half,
// each form's endings in their order, and the whole chain timed out from the first form to the
// last page of the dialogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game_code/stage4_boss_cases.h"

namespace {
namespace stage4_boss_test {
using namespace game_test;

namespace {

const char *b1 = "obj_bullet1", *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";

// The first form's points.
struct Point {
    const char* aim;
    double dx, dy;
};
constexpr Point kCentre{"aim", 0, 0}, kOrb1{"orb1", -40, 0}, kOrb2{"orb2", 40, 0}, kOrb3{"orb3", -58, 16},
    kOrb4{"orb4", 58, 16}, kEngine1{"engine1", -48, 70}, kEngine2{"engine2", 48, 70};

AimedVolley From(const Point& p, const char* object, double speed, std::initializer_list<double> turns) {
    return Turns(object, speed, p.aim, turns, p.dx, p.dy);
}

// Each turn from engine 1 then engine 2.
AimedVolley Engines(const char* object, double speed, std::initializer_list<double> turns) {
    AimedVolley v;
    for (const double turn : turns)
        v = v + From(kEngine1, object, speed, {turn}) + From(kEngine2, object, speed, {turn});
    return v;
}
AimedVolley Ring(const char* object, double speed) {
    return Engines(object, speed, {45, 135, 225, 315});
}
AimedVolley OrbVolley(std::initializer_list<double> fan, double upper, double lower) {
    return From(kOrb1, b2, upper, fan) + From(kOrb2, b2, upper, fan) +
           From(kOrb3, b2, lower, {-33, -11, 11, 33}) + From(kOrb4, b2, lower, {-33, -11, 11, 33});
}
AimedVolley Burst(std::initializer_list<double> fan, double orb_speed, double engine_speed) {
    AimedVolley v = From(kOrb1, b2, orb_speed, fan) + From(kOrb2, b2, orb_speed, fan);
    for (int k = 1; k <= 5; ++k)
        v = v + From(kEngine1, b3, engine_speed, {-33.0 * k}) + From(kEngine2, b3, engine_speed, {33.0 * k});
    return v;
}
AimedVolley Fans(double s1, double s2, double s3, double angle) {
    return From(kCentre, b2, s1, {angle, angle - 22, angle - 44}) +
           From(kCentre, b4, s2, {-angle - 11, -angle + 33, -angle + 55}) +
           From(kCentre, b1, s3, {2 * angle, 2 * angle - 22, 2 * angle - 44});
}

std::vector<FormCase> FirstFormCases() {
    const auto fan3 = {-44.0, -30.0, -4.0, -2.0, 0.0, 2.0, 4.0, 30.0, 44.0};
    const auto fan2 = {-44.0, -8.0, -4.0, 0.0, 4.0, 8.0, 44.0};
    const auto fan1 = {-44.0, -22.0, 0.0, 22.0, 44.0};
    const char* m = "obj_musashi1";
    return {
        // Pattern 1: orb volleys at 15, 55 and 85 of a 90-step loop.
        {m,
         3,
         {{"atk_phase", 1}},
         90,
         {15, 55, 85},
         {26, 26, 26},
         {{5, 4}, 271.1583252, -0.3273925781, 88, 271.1296997},
         {{15, OrbVolley(fan3, 5, 4)}},
         {{"atk_timer", 0}}},
        {m,
         2,
         {{"atk_phase", 1}},
         90,
         {15, 55, 85},
         {22, 22, 22},
         {{4, 3}, 271.1583252, -0.3273925781, 88, 271.1296997},
         {{55, OrbVolley(fan2, 4, 3)}}},
        {m,
         1,
         {{"atk_phase", 1}},
         90,
         {15, 55, 85},
         {18, 18, 18},
         {{3, 2}, 271.1583252, -0.3273925781, 88, 271.1296997},
         {{85, OrbVolley(fan1, 3, 2)}}},
        // Pattern 2: engine volleys or pairs, and the silent rings.
        {m,
         3,
         {{"atk_phase", 2}},
         68,
         {8, 16, 24, 30, 32, 48, 60, 68},
         {10, 10, 10, 8, 10, 10, 8, 10},
         {{5, 3}, 315.4815979, -55.39285278, 55, 315.4568176},
         {{8, Engines(b3, 5, {0, -33, 33, -55, 55})}, {30, Ring(b4, 3)}}},
        {m,
         2,
         {{"atk_phase", 2}},
         60,
         {8, 16, 24, 32, 48, 60},
         {2, 2, 2, 2, 2, 8},
         {{4, 3}, 315.4815979, -0.3928527832, 0, 0.4601135254},
         {{16, Engines(b3, 4, {0})}, {60, Ring(b4, 3)}}},
        {m,
         1,
         {{"atk_phase", 2}},
         60,
         {8, 24, 40, 60},
         {2, 2, 2, 8},
         {{3, 2}, 315.4815979, -0.3928527832, 0, 0.4601135254},
         {{24, Engines(b3, 3, {0})}, {60, Ring(b4, 2)}}},
        // Pattern 3: three fans from the centre turning by the level's step.
        {m,
         3,
         {{"atk_phase", 3}},
         24,
         {8, 16, 24},
         {9, 9, 9},
         {{5, 4}, 314.9979553, -44, 55, 338.991394},
         {{8, Fans(5, 4, 5, 0)}, {16, Fans(5, 4, 5, 12)}},
         {{"atk_angle", 36}}},
        {m,
         2,
         {{"atk_phase", 3}},
         16,
         {8, 16},
         {9, 9},
         {{4, 3}, 314.9979553, -44, 55, 329.9946899},
         {{16, Fans(4, 3, 4, 15)}},
         {{"atk_angle", 30}}},
        {m,
         1,
         {{"atk_phase", 3}},
         32,
         {8, 16, 24, 32},
         {9, 9, 9, 9},
         {{3, 2}, 314.9979553, -44, 55, 20.98812866},
         {{32, Fans(3, 2, 3, 66)}},
         {{"atk_angle", 88}}},
        // Pattern 4: volleys every 8 steps and three rings at level 3; pairs and one ring below.
        {m,
         3,
         {{"atk_phase", 4}},
         60,
         {8, 15, 16, 24, 30, 32, 40, 45, 48, 56},
         {10, 8, 10, 10, 8, 10, 10, 8, 10, 10},
         {{4, 3}, 315.4815979, -55.39285278, 55, 315.461792},
         {{56, Engines(b3, 4, {0, -33, 33, -55, 55})}, {45, Ring(b4, 3)}},
         {{"atk_timer", 0}}},
        {m,
         2,
         {{"atk_phase", 4}},
         60,
         {8, 24, 40, 60},
         {2, 2, 2, 8},
         {{3, 4}, 315.4815979, -0.3928527832, 0, 0.4601135254},
         {{8, Engines(b4, 3, {0})}, {60, Ring(b3, 4)}}},
        {m,
         1,
         {{"atk_phase", 4}},
         60,
         {8, 24, 40, 60},
         {2, 2, 2, 8},
         {{1, 2}, 315.4815979, -0.3928527832, 0, 0.4601135254},
         {{40, Engines(b4, 1, {0})}, {60, Ring(b3, 2)}}},
        // The second pattern: one burst every 60 steps.
        {m,
         3,
         {{"atk_phase2", 1}},
         120,
         {60, 120},
         {28, 28},
         {{5}, 271.1399231, -151.0726624, 175.9273376, 271.115387},
         {{60, Burst(fan3, 5, 5)}},
         {{"atk_timer2", 0}}},
        {m,
         2,
         {{"atk_phase2", 1}},
         60,
         {60},
         {24},
         {{4, 3}, 271.1399231, -151.0726624, 175.9273376, 271.1399231},
         {{60, Burst(fan2, 4, 3)}}},
        {m,
         1,
         {{"atk_phase2", 1}},
         60,
         {60},
         {20},
         {{3, 2}, 271.1399231, -151.0726624, 175.9273376, 271.1399231},
         {{60, Burst(fan1, 3, 2)}}},
        // Pattern 4 with the second pattern 20 steps into its loop, as the timeline runs them from
        // 2080: 38 bullets leave at 40, 122 in 60 steps.
        {m,
         3,
         {{"atk_phase", 4}, {"atk_phase2", 1}, {"atk_timer2", 20}},
         60,
         {8, 15, 16, 24, 30, 32, 40, 45, 48, 56},
         {10, 8, 10, 10, 8, 10, 38, 8, 10, 10},
         {{4, 3, 5}, 315.4815979, -55.39285278, 55, 315.461792},
         {{40, Engines(b3, 4, {0, -33, 33, -55, 55}) + Burst(fan3, 5, 5)}}},
    };
}

TEST_F(StageFourBoss, TheFirstFormFiresEveryPatternFromItsPointsAtEveryDifficulty) {
    ExpectForms(FirstFormCases());
}

TEST_F(StageFourBoss, EachOfTheFirstFormsPointsAimsAtTheTargetFromItself) {
    const int form = Form("obj_musashi1", 2, 0);
    const int target = Target();
    RunFrames(1);
    for (const Point& p : {kCentre, kOrb1, kOrb2, kOrb3, kOrb4, kEngine1, kEngine2}) {
        const double dx = Real(target, "x") - (Real(form, "x") + p.dx);
        const double dy = Real(target, "y") - (Real(form, "y") + p.dy);
        EXPECT_NEAR(Real(form, p.aim), Wrapped(std::atan2(-dy, dx) * 180 / M_PI), 0.01) << p.aim;
    }
    // Without a target the centre aims straight down and the others keep their aims.
    const double orb4 = Real(form, "orb4");
    DestroyAll("obj_hitbox");
    RunFrames(1);
    EXPECT_EQ(Real(form, "aim"), 270);
    EXPECT_EQ(Real(form, "orb4"), orb4);
}

std::vector<FormCase> SecondFormCases() {
    const char* m = "obj_musashi2";
    constexpr double kGunY = 36;
    auto fan = [](double step, std::initializer_list<double> speeds) {
        // k = 0, 1 .. 5, -1 .. -5, each at the speed of its distance from the middle.
        const std::vector<double> s(speeds);
        AimedVolley v;
        for (const int k : {0, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5})
            v.push_back({b2, s[size_t(k < 0 ? -k : k)], "aim", k * step});
        return v;
    };
    auto triple = [&](double speed, double left, double centre, double right) {
        return AimedVolley{{b4, speed, "", left, -20, kGunY},
                           {b4, speed, "", centre, 0, kGunY},
                           {b4, speed, "", right, 20, kGunY}};
    };
    auto pair = [&](double speed, double angle) {
        return AimedVolley{{b2, speed, "", 270 - angle, -20, kGunY}, {b2, speed, "", 270 + angle, 20, kGunY}};
    };
    auto crosses = [](double angle, std::initializer_list<double> speeds) {
        const std::vector<double> s(speeds);
        return Turns(b2, s[0], "", {270 + angle, 360 + angle, 450 + angle, 540 + angle}) +
               Turns(b4, s[1], "", {270 + angle, 360 + angle, 450 + angle, 540 + angle}) +
               Turns(b4, s[2], "", {270 + angle, 360 + angle, 450 + angle, 540 + angle});
    };
    const auto side = {0.0, 20.0, 50.0, 80.0, -20.0, -50.0, -80.0};
    return {
        // Phase 1: triple shots at 12, 24 and 36, the fan at 48, a 50-step loop.
        {m,
         3,
         {{"atk_phase", 1}},
         62,
         {12, 24, 36, 48, 62},
         {3, 3, 3, 11, 3},
         {{3, 5, 4, 2}, 265, 0, 10, 265},
         {{12, triple(3, 265, 270, 275)}, {48, fan(10, {5, 4, 4, 3, 3, 2})}},
         {{"atk_timer", 12}}},
        {m,
         2,
         {{"atk_phase", 1}},
         50,
         {12, 24, 36, 48},
         {3, 3, 3, 11},
         {{3, 5, 4, 2}, 270, 0, 0, 314.8367615},
         {{24, triple(3, 270, 270, 270)}, {48, fan(20, {5, 4, 4, 3, 3, 2})}}},
        {m,
         1,
         {{"atk_phase", 1}},
         50,
         {12, 24, 36, 48},
         {3, 3, 3, 11},
         {{1, 4, 3, 2}, 270, 0, 0, 314.8367615},
         {{36, triple(1, 270, 270, 270)}, {48, fan(20, {4, 3, 3, 2, 2, 1})}}},
        // Phase 2: the opening spiral pairs every 5 steps and the straight shot at 15 and 35.
        {m,
         3,
         {{"atk_phase", 2}},
         40,
         {5, 10, 15, 20, 25, 30, 35, 40},
         {2, 2, 3, 2, 2, 2, 3, 2},
         {{6, 5}, 270, 0, 0, 200},
         {{5, pair(6, 0)}, {15, AimedVolley{{b3, 5, "", 270, 0, kGunY}} + pair(6, 20)}},
         {{"atk_angle", 80}, {"atk_timer", 0}}},
        {m,
         1,
         {{"atk_phase", 2}},
         40,
         {5, 10, 15, 20, 25, 30, 35, 40},
         {2, 2, 3, 2, 2, 2, 3, 2},
         {{2, 1}, 270, 0, 0, 250},
         {{35, AimedVolley{{b3, 1, "", 270, 0, kGunY}} + pair(2, 120)}, {40, pair(2, 20)}},
         {{"atk_angle", 40}}},
        // Past 120 the spiral goes back to 20, not 0.
        {m,
         3,
         {{"atk_phase", 2}, {"atk_angle", 120}},
         10,
         {5, 10},
         {2, 2},
         {{6}, 150, -120, 0, 250},
         {{5, pair(6, 120)}, {10, pair(6, 20)}},
         {{"atk_angle", 30}}},
        // Phase 3: the side guns' fans at their own aims and the centre spread, every 35 steps.
        {m,
         2,
         {{"atk_phase", 3}},
         70,
         {35, 70},
         {19, 19},
         {{4, 3}, 314.9016724, -89.90167236, 80.16369629, 314.9016724},
         {{35, Turns(b2, 4, "right", side, 20, kGunY) + Turns(b2, 4, "left", side, -20, kGunY) +
                   Turns(b4, 3, "", {270, 285, 255, 315, 225}, 0, kGunY)}},
         {{"atk_timer", 0}}},
        {m,
         3,
         {{"atk_phase", 3}},
         35,
         {35},
         {19},
         {{5, 4.5}, 314.9016724, -89.90167236, 80.16369629, 314.9016724},
         {{35, Turns(b2, 5, "right", side, 20, kGunY) + Turns(b2, 5, "left", side, -20, kGunY) +
                   Turns(b4, 4.5, "", {270, 285, 255, 315, 225}, 0, kGunY)}}},
        // Phase 4: four rows of three straight down, then a pause.
        {m,
         1,
         {{"atk_phase", 4}},
         45,
         {5, 10, 15, 20, 45},
         {3, 3, 3, 3, 3},
         {{2}, 270, 0, 0, 270},
         {{5,
           AimedVolley{
               {b4, 2, "", 270, 0, kGunY}, {b4, 2, "", 270, -20, kGunY}, {b4, 2, "", 270, 20, kGunY}}}}},
        {m,
         3,
         {{"atk_phase", 4}},
         20,
         {5, 10, 15, 20},
         {3, 3, 3, 3},
         {{5}, 270, 0, 0, 270},
         {{20, Turns(b4, 5, "", {270}, 0, kGunY) + Turns(b4, 5, "", {270}, -20, kGunY) +
                   Turns(b4, 5, "", {270}, 20, kGunY)}}},
        // The same patterns at the difficulties not shown above.
        {m,
         2,
         {{"atk_phase", 2}},
         40,
         {5, 10, 15, 20, 25, 30, 35, 40},
         {2, 2, 3, 2, 2, 2, 3, 2},
         {{4, 3}, 270, 0, 0, 250}},
        {m,
         1,
         {{"atk_phase", 3}},
         70,
         {35, 70},
         {19, 19},
         {{3, 2}, 314.9016724, -89.90167236, 80.16369629, 314.9016724}},
        {m, 2, {{"atk_phase", 4}}, 45, {5, 10, 15, 20, 45}, {3, 3, 3, 3, 3}, {{4}, 270, 0, 0, 270}},
        // The crosses, turned one way then the other; atk_angle2 is never wrapped.
        {m,
         3,
         {{"atk_phase2", 1}},
         60,
         {15, 30, 45, 60},
         {12, 12, 12, 12},
         {{5, 4.5, 4}, 270, -180, 90, 193},
         {{15, crosses(0, {5, 4.5, 4})},
          {30, crosses(-22, {5, 4.5, 4})},
          {45, crosses(55, {5, 4.5, 4})},
          {60, crosses(-77, {5, 4.5, 4})}},
         {{"atk_angle2", 110}, {"atk_timer2", 0}}},
        {m,
         1,
         {{"atk_phase2", 1}, {"atk_angle2", 300}},
         15,
         {15},
         {12},
         {{3, 2, 1}, 210, -180, 90, 210},
         {{15, crosses(300, {3, 2, 1})}},
         {{"atk_angle2", 322}}},
        {m,
         2,
         {{"atk_phase2", 1}},
         30,
         {15, 30},
         {12, 12},
         {{5, 4, 3}, 270, -180, 90, 248},
         {{30, crosses(-22, {5, 4, 3})}}},
    };
}

TEST_F(StageFourBoss, TheSecondFormFiresEveryPatternFromItsGunsAtEveryDifficulty) {
    ExpectForms(SecondFormCases());
}

TEST_F(StageFourBoss, TheFirstFormSinksToItsRestLineBobsAndFollowsItsTimeline) {
    SetGlobal("threatlevel", 2);
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int form = CreateAt("obj_musashi1", xv_ + 120, yv_ - 334);
    EXPECT_EQ(Real(form, "dif"), 2);
    EXPECT_EQ(Real(form, "enemyHP_max"), 4800);
    SetGlobal("threatlevel", 3);  // kept as it was at creation
    double vspeed = 2.75;
    int step = 0;
    bool bar = false;
    while (Real(form, "vspeed") > 0 && step < 300) {
        RunFrames(1);
        ++step;
        if (Real(form, "vspeed") > 0) {
            vspeed += 0.01;
            EXPECT_NEAR(Real(form, "vspeed"), vspeed, 1e-4) << step;
        }
        if (!bar && Count("obj_ctrl_healthbar") > 0) {
            bar = true;
            EXPECT_GT(Real(form, "y"), yv_ - 80);
        }
    }
    EXPECT_TRUE(bar);
    EXPECT_GE(Real(form, "y"), yv_ + 32);
    EXPECT_EQ(Real(form, "timer"), step);  // the clock runs from the first step
    // Resting: it bobs within 6 pixels of the rest line, 0.1 a step.
    double low = 1e9, high = -1e9;
    while (step < 179) {
        RunFrames(1);
        ++step;
        low = std::min(low, Real(form, "y"));
        high = std::max(high, Real(form, "y"));
        EXPECT_EQ(Real(form, "atk_phase"), 0);
    }
    EXPECT_GE(low, yv_ + 32 - 6.2);
    EXPECT_LE(high, yv_ + 32 + 6.2);
    RunFrames(1);
    EXPECT_EQ(Real(form, "atk_phase"), 2);
    EXPECT_EQ(Real(form, "movement"), 4);
    // Movement 4 is set at 180 but the form travels only once the clock is past 240.
    const double x = Real(form, "x");
    RunFrames(61);
    EXPECT_EQ(Real(form, "timer"), 241);
    EXPECT_EQ(Real(form, "x"), x);
    EXPECT_GT(Real(form, "y"), yv_ + 25);
    EXPECT_LT(Real(form, "y"), yv_ + 39);
    RunFrames(40);
    EXPECT_NEAR(Real(form, "y"), yv_ + 48, 3.5);  // at the station, bobbing on it
    // The rows of the first pass: patterns 1, 3, 4 and the second one in their windows.
    struct Row {
        int timer;
        double phase, phase2, movement;
    };
    for (const Row r : {Row{580, 0, 0, 1}, Row{680, 1, 0, 5}, Row{1180, 3, 0, 4}, Row{1580, 0, 1, 2},
                        Row{2080, 4, 1, 3}, Row{2579, 4, 1, 3}}) {
        RunFrames(r.timer - int(Real(form, "timer")));
        EXPECT_EQ(Real(form, "atk_phase"), r.phase) << r.timer;
        EXPECT_EQ(Real(form, "atk_phase2"), r.phase2) << r.timer;
        EXPECT_EQ(Real(form, "movement"), r.movement) << r.timer;
    }
    RunFrames(1);
    EXPECT_EQ(Real(form, "rep"), 1);
    EXPECT_EQ(Real(form, "timer"), 179);
    EXPECT_EQ(Real(form, "atk_phase"), 0);
    EXPECT_EQ(Real(form, "atk_phase2"), 0);
}

TEST_F(StageFourBoss, AHeldFirstFormRepeatsItsRowAndItsPatternNeverFires) {
    const int form = Form("obj_musashi1", 3, 1);
    RunFrames(180);
    ASSERT_EQ(Real(form, "timer"), 180);
    ASSERT_EQ(Real(form, "atk_phase"), 2);
    CreateAt("obj_ctrl_bosstext", xv_, yv_);  // a dialogue holds it on the row that starts pattern 2
    EXPECT_EQ(Real(form, "ready"), 0);
    NewInstances bullets("obj_bullettarget");
    for (int s = 0; s < 30; ++s) {
        RunFrames(1);
        EXPECT_EQ(Real(form, "timer"), 180);
        EXPECT_EQ(Real(form, "atk_timer"), 0) << s;  // counted, then started over by the row
    }
    EXPECT_TRUE(bullets.Take().empty());
}

TEST_F(StageFourBoss, WithoutAHitboxEverTheAimsStartStraightDown) {
    // The first form's patterns fire from its orbs and engines from the first one on; the
    // second pattern's burst (1640) reads them all.
    SetGlobal("threatlevel", 1);
    const int first = CreateAt("obj_musashi1", xv_ + 120, yv_ + 40);
    for (const char* aim : {"orb1", "orb2", "orb3", "orb4", "engine1", "engine2"})
        EXPECT_EQ(Real(first, aim), 270);
    RunFrames(1639);
    ExpectAimed(first, Trace(first, 1)[0], Burst({-44, -22, 0, 22, 44}, 3, 2), "first form burst");
    EXPECT_EQ(Real(first, "orb1"), 270);
    TearDown();
    // The second form's phase 3 fires from the side guns along left and right.
    const int second = CreateAt("obj_musashi2", xv_ + 120, yv_ + 40);
    EXPECT_EQ(Real(second, "left"), 270);
    EXPECT_EQ(Real(second, "right"), 270);
    CreateAt("obj_ctrl_bosstext", xv_, yv_);  // its dialogue ends and releases the form
    // Released, its clock reads 118 + k in its k-th step from the second; phase 3 comes at 1220.
    int ready_steps = 0;
    for (int s = 0; s < 2000 && ready_steps < 1171; ++s) {
        if (Real(second, "ready") == 1) ++ready_steps;
        RunFrames(1);
    }
    ASSERT_EQ(ready_steps, 1171);
    ASSERT_EQ(Real(second, "atk_phase"), 3);
    ASSERT_EQ(Real(second, "atk_timer"), 34);
    const auto side = {0.0, 20.0, 50.0, 80.0, -20.0, -50.0, -80.0};
    ExpectAimed(second, Trace(second, 1)[0],
                Turns(b2, 3, "right", side, 20, 36) + Turns(b2, 3, "left", side, -20, 36) +
                    Turns(b4, 2, "", {270, 285, 255, 315, 225}, 0, 36),
                "second form phase 3");
    EXPECT_EQ(Real(second, "left"), 270);
}

TEST_F(StageFourBoss, TheSecondFormsLowerHalfFollowsIt) {
    SetGlobal("threatlevel", 1);
    const int form = CreateAt("obj_musashi2", xv_ + 120, yv_ + 120);
    EXPECT_EQ(Real(form, "ready"), 0);
    EXPECT_EQ(Count("obj_musashi2body"), 0);
    RunFrames(1);
    ASSERT_EQ(Count("obj_musashi2body"), 1);
    const int body = int(Real(form, "tur1"));
    for (int s = 0; s < 60; ++s) {
        RunFrames(1);
        EXPECT_EQ(Real(body, "x"), Real(form, "x"));
        EXPECT_EQ(Real(body, "y"), Real(form, "y"));
    }
    // Held, it still makes for its first station, the top centre, with the drift on top.
    EXPECT_NEAR(Real(form, "y"), yv_ + 40, 0.15);
    EXPECT_EQ(Real(form, "timer"), 0);
}

TEST_F(StageFourBoss, EachFormShotDownMakesItsWrecksNextFormAndDialogueInOrder) {
    struct Case {
        const char* form;
        std::vector<std::string> made;  // in creation order
        const char* held;               // the form the new dialogue holds, if any
        double page;
    };
    const std::vector<Case> cases = {
        {"obj_musashi1", {"obj_bossufofried", "obj_musashi2", "obj_ctrl_bosstext"}, "obj_musashi2", 2},
        {"obj_musashi2",
         {"obj_bfo2topfried", "obj_musashi3", "obj_bfo2bottomfried", "obj_ctrl_bosstext"},
         "obj_musashi3",
         3},
        {"obj_musashi3", {"obj_musashifried", "obj_ctrl_bosstext"}, nullptr, 4},
    };
    for (const Case& c : cases) {
        const int form = Form(c.form, 2, 1);
        RunFrames(1);
        const int bullet = CreateAt("obj_bullet2", xv_ + 30, yv_ + 200);
        NewInstances forms("obj_en_boss_air"), wrecks("obj_en_dead"), boxes("obj_ctrl_bosstext"),
            generators("boom_gen_obj");
        Set(form, "enemyHP", 0);  // shot down
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << c.form;
        std::vector<int> ids = forms.Take();
        for (const int id : wrecks.Take()) ids.push_back(id);
        for (const int id : boxes.Take()) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(Names(ids), c.made) << c.form;
        // The explosion first; every bullet a coin; the lower half gone with its form.
        EXPECT_EQ(generators.Take().size(), 1u) << c.form;
        EXPECT_EQ(Count("obj_bullettarget"), 0) << c.form;
        EXPECT_EQ(Names({bullet}), std::vector<std::string>{"obj_coin"}) << c.form;
        EXPECT_EQ(Count("obj_musashi2body"), 0) << c.form;
        EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_ctrl_bosstext"))), "phase"), c.page) << c.form;
        if (c.held != nullptr) {
            const int next = int(FirstInstance(ObjectIndex(c.held)));
            EXPECT_EQ(Real(next, "ready"), 0) << c.form;
            EXPECT_EQ(Real(next, "can_damage"), 0) << c.form;
        }
        TearDown();
    }
}

// The boss-rush count: no damage, each form released as soon as its dialogue lets it go.
TEST_F(StageFourBoss, TimedOutTheChainHandsOverFormToFormAtItsStepCounts) {
    SetGlobal("threatlevel", 1);
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int first = CreateAt("obj_musashi1", xv_ + 120, yv_ - 334);
    NewInstances forms("obj_en_boss_air"), wrecks("obj_en_dead"), boxes("obj_ctrl_bosstext");
    auto made = [&]() {
        std::vector<int> ids = forms.Take();
        for (const int id : wrecks.Take()) ids.push_back(id);
        for (const int id : boxes.Take()) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Steps of the form's life (first form) or steps in which it was released (the others).
    auto life = [](int form, bool count_ready) {
        int steps = 0;
        for (int s = 0; s < 12000 && Alive(form); ++s) {
            if (!count_ready || Real(form, "ready") == 1) ++steps;
            RunFrames(1);
        }
        return steps;
    };
    EXPECT_EQ(life(first, false), 4981);
    std::vector<int> ids = made();
    ASSERT_EQ(Names(ids),
              (std::vector<std::string>{"obj_bossufofried", "obj_ctrl_bosstext", "obj_musashi2"}));
    EXPECT_EQ(Real(ids[1], "phase"), 2);
    const int second = ids[2];
    EXPECT_EQ(Real(second, "ready"), 0);
    EXPECT_EQ(Real(second, "can_damage"), 1);  // the dialogue came before it

    EXPECT_EQ(life(second, true), 4903);
    ids = made();
    ASSERT_EQ(Names(ids), (std::vector<std::string>{"obj_bfo2topfried", "obj_bfo2bottomfried", "obj_musashi3",
                                                    "obj_ctrl_bosstext"}));
    EXPECT_EQ(Real(ids[3], "phase"), 3);
    EXPECT_EQ(Count("obj_musashi2body"), 0);
    const int third = ids[2];
    EXPECT_EQ(Real(third, "ready"), 0);
    EXPECT_EQ(Real(third, "can_damage"), 0);

    EXPECT_EQ(life(third, true), 7543);
    ids = made();
    ASSERT_EQ(Names(ids),
              (std::vector<std::string>{"obj_musashifried", "obj_bfo2bottomfried", "obj_ctrl_bosstext"}));
    EXPECT_EQ(Real(ids[2], "phase"), 4);
    EXPECT_EQ(Count("obj_en_boss_air"), 0);
}

}  // namespace

}  // namespace stage4_boss_test
}  // namespace
