// The stage-5 boss's three forms through the real game: every pattern at every difficulty from its
// points with their own aims, the first form's entry, shield and timeline, a held form, each form's
// ending in its order, the whole chain timed out, and the wrecks' fall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/stage5_boss_cases.h"

namespace {
namespace stage5_boss_test {
using namespace game_test;
using namespace game_test::stage5;

namespace {

using StageFiveBoss = StageFourBoss;

TEST_F(StageFiveBoss, TheFirstFormFiresEveryPatternAtEveryDifficulty) {
    ExpectForms(FirstFormCases());
}

TEST_F(StageFiveBoss, TheSecondFormFiresEveryPatternAtEveryDifficulty) {
    ExpectForms(SecondFormCases());
}

TEST_F(StageFiveBoss, TheThirdFormFiresEveryPatternAtEveryDifficulty) {
    ExpectForms(ThirdFormCases());
}

// Each form's aim points, as offsets from the form.
struct AimPoint {
    const char* aim;
    double dx, dy;
};
struct FormAims {
    const char* form;
    std::vector<AimPoint> points;
};
const std::vector<FormAims> kFormAims = {
    {"obj_st5boss1", {{"head", 0, -24}, {"left", -44, 4}, {"right", 44, 4}}},
    {"obj_st5boss2",
     {{"head", 0, -36}, {"left", -42, 8}, {"right", 42, 8}, {"orbleft", -30, 50}, {"orbright", 30, 50}}},
    {"obj_st5boss3", {{"left", -67, 65}, {"right", 67, 65}, {"leftorb", -55, 0}, {"rightorb", 55, 0}}},
};

TEST_F(StageFiveBoss, EveryAimStartsStraightDownThenAimsFromItsPointAndStaysWithoutATarget) {
    for (const FormAims& f : kFormAims) {
        SetGlobal("threatlevel", 2);
        const int form = CreateAt(f.form, xv_ + 120, yv_ + 80);
        for (const AimPoint& p : f.points) EXPECT_EQ(Real(form, p.aim), 270) << f.form << " " << p.aim;
        Set(form, "vspeed", 0);  // at rest
        const int target = CreateAt("obj_hitbox", xv_ + 30, yv_ + 290);
        RunFrames(1);
        for (const AimPoint& p : f.points) {
            const double dx = Real(target, "x") - (Real(form, "x") + p.dx);
            const double dy = Real(target, "y") - (Real(form, "y") + p.dy);
            // Measured before the form's drift of 0.1 in its step.
            EXPECT_NEAR(Real(form, p.aim), Wrapped(std::atan2(-dy, dx) * 180 / M_PI), 0.05)
                << f.form << " " << p.aim;
        }
        const double kept = Real(form, f.points.back().aim);
        DestroyAll("obj_hitbox");
        RunFrames(1);
        EXPECT_EQ(Real(form, f.points.back().aim), kept) << f.form;
        TearDown();
    }
}

TEST_F(StageFiveBoss, TheFirstFormSinksDriftsIsShieldedThenFollowsItsTimeline) {
    SetGlobal("threatlevel", 2);
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int form = CreateAt("obj_st5boss1", xv_ + 120, yv_ - 90);
    EXPECT_EQ(Real(form, "enemyHP_max"), 6000);
    EXPECT_EQ(Real(form, "ready"), 1);
    SetGlobal("threatlevel", 3);  // kept as it was at creation
    double vspeed = 2.75;
    int step = 0;
    while (Real(form, "vspeed") > 0 && step < 300) {
        RunFrames(1);
        ++step;
        EXPECT_EQ(Real(form, "can_damage"), 0) << step;
        if (Real(form, "vspeed") > 0) {
            vspeed += 0.01;
            EXPECT_NEAR(Real(form, "vspeed"), vspeed, 1e-4) << step;
        }
    }
    EXPECT_EQ(Real(form, "dif"), 2);
    EXPECT_GE(Real(form, "y"), yv_ + 104);
    // Drifting on the rest line, still shielded until the clock reaches 180.
    double low = 1e9, high = -1e9;
    while (step < 179) {
        RunFrames(1);
        ++step;
        low = std::min(low, Real(form, "y"));
        high = std::max(high, Real(form, "y"));
        EXPECT_EQ(Real(form, "can_damage"), 0) << step;
    }
    EXPECT_GE(low, yv_ + 104 - 6.2);
    EXPECT_LE(high, yv_ + 104 + 6.2);
    RunFrames(1);
    EXPECT_EQ(Real(form, "timer"), 180);
    EXPECT_EQ(Real(form, "can_damage"), 1);
    // It travels only once the clock is past 240: to the top centre, 2 pixels a step.
    const double x = Real(form, "x"), y = Real(form, "y");
    RunFrames(61);
    EXPECT_EQ(Real(form, "x"), x);
    EXPECT_NEAR(Real(form, "y"), y, 6.2);
    RunFrames(1);
    EXPECT_LT(Real(form, "y"), y - 1.5);
    // The rows of the first pass.
    struct Row {
        int timer;
        double phase, phase2, movement;
    };
    for (const Row r :
         {Row{300, 1, 0, 1}, Row{420, 1, 0, 3}, Row{700, 2, 0, 1}, Row{820, 2, 0, 4}, Row{1120, 3, 0, 1},
          Row{1920, 0, 0, 2}, Row{2000, 4, 1, 2}, Row{2840, 10, 1, 2}, Row{2999, 10, 1, 3}}) {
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
    EXPECT_EQ(Real(form, "can_damage"), 1);  // open all through the second pass
    RunFrames(1);
    EXPECT_EQ(Real(form, "timer"), 180);
    EXPECT_EQ(Real(form, "can_damage"), 1);
}

TEST_F(StageFiveBoss, AHeldFormKeepsCountingFiringAndItsShieldRuleWithItsClockStanding) {
    struct Case {
        int held_at;  // the timer the hold begins on
        bool fires;
        double can_damage;
    };
    // Off a row, pattern 1 runs on; on its starting row (300) it starts again every step; the
    // shield follows the clock alone (closed below 180 on the first pass).
    for (const Case c : {Case{310, true, 1}, Case{300, false, 1}, Case{170, false, 0}}) {
        const int form = Form("obj_st5boss1", 3, 1);
        Set(form, "vspeed", 0);
        RunFrames(c.held_at);
        ASSERT_EQ(Real(form, "timer"), c.held_at);
        CreateAt("obj_ctrl_bosstext", xv_, yv_);
        NewInstances bullets("obj_bullettarget");
        for (int s = 1; s <= 60; ++s) {
            RunFrames(1);
            EXPECT_EQ(Real(form, "timer"), c.held_at) << c.held_at << " step " << s;
            if (c.held_at == 310) {
                EXPECT_EQ(Real(form, "atk_timer"), 10 + s) << "step " << s;
            }
            if (c.held_at == 300) {
                EXPECT_EQ(Real(form, "atk_timer"), 0) << "step " << s;
            }
            EXPECT_EQ(Real(form, "can_damage"), c.can_damage) << c.held_at << " step " << s;
        }
        EXPECT_EQ(bullets.Take().empty(), !c.fires) << c.held_at;
        TearDown();
    }
    // The second form is held from its creation: it flies to the top centre, its clock at 0.
    SetGlobal("threatlevel", 1);
    const int second = CreateAt("obj_st5boss2", xv_ + 120, yv_ - 100);
    EXPECT_EQ(Real(second, "ready"), 0);
    RunFrames(90);
    EXPECT_EQ(Real(second, "timer"), 0);
    EXPECT_NEAR(Real(second, "x"), std::floor(xv_ + 120), 1e-4);
    EXPECT_NEAR(Real(second, "y"), std::floor(yv_ + 40) + 0.1, 1e-3);  // the drift on top
}

// Released from its first step, every form times out at its step count, the first counted from
// its creation.
TEST_F(StageFiveBoss, TimedOutTheChainHandsOverFormToFormAtItsStepCounts) {
    SetGlobal("threatlevel", 1);
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int first = CreateAt("obj_st5boss1", xv_ + 120, yv_ - 90);
    NewInstances forms("obj_en_boss_air"), wrecks("obj_en_dead"), boxes("obj_ctrl_bosstext"),
        items("obj_powerup"), generators("boom_gen_obj");
    auto made = [&]() {
        std::vector<int> ids = forms.Take();
        for (const int id : wrecks.Take()) ids.push_back(id);
        for (const int id : boxes.Take()) ids.push_back(id);
        for (const int id : items.Take()) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Each form's release comes with its dialogue's end; a form that is not yet released is not
    // counted.
    auto life = [](int form) {
        int steps = 0;
        for (int s = 0; s < 12000 && Alive(form); ++s) {
            if (Real(form, "ready") == 1) ++steps;
            RunFrames(1);
        }
        return steps;
    };
    EXPECT_EQ(life(first), 5821);
    std::vector<int> ids = made();
    ASSERT_EQ(Names(ids), (std::vector<std::string>{"obj_st5boss1fried", "obj_st5boss2", "obj_powerup",
                                                    "obj_ctrl_bosstext"}));
    EXPECT_EQ(Real(ids[3], "phase"), 2);
    EXPECT_EQ(Real(ids[1], "ready"), 0);
    EXPECT_EQ(life(ids[1]), 5643);
    ids = made();
    ASSERT_EQ(Names(ids), (std::vector<std::string>{"obj_st5boss2fried", "obj_st5boss3", "obj_powerup",
                                                    "obj_ctrl_bosstext"}));
    EXPECT_EQ(Real(ids[3], "phase"), 3);
    EXPECT_EQ(life(ids[1]), 6863);
    ids = made();
    ASSERT_EQ(Names(ids), (std::vector<std::string>{"obj_st5boss3fried", "obj_ctrl_bosstext"}));
    EXPECT_EQ(Real(ids[1], "phase"), 4);
    EXPECT_EQ(Count("obj_en_boss_air"), 0);
    EXPECT_TRUE(generators.Take().empty());  // a time-out comes without the explosion
}

TEST_F(StageFiveBoss, EachFormShotDownLeavesItsWreckNextFormItemAndDialogueInOrder) {
    struct Case {
        const char* form;
        std::vector<std::string> made;  // in creation order
        double next_dy;                 // the next form's place below the view's top
        double page;
    };
    const std::vector<Case> cases = {
        {"obj_st5boss1", {"obj_st5boss1fried", "obj_st5boss2", "obj_powerup", "obj_ctrl_bosstext"}, -100, 2},
        {"obj_st5boss2", {"obj_st5boss2fried", "obj_st5boss3", "obj_powerup", "obj_ctrl_bosstext"}, -90, 3},
        {"obj_st5boss3", {"obj_st5boss3fried", "obj_ctrl_bosstext"}, 0, 4},
    };
    for (const Case& c : cases) {
        const int form = Form(c.form, 2, 1);
        for (const auto& [name, value] : Released({})) Set(form, name, value);
        RunFrames(1);
        const double fx = Real(form, "x"), fy = Real(form, "y");
        const int bullets[] = {CreateAt("obj_bullet2", xv_ + 30, yv_ + 200),
                               CreateAt("obj_bullet4", xv_ + 200, yv_ + 250)};
        RunScript(pvl_Script_scr_stopallsnd);
        NewInstances forms("obj_en_boss_air"), wrecks("obj_en_dead"), boxes("obj_ctrl_bosstext"),
            items("obj_powerup"), generators("boom_gen_obj");
        Set(form, "enemyHP", 0);  // shot down
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << c.form;
        std::vector<int> ids = forms.Take();
        for (const int id : wrecks.Take()) ids.push_back(id);
        for (const int id : boxes.Take()) ids.push_back(id);
        for (const int id : items.Take()) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        ASSERT_EQ(Names(ids), c.made) << c.form;
        // The wreck, the item and the dialogue where the form was; the next form above the view.
        for (const int id : ids) {
            const std::string name = Names({id})[0];
            const bool next = name.rfind("obj_st5boss", 0) == 0 && name.find("fried") == std::string::npos;
            const double wx = next ? xv_ + 120 : fx, wy = next ? yv_ + c.next_dy : fy;
            EXPECT_NEAR(Real(id, "x"), wx, next ? 3.1 : 0.5) << c.form << " " << name;
            EXPECT_NEAR(Real(id, "y"), wy, next ? 3.2 : 0.5) << c.form << " " << name;
            if (next) {
                EXPECT_EQ(Real(id, "ready"), 0) << name;
                EXPECT_EQ(Real(id, "can_damage"), 0) << name;
            }
        }
        EXPECT_EQ(Real(ids.back(), "phase"), c.page) << c.form;
        // The explosion first; every bullet a coin in its place; the boss death sound.
        EXPECT_EQ(generators.Take().size(), 1u) << c.form;
        EXPECT_EQ(Count("obj_bullettarget"), 0) << c.form;
        for (const int bullet : bullets)
            EXPECT_EQ(Names({bullet}), std::vector<std::string>{"obj_coin"}) << c.form;
        EXPECT_TRUE(Truth(Call("audio_is_playing", {double(res::snd_en_groundbossdeath)}))) << c.form;
        RunScript(pvl_Script_scr_stopallsnd);
        TearDown();
    }
}

TEST_F(StageFiveBoss, EachWreckFallsShrinksAndSmokesFor150StepsThenBlinksOut) {
    struct Case {
        const char* wreck;
        double created_angle;
    };
    for (const Case c :
         {Case{"obj_st5boss1fried", 180}, Case{"obj_st5boss2fried", 0}, Case{"obj_st5boss3fried", 0}}) {
        const double y0 = yv_ + 60;
        const int wreck = CreateAt(c.wreck, xv_ + 120, y0);
        EXPECT_EQ(Real(wreck, "image_angle"), c.created_angle) << c.wreck;
        NewInstances puffs("obj_emitsmokesmall"), blinks("obj_medalgenblink");
        std::vector<double> puff_scales;
        for (int step = 1; step <= 150; ++step) {
            RunFrames(1);
            for (const int puff : puffs.Take()) {
                EXPECT_EQ(step % 10, 0) << c.wreck;
                puff_scales.push_back(Real(puff, "image_xscale"));
                EXPECT_NEAR(Real(puff, "image_alpha"), Real(puff, "image_xscale"), 1e-6);
            }
            if (step < 150) {
                EXPECT_EQ(Real(wreck, "image_angle"), 270) << c.wreck;
                EXPECT_NEAR(Real(wreck, "image_xscale"), 1 - 0.005 * step, 1e-5) << c.wreck << " " << step;
            }
        }
        ASSERT_EQ(puff_scales.size(), 15u) << c.wreck;
        for (size_t k = 0; k < 15; ++k)
            EXPECT_NEAR(puff_scales[k], 1.005 - 0.05 * double(k + 1), 1e-5) << c.wreck;
        EXPECT_FALSE(Alive(wreck)) << c.wreck;
        const std::vector<int> blink = blinks.Take();
        ASSERT_EQ(blink.size(), 1u) << c.wreck;
        EXPECT_NEAR(Real(blink[0], "y") - y0, 111.75, 0.05) << c.wreck;
        TearDown();
    }
}

}  // namespace

}  // namespace stage5_boss_test
}  // namespace
