// The stage-4 boss's third form through the real game: its seven patterns at every difficulty from
// its one gun, the guard fan, and the first rows of its timeline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_code/stage4_boss_cases.h"

namespace {
namespace stage4_form3_test {
using namespace game_test;

namespace {

const char *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";
constexpr double kGunX = -9;

// From the gun along aim, or a fixed heading.
AimedVolley Aim(const char* object, double speed, std::initializer_list<double> turns) {
    return Turns(object, speed, "aim", turns, kGunX);
}
AimedVolley Fixed(const char* object, double speed, std::initializer_list<double> headings) {
    return Turns(object, speed, "", headings, kGunX);
}

// The three rows of the fans of phases 7 and 1.
AimedVolley Rows(const char* object, double s1, double s2, double s3) {
    return Aim(object, s1, {-40, -10, 10, 40}) + Aim(object, s2, {-25, 0, 25}) + Aim(object, s3, {-10, 10});
}

// Four arms of three: on the arm, then twice at the arm minus 2 (the doubled 268 is intended).
AimedVolley Ring(const char* object, double speed, double turn) {
    AimedVolley v;
    for (const double arm : {270.0, 180.0, 90.0, 0.0})
        v = v + Fixed(object, speed, {arm + turn, arm - 2 + turn, arm - 2 + turn});
    return v;
}

std::vector<FormCase> ThirdFormCases() {
    const char* m = "obj_musashi3";
    const std::vector<int> beat = {15, 30, 45, 55, 65, 70, 75, 80, 83, 86, 89};
    auto counts = [](size_t n) { return std::vector<size_t>(11, n); };
    const AimedVolley spread3 = Fixed(b2, 5, {270, 303, 237, 336, 204});
    return {
        // Phase 7: two fans of nine, the second restarting the cycle.
        {m,
         3,
         {{"atk_phase", 7}},
         55,
         {25, 55},
         {9, 9},
         {{4, 3, 2}, 274.8735657, 0, 80, 274.8735657},
         {{25, Rows(b2, 4, 3, 2)}, {55, Rows(b4, 2, 3, 4)}},
         {{"atk_timer", 0}}},
        {m,
         2,
         {{"atk_phase", 7}},
         55,
         {25, 55},
         {9, 9},
         {{3, 2, 1}, 274.8735657, 0, 80, 274.8735657},
         {{25, Rows(b2, 3, 2, 1)}, {55, Rows(b4, 1, 2, 3)}}},
        {m,
         1,
         {{"atk_phase", 7}},
         85,
         {35, 85},
         {9, 9},
         {{3, 2, 1}, 274.8735657, 0, 80, 274.8735657},
         {{35, Rows(b2, 3, 2, 1)}, {85, Rows(b4, 1, 2, 3)}}},
        // Phase 1: the same fans with a single bullet of the other kind along aim.
        {m,
         3,
         {{"atk_phase", 1}},
         66,
         {22, 44, 66},
         {10, 10, 10},
         {{5, 4, 3, 2}, 274.8735657, 0, 80, 274.8735657},
         {{22, Rows(b2, 5, 4, 3) + Aim(b4, 2, {0})}, {44, Rows(b4, 2, 3, 4) + Aim(b2, 5, {0})}}},
        {m,
         2,
         {{"atk_phase", 1}},
         55,
         {25, 55},
         {10, 10},
         {{4, 3, 2, 1}, 274.8735657, 0, 80, 274.8735657},
         {{25, Rows(b2, 4, 3, 2) + Aim(b4, 1, {0})}}},
        {m,
         1,
         {{"atk_phase", 1}},
         85,
         {35, 85},
         {10, 10},
         {{4, 3, 2, 1}, 274.8735657, 0, 80, 274.8735657},
         {{85, Rows(b4, 1, 2, 3) + Aim(b2, 4, {0})}}},
        // Phase 2: aimed bursts on the beat, the silent spread every 30 steps, a 135-step loop.
        {m,
         3,
         {{"atk_phase", 2}},
         150,
         {15, 30, 45, 55, 60, 65, 70, 75, 80, 83, 86, 89, 90, 120, 150},
         {5, 10, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
         {{5}, 314.9200134, -2, 2, 314.8735657},
         {{30, Aim(b4, 5, {0, -1, 1, -2, 2}) + spread3}, {150, Aim(b4, 5, {0, -1, 1, -2, 2})}}},
        {m,
         1,
         {{"atk_phase", 2}},
         135,
         {15, 30, 45, 55, 60, 65, 70, 75, 80, 83, 86, 89, 90, 120},
         {3, 8, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 5, 5},
         {{3}, 314.9200134, -1, 1, 270},
         {{15, Aim(b4, 3, {0, -1, 1})}, {60, Fixed(b2, 3, {270, 303, 237, 336, 204})}},
         {{"atk_timer", 0}}},
        {m,
         2,
         {{"atk_phase", 2}},
         30,
         {15, 30},
         {5, 10},
         {{4}, 314.9200134, -2, 2, 314.8735657},
         {{30, Aim(b4, 4, {0, -1, 1, -2, 2}) + Fixed(b2, 4, {270, 303, 237, 336, 204})}}},
        // Phase 3: two counter-turning rings and a slow aimed bullet; atk_angle2 carries on.
        {m,
         3,
         {{"atk_phase", 3}},
         20,
         {10, 20},
         {25, 25},
         {{4, 3, 1}, 270, -180, 178, 278},
         {{10, Ring(b2, 4, 0) + Ring(b4, 3, 0) + Aim(b2, 1, {0})},
          {20, Ring(b2, 4, 8) + Ring(b4, 3, -12) + Aim(b2, 1, {0})}},
         {{"atk_angle", 16}, {"atk_angle2", 24}}},
        {m,
         2,
         {{"atk_phase", 3}, {"atk_angle2", 45}},
         12,
         {12},
         {25},
         {{3, 2, 1}, 270, -180, 178, 270},
         {{12, Ring(b2, 3, 0) + Ring(b4, 2, -45) + Aim(b2, 1, {0})}},
         {{"atk_angle", 10}, {"atk_angle2", 60}}},
        {m,
         1,
         {{"atk_phase", 3}},
         36,
         {18, 36},
         {25, 25},
         {{3, 2, 1}, 270, -180, 178, 280},
         {},
         {{"atk_angle", 20}, {"atk_angle2", 30}}},
        // Phases 4 to 6: a ring turned by atk_angle and an aimed group on the beat, a 120-step loop.
        {m,
         3,
         {{"atk_phase", 4}},
         120,
         beat,
         counts(13),
         {{5, 3}, 270, -180, 178, 330},
         {{15, Ring(b4, 5, 0) + Aim(b2, 3, {0})}, {30, Ring(b4, 5, 6) + Aim(b2, 3, {0})}},
         {{"atk_angle", 66}, {"atk_timer", 0}}},
        {m,
         1,
         {{"atk_phase", 4}},
         15,
         {15},
         {13},
         {{3, 2}, 270, -180, 178, 270},
         {{15, Ring(b4, 3, 0) + Aim(b2, 2, {0})}},
         {{"atk_angle", 8}}},
        {m,
         1,
         {{"atk_phase", 5}},
         30,
         {15, 30},
         {15, 15},
         {{4, 3}, 270, -180, 178, 258},
         {{15, Ring(b4, 4, 0) + Aim(b2, 3, {-2, 0, 2})}, {30, Ring(b4, 4, -12) + Aim(b2, 3, {-2, 0, 2})}},
         {{"atk_angle", -24}}},
        {m,
         3,
         {{"atk_phase", 5}},
         120,
         beat,
         counts(15),
         {{5, 4}, 270, -180, 178, 190},
         {},
         {{"atk_angle", -88}}},
        {m,
         2,
         {{"atk_phase", 6}},
         120,
         beat,
         counts(16),
         {{5}, 270, -180, 178, 60},
         {{15, Ring(b4, 5, 0) + Aim(b2, 5, {-3, -1, 1, 3})}},
         {{"atk_angle", 165}}},
        {m,
         3,
         {{"atk_phase", 6}},
         15,
         {15},
         {16},
         {{5, 4}, 270, -180, 178, 270},
         {{15, Ring(b4, 5, 0) + Aim(b2, 4, {-3, -1, 1, 3})}},
         {{"atk_angle", 10}}},
    };
}

TEST_F(StageFourBoss, TheThirdFormFiresEveryPatternFromItsGunAtEveryDifficulty) {
    ExpectForms(ThirdFormCases());
}

TEST_F(StageFourBoss, TheThirdFormsGuardFanMeetsAShipLevelWithItOrAbove) {
    const int form = Form("obj_musashi3", 1, 0);
    const int target = Target();
    // Far below: the counter cycles, nothing fires.
    NewInstances bullets("obj_bullettarget");
    RunFrames(10);
    EXPECT_TRUE(bullets.Take().empty());
    // Above the form (the ship level with its origin or higher): five fast bullets every fifth step.
    RunFrames(1);
    Set(target, "x", xv_ + 200);
    Set(target, "y", yv_ + 10);
    for (int s = 1; s <= 10; ++s) {
        const Volley volley = Trace(form, 1)[0];
        if (s % 5 != 4) {
            EXPECT_TRUE(volley.empty()) << s;
            continue;
        }
        ExpectAimed(form, volley, Turns(b3, 8, "aim", {0, 5, 10, -5, -10}, kGunX), "guard fan");
    }
}

TEST_F(StageFourBoss, TheThirdFormsClockJumpsTo119AndStartsPatternSevenAt120) {
    const int form = Form("obj_musashi3", 2, 0);
    EXPECT_EQ(Real(form, "enemyHP_max"), 4000);
    CreateAt("obj_ctrl_bosstext", xv_, yv_);  // held until its dialogue ends
    for (int s = 0; s < 600 && Real(form, "ready") != 1; ++s) {
        RunFrames(1);
        EXPECT_EQ(Real(form, "timer"), 0);
    }
    ASSERT_EQ(Real(form, "ready"), 1);
    RunFrames(1);
    EXPECT_EQ(Real(form, "timer"), 119);
    RunFrames(1);
    EXPECT_EQ(Real(form, "timer"), 120);
    EXPECT_EQ(Real(form, "atk_phase"), 7);
    EXPECT_EQ(Real(form, "atk_timer"), 0);
    EXPECT_EQ(Real(form, "can_collide"), 1);
    RunFrames(120);
    EXPECT_EQ(Real(form, "atk_phase"), 1);
    EXPECT_EQ(Real(form, "atk_timer"), 0);
}

}  // namespace

}  // namespace stage4_form3_test
}  // namespace
