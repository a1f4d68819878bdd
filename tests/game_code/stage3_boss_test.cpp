// The stage-3 boss chain through the real game: each form alone on the field with a still, far
// target, its bullets recorded step by step for every pattern and difficulty; the time-outs of the
// three forms and what each ending creates, in order; the holds of the dialogue; the battleship's
// entry with its hull; the third form's guard spread and its firing frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/boss_fixture.h"

class CInstance;
void pvl_Object_obj_battleshipbody_Draw_0(CInstance* self, CInstance* other);

namespace {
namespace stage3_boss_test {
using namespace game_test;

namespace {

// The heading from an offset of the form to the far target (7000 right and below the form).
double Toward(double dx, double dy) {
    return Wrapped(-std::atan2(7000 - dy, 7000 - dx) * 180 / M_PI);
}

class StageThreeBoss : public BossTest {
protected:
    StageThreeBoss() { parts_ = {"obj_battleshipbody"}; }
    void SetUp() override {
        for (const char* name : {"chain", "myscore", "countdown"}) SetGlobal(name, 0);
        BossTest::SetUp();
    }
};

const char *b1 = "obj_bullet1", *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";

// Four headings turned by a from one point.
void Cross(Volley& v, const char* object, double speed, double a, double dx = 0, double dy = 0) {
    for (const double base : {270.0, 180.0, 90.0, 0.0}) v.push_back({object, speed, base + a, dx, dy});
}

std::vector<PatternCase> BattleshipCases() {
    const double aim = 315, orb1 = Toward(-52, 90), orb2 = Toward(52, 90);
    // The ring, the aimed fan and the cross at the speeds of difficulties 1 and 2.
    auto ring = [](double speed) {
        Volley v;  // the right orb's port first
        for (const double side : {52.0, -52.0})
            for (const double d : {270, 180, 90, 0}) v.push_back({b4, speed, d, side, 90});
        return v;
    };
    Volley fan;
    for (const double t : {0, -20, -40, 20, 40}) fan.push_back({b3, 5, aim + t});
    Volley fan_hard;
    for (const double t : {0, -3, -6, 3, 6, -42, -45, -48, 42, 45, 48}) fan_hard.push_back({b3, 5, aim + t});
    auto cross = [](double speed2, double speed4, double speed1) {
        Volley v;
        Cross(v, b2, speed2, 0);
        Cross(v, b4, speed4, 45);
        Cross(v, b1, speed1, 22);
        Cross(v, b1, speed1, 22 + 180);
        return v;
    };
    const Volley orbs = {{b3, 5, orb1 + 33, -52, 90},
                         {b3, 5, orb2 + 33, 52, 90},
                         {b3, 5, orb1 - 33, -52, 90},
                         {b3, 5, orb2 - 33, 52, 90}};
    Volley fan_a = {{b2, 2, aim + 10}}, fan_b = {{b2, 4, aim - 10}, {b4, 5, aim}};
    for (int k = 1; k <= 9; ++k) {
        fan_a.push_back({b2, 2, aim - 10 * k});
        fan_b.push_back({b2, 4, aim + 10 * k});
    }
    const Volley burst = {
        {b4, 5, aim}, {b4, 5, aim - 2}, {b4, 5, aim + 2}, {b4, 5, aim - 4}, {b4, 5, aim + 4}};
    const char* ship = "obj_battleship";
    return {
        {ship, 1, {{"atk_phase", 1}}, 40, {12, 24, 36}, 8, {{2}, 270, -180, 90, 270}, ring(2)},
        {ship, 2, {{"atk_phase", 1}}, 40, {12, 24, 36}, 8, {{4}, 270, -180, 90, 270}, ring(4)},
        {ship,
         1,
         {{"atk_phase", 1}, {"atk_timer", 40}},
         12,
         {8},
         5,
         {{4}, 315.0028687, -40, 40, 315.0028687},
         {},
         {{"atk_timer", 2}}},
        {ship,
         2,
         {{"atk_phase", 1}, {"atk_timer", 40}},
         12,
         {8},
         5,
         {{5}, 315.0028687, -40, 40, 315.0028687},
         fan,
         {{"atk_timer", 2}}},
        {ship,
         3,
         {{"atk_phase", 1}, {"atk_timer", 40}},
         12,
         {8},
         11,
         {{5}, 315.0028687, -48, 48, 315.0028687},
         fan_hard},
        {ship,
         1,
         {{"atk_phase", 2}},
         45,
         {5, 10, 15, 20, 45},
         16,
         {{3.5, 3, 2}, 270, -180, 135, 350},
         cross(3.5, 3, 2),
         {{"atk_angle", 90}, {"atk_timer", 5}}},
        {ship,
         2,
         {{"atk_phase", 2}},
         45,
         {5, 10, 15, 20, 45},
         16,
         {{4.5, 4, 3}, 270, -180, 135, 350},
         cross(4.5, 4, 3),
         {{"atk_angle", 90}, {"atk_timer", 5}}},
        {ship,
         3,
         {{"atk_phase", 2}},
         40,
         {5, 10, 15, 20},
         16,
         {{5.5, 5, 4}, 270, -180, 135, 285},
         {},
         {{"atk_angle", 40}, {"atk_timer", 0}}},
        {ship,
         2,
         {{"atk_phase", 3}},
         24,
         {8, 16, 24},
         4,
         {{5}, 348.5856018, -66.42559814, 0, 348.5922241},
         orbs},
        {ship, 1, {{"atk_phase2", 1}}, 20, {15}, 10, {{2}, 325.0057373, -100, 0, 325.0057373}, fan_a},
        {ship,
         2,
         {{"atk_phase2", 1}, {"atk_timer2", 20}},
         12,
         {10},
         11,
         {{4, 5}, 305.0036926, 0, 100, 305.0036926},
         fan_b,
         {{"atk_timer2", 32}}},
        {ship,
         3,
         {{"atk_phase2", 1}, {"atk_timer2", 50}},
         11,
         {10},
         5,
         {{5}, 315.0036926, -4, 4, 315.0036926},
         burst,
         {{"atk_timer2", 1}}},
        // Pattern 3 and the sweep fans together: the orb pairs come first.
        {ship,
         3,
         {{"atk_phase", 3}, {"atk_phase2", 1}, {"atk_timer2", 4}},
         8,
         {8},
         14,
         {{5, 4}, 348.5856018, -123.5827332, 0, 348.5856018}},
    };
}

std::vector<PatternCase> SecondFormCases() {
    const double orb1 = Toward(-27, 8), orb2 = Toward(27, 8);
    Volley fans;
    for (const auto& [base, dx] : {std::pair{orb1, -27.0}, std::pair{orb2, 27.0}})
        for (const auto& [object, speed, turn] : std::vector<std::tuple<const char*, double, double>>{
                 {b4, 3, -35}, {b1, 4, -25}, {b4, 3, 0}, {b1, 4, 25}, {b4, 3, 35}})
            fans.push_back({object, speed, base + turn, dx, 8});
    Volley pair_ring = {{b4, 3, orb1, -27, 8}, {b4, 3, orb2, 27, 8}};
    Cross(pair_ring, b3, 4, 0);
    for (const auto& [b, speed] : {std::pair{237.0, 3.0}, std::pair{212.0, 2.0}})
        for (const double d : {b, b - 90, b - 180, b - 270, 540 - b, 450 - b, 360 - b, 270 - b})
            pair_ring.push_back({b3, speed, d});
    Volley crosses;
    for (const double d : {270, 180, 90, 0}) {
        crosses.push_back({b2, 4, d, -27, 8});
        crosses.push_back({b2, 4, d, 27, 8});
    }
    const char* bee = "obj_notthebees";
    return {
        {bee,
         1,
         {{"atk_phase", 1}},
         75,
         {12, 24, 30, 62, 74},
         10,
         {{3, 4}, 280.1475525, -0.2210083008, 70, 280.1729736},
         fans},
        {bee,
         3,
         {{"atk_phase", 1}},
         30,
         {12, 24, 30},
         14,
         {{4, 5}, 285.1475525, -0.2210083008, 60, 285.1549377}},
        {bee,
         2,
         {{"atk_phase", 2}},
         48,
         {8, 24, 40, 48},
         2,
         {{3}, 315.1459045, -0.2209777832, 0, 315.1622925}},
        {bee,
         2,
         {{"atk_phase", 2}, {"atk_timer", 50}},
         6,
         {6},
         22,
         {{3, 4, 2}, 315.1450806, -168.1450806, 167.8549194, 315.1450806},
         pair_ring,
         {{"atk_timer", 0}}},
        {bee,
         2,
         {{"atk_phase", 3}},
         24,
         {8, 16, 24},
         8,
         {{4}, 270, -180, 90, 296},
         crosses,
         {{"atk_angle", 39}}},
        {bee, 3, {{"atk_phase", 3}}, 16, {8, 16}, 8, {{5}, 270, -180, 90, 280}, {}, {{"atk_angle", 20}}},
        {bee, 1, {{"atk_phase", 3}}, 8, {8}, 8, {{3}, 270, -180, 90, 270}, {}, {{"atk_angle", 15}}},
    };
}

std::vector<PatternCase> ThirdFormCases() {
    const double aim = Toward(-5, 20);
    Volley wide;
    for (const double d : {270, 259, 281, 237, 303, 204, 336, 171, 369}) wide.push_back({b2, 2, d, -5, 20});
    Volley stream = {{b3, 4, 270, -5, 20}, {b3, 4, 268, -5, 20}, {b3, 4, 272, -5, 20}};
    Volley stream_and_burst = stream;
    stream_and_burst.push_back({b2, 3, aim, -5, 20});
    Volley crosses;
    for (const double base : {270, 180, 90, 0})
        for (const double offset : {-2, -4, -6, 0, 2, 4, 6})
            crosses.push_back({offset == 0 ? b2 : b4, 5, base + offset, -5, 20});
    Cross(crosses, b2, 3, 0, -5, 20);
    const Volley hard_burst = {{b2, 5, aim - 15, -5, 20}, {b2, 5, aim, -5, 20}, {b2, 5, aim + 15, -5, 20}};
    const char* yam = "obj_yamada";
    return {
        {yam, 1, {{"atk_phase", 1}}, 50, {25, 50}, 9, {{2}, 270, -99, 99, 270}, wide},
        {yam, 3, {{"atk_phase", 1}}, 50, {25, 50}, 13, {{4}, 270, -60, 60, 270}},
        {yam, 1, {{"atk_phase", 2}}, 29, {15}, 3, {{4}, 270, -2, 2, 270}, stream},
        {yam,
         1,
         {{"atk_phase", 2}, {"atk_timer", 29}},
         1,
         {1},
         4,
         {{4, 3}, 270, -2, 45.10241699, 270},
         stream_and_burst},
        // The aimed burst alone at 60, 90 with the stream, nothing at 135 but the loop.
        {yam,
         3,
         {{"atk_phase", 2}, {"atk_timer", 59}},
         1,
         {1},
         3,
         {{5}, 300.102417, 0, 30, 300.102417},
         hard_burst},
        {yam, 2, {{"atk_phase", 2}, {"atk_timer", 134}}, 1, {}, 0, {}, {}, {{"atk_timer", 0}}},
        {yam,
         2,
         {{"atk_phase", 3}},
         25,
         {25},
         32,
         {{5, 3}, 268, -180, 178, 268},
         crosses,
         {{"atk_angle", 22}, {"atk_angle2", 15}}},
        {yam,
         3,
         {{"atk_phase", 3}},
         30,
         {15, 30},
         32,
         {{5, 3}, 268, -180, 178, 284},
         {},
         {{"atk_angle", 32}, {"atk_angle2", 24}}},
        {yam,
         2,
         {{"atk_phase", 4}, {"atk_timer", 14}},
         1,
         {1},
         3,
         {{5}, 270, -3, 3, 270},
         {{b3, 5, 270, -5, 20}, {b3, 5, 267, -5, 20}, {b3, 5, 273, -5, 20}}},
        {yam,
         1,
         {{"atk_phase", 4}, {"atk_timer", 59}},
         1,
         {1},
         1,
         {{4}, 315.102417, 0, 0, 315.102417},
         {{b2, 4, aim, -5, 20}}},
        {yam,
         1,
         {{"atk_phase", 5}, {"atk_timer", 59}},
         1,
         {1},
         1,
         {{5}, 315.102417, 0, 0, 315.102417},
         {{b2, 5, aim, -5, 20}}},
    };
}

TEST_F(StageThreeBoss, EveryPatternFiresItsVolleysOnItsStepsAtEveryDifficulty) {
    std::vector<PatternCase> cases = BattleshipCases();
    for (auto more : {SecondFormCases(), ThirdFormCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    // Each form stands still: no station, no descent; the battleship's timeline is past its rows.
    ExpectPatterns(cases, [](const PatternCase& c, int form) {
        Set(form, "movement", 0);
        Set(form, "vspeed", 0);
        if (std::string(c.form) == "obj_battleship") Set(form, "timer", 3000);
    });
}

// Each form released at once, as the boss rushes release it, and left alone: the step of its
// time-out, and what its ending creates, in order.
TEST_F(StageThreeBoss, EachFormTimesOutOnItsStepAndHandsOverInOrder) {
    struct Case {
        const char* form;
        int steps;
        std::vector<const char*> made;
        double phase;
    };
    for (const Case& c :
         {Case{"obj_battleship", 5021, {"obj_batfried", "obj_notthebees", "obj_ctrl_bosstext"}, 2},
          Case{"obj_notthebees", 4863, {"obj_beefried", "obj_ctrl_bosstext", "obj_yamada"}, 3},
          Case{"obj_yamada", 7543, {"obj_yamfried", "obj_ctrl_bosstext"}, 4}}) {
        const int form = Form(c.form, 2, 1);
        // The target straight below, far: the third form's following stays in the view.
        Set(int(FirstInstance(ObjectIndex("obj_hitbox"))), "x", xv_ + 120);
        RunFrames(c.steps - 1);
        ASSERT_TRUE(Alive(form)) << c.form;
        std::vector<NewInstances> made;
        for (const char* object : c.made) made.emplace_back(object);
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << c.form;
        int last = 0;
        for (size_t k = 0; k < made.size(); ++k) {
            const std::vector<int> fresh = made[k].Take();
            ASSERT_EQ(fresh.size(), 1u) << c.form << " " << c.made[k];
            EXPECT_GT(fresh[0], last) << c.form << " " << c.made[k];  // created after the one before
            last = fresh[0];
            if (std::string(c.made[k]) == "obj_ctrl_bosstext") {
                EXPECT_EQ(Real(fresh[0], "phase"), c.phase);
            }
            // A wreck left by a time-out is not marked.
            if (std::string(c.made[k]).find("fried") != std::string::npos) {
                EXPECT_EQ(Get(fresh[0], "drop").kind_of(), VALUE_UNSET) << c.form;
            }
        }
        // After a time-out the third form is made after the dialogue: held, but open to shots.
        if (std::string(c.form) == "obj_notthebees") {
            const int third = int(FirstInstance(ObjectIndex("obj_yamada")));
            EXPECT_EQ(Real(third, "ready"), 0);
            EXPECT_EQ(Real(third, "can_damage"), 1);
        }
        TearDown();
    }
}

TEST_F(StageThreeBoss, EachFormShotDownMarksItsWreckAndTheDialogueHoldsTheNextForm) {
    struct Case {
        const char* form;
        const char* wreck;
        const char* next;  // nullptr: the last form
        double phase;
    };
    for (const Case c : {Case{"obj_battleship", "obj_batfried", "obj_notthebees", 2},
                         Case{"obj_notthebees", "obj_beefried", "obj_yamada", 3},
                         Case{"obj_yamada", "obj_yamfried", nullptr, 4}}) {
        const int form = Form(c.form, 1, 1);
        const int bullet = CreateAt("obj_bullet2", xv_ + 30, yv_ + 200);
        Set(form, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << c.form;
        EXPECT_EQ(Real(bullet, "object_index"), ObjectIndex("obj_coin")) << c.form;
        ASSERT_EQ(Count(c.wreck), 1) << c.form;
        EXPECT_EQ(Real(int(FirstInstance(ObjectIndex(c.wreck))), "drop"), 1) << c.form;
        ASSERT_EQ(Count("obj_ctrl_bosstext"), 1) << c.form;
        EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_ctrl_bosstext"))), "phase"), c.phase) << c.form;
        if (c.next != nullptr) {
            ASSERT_EQ(Count(c.next), 1) << c.form;
            const int next = int(FirstInstance(ObjectIndex(c.next)));
            EXPECT_EQ(Real(next, "ready"), 0) << c.form;
            EXPECT_EQ(Real(next, "can_damage"), 0) << c.form;
        } else {
            EXPECT_EQ(Count("obj_en_boss_air"), 0);
        }
        TearDown();
    }
}

TEST_F(StageThreeBoss, AHeldFormGlidesToItsFirstPointButItsClockStands) {
    for (const char* form_name : {"obj_notthebees", "obj_yamada"}) {
        const int form = Form(form_name, 1, 0);
        RunFrames(60);
        EXPECT_EQ(Real(form, "timer"), 0) << form_name;
        // The first ready step jumps the clock from 1 to 119.
        Set(form, "ready", 1);
        RunFrames(1);
        EXPECT_EQ(Real(form, "timer"), 119) << form_name;
        RunFrames(1);
        EXPECT_EQ(Real(form, "timer"), 120) << form_name;
        TearDown();
    }
    // The third form becomes harmful to touch at 120 of its first pass.
    const int third = Form("obj_yamada", 1, 1);
    EXPECT_EQ(Real(third, "can_collide"), 0);
    RunFrames(2);
    EXPECT_EQ(Real(third, "can_collide"), 1);
    EXPECT_EQ(Real(third, "movement"), 2);
}

TEST_F(StageThreeBoss, TheBattleshipComesDownWithItsHullAndRestsAtItsLine) {
    SetGlobal("threatlevel", 1);
    const int boss = CreateAt("obj_battleship", xv_ + 120, yv_ - 334);
    RunFrames(1);
    ASSERT_EQ(Count("obj_battleshipbody"), 1);
    const int hull = int(FirstInstance(ObjectIndex("obj_battleshipbody")));
    EXPECT_EQ(Real(hull, "parent"), boss);
    int steps = 1;
    while (Real(boss, "vspeed") != 0 && steps < 300) {
        RunFrames(1);
        ++steps;
        EXPECT_EQ(Real(hull, "x"), Real(boss, "x"));
        EXPECT_EQ(Real(hull, "y"), Real(boss, "y"));
    }
    EXPECT_LT(steps, 300);
    EXPECT_GE(Real(boss, "y"), yv_ + 104);
    EXPECT_LT(Real(boss, "y"), yv_ + 104 + 5);
    EXPECT_EQ(Count("obj_ctrl_healthbar"), 1);
    // Shot down, it leaves its hull where it was.
    const double y = Real(boss, "y");
    Set(boss, "enemyHP", 0);
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    ASSERT_TRUE(Alive(hull));
    RunFrames(5);
    EXPECT_NEAR(Real(hull, "y"), y, 0.2);
    // The hull is drawn opaque whatever alpha was left set, and leaves it at 1.
    Call("draw_set_alpha", {0.3});
    RunEvent(hull, pvl_Object_obj_battleshipbody_Draw_0);
    EXPECT_EQ(Call("draw_get_alpha").real, 1);
}

TEST_F(StageThreeBoss, TheThirdFormsGuardSpreadFiresEveryFifthRunAtAPlayerLevelWithItOrAbove) {
    struct Case {
        double above;  // how far the hitbox is above the form
        size_t spreads;
    };
    for (const Case c : {Case{0, 4}, Case{40, 4}, Case{-0.01, 0}}) {
        SetGlobal("threatlevel", 1);
        const int form = CreateAt("obj_yamada", xv_ + 120, yv_ + 104);
        Set(form, "movement", 0);
        const int hitbox = CreateAt("obj_hitbox", xv_ + 60, yv_ + 104 - c.above);
        NewInstances bullets("obj_bullettarget");
        std::vector<int> steps;
        std::vector<int> fresh;
        for (int s = 1; s <= 20; ++s) {
            // The hitbox keeps its height against the bob.
            Set(hitbox, "y", Real(form, "y") - c.above);
            RunFrames(1);
            const std::vector<int> made = bullets.Take();
            if (made.empty()) continue;
            steps.push_back(s);
            fresh = made;
        }
        EXPECT_EQ(steps.size(), c.spreads) << c.above;
        if (c.spreads > 0) {
            EXPECT_EQ(steps, (std::vector<int>{5, 10, 15, 20}));
            ASSERT_EQ(fresh.size(), 5u);
            const double aim = Real(form, "aim");  // the same still target as the run before
            const double turns[5] = {0, 5, 10, -5, -10};
            for (size_t k = 0; k < 5; ++k) {
                EXPECT_NEAR(Real(fresh[k], "speed"), 8, 1e-6);
                EXPECT_NEAR(Wrapped(Real(fresh[k], "direction") - aim - turns[k] + 180), 180, 0.2) << k;
            }
        }
        TearDown();
    }
}

TEST_F(StageThreeBoss, TheThirdFormsFiringFrameCountsBackThroughTheWrapAfterAVolley) {
    const int form = Form("obj_yamada", 1, 0);
    Set(form, "movement", 0);
    Set(form, "atk_phase", 1);
    // Before the first volley it stays on frame 0 (the speed the form was made with is cancelled).
    for (int s = 0; s < 24; ++s) {
        RunFrames(1);
        EXPECT_EQ(std::floor(Real(form, "image_index")), 0) << s;
    }
    RunFrames(1);  // the wide fan at 25
    EXPECT_EQ(Real(form, "image_index"), 2);
    // Back by 0.1 a step in single precision: the twentieth step ends just below 0 and wraps to just
    // under 3, so frames 2, 1, 0 come round twice, about ten steps each. The second round ends a
    // hair above 0, which the routine's comparison takes for 0: there it rests until the next volley.
    Set(form, "atk_phase", 0);
    std::vector<int> frames;
    for (int s = 0; s < 80; ++s) {
        RunFrames(1);
        frames.push_back(int(std::floor(Real(form, "image_index"))));
    }
    std::vector<int> order, runs;
    for (size_t k = 0; k < frames.size(); ++k) {
        if (k == 0 || frames[k] != frames[k - 1]) {
            order.push_back(frames[k]);
            runs.push_back(0);
        }
        ++runs.back();
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0, 2, 1, 0}));
    for (size_t k = 1; k + 1 < runs.size(); ++k) {
        EXPECT_GE(runs[k], 9) << k;
        EXPECT_LE(runs[k], 11) << k;
    }
    EXPECT_EQ(Real(form, "image_speed"), 0);
    EXPECT_EQ(Real(form, "image_index"), 0);
}

}  // namespace

}  // namespace stage3_boss_test
}  // namespace
