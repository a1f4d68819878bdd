// The final boss through the real game: every pattern of its three forms from their muzzles, the
// muzzles by frame, the entry and timelines, each form shot down and timed out with what follows
// it, and the wreck.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game_code/final_boss_cases.h"

namespace {
namespace final_boss_test {
using namespace game_test;
// The fixture's Global, not the code::Global that the game's headers bring in.
using game_test::Global;

namespace {

const char *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";
constexpr From L = From::kLeft, R = From::kRight, O = From::kForm;

// Fixed headings from a muzzle or the form.
Bullets Fixed(const char* object, double speed, std::initializer_list<double> headings, From from) {
    return Along(object, {speed}, "", headings, from);
}
// Headings base + 45 k (k = 0 to 7) or base + 20 k (k = 0 to 5).
Bullets Every(const char* object, double speed, double base, double apart, int count, From from) {
    Bullets v;
    for (int k = 0; k < count; ++k) v.push_back({object, speed, "", base + apart * k, from});
    return v;
}

std::vector<FinalCase> FirstFormCases() {
    const char* f = "obj_rakuga";
    std::vector<FinalCase> cases;
    // Patterns 1 to 5: a cross from each muzzle every 5 steps, turned after each volley.
    struct Cross {
        double phase, speed, turn;
    };
    for (const Cross& c :
         {Cross{1, 3, 10}, Cross{2, 4, -10}, Cross{3, 5, 20}, Cross{4, 6, -20}, Cross{5, 6, 20}}) {
        const double a = c.turn;
        cases.push_back({f,
                         {{"atk_phase", c.phase}},
                         10,
                         {5, 10},
                         {4, 4},
                         {{5, Fixed(b2, c.speed, {270}, L) + Fixed(b2, c.speed, {270}, R) +
                                  Fixed(b2, c.speed, {90}, L) + Fixed(b2, c.speed, {90}, R)},
                          {10, Fixed(b2, c.speed, {270 + a}, L) + Fixed(b2, c.speed, {270 + a}, R) +
                                   Fixed(b2, c.speed, {90 + a}, L) + Fixed(b2, c.speed, {90 + a}, R)}},
                         {{"atk_angle", 2 * a}, {"atk_timer", 0}}});
    }
    // Pattern 6: aimed pairs, then rings of eight, the right one mirrored; 40 steps a period.
    cases.push_back({f,
                     {{"atk_phase", 6}},
                     80,
                     {5, 10, 15, 19, 39, 45, 50, 55, 59, 79},
                     {2, 2, 2, 16, 16, 2, 2, 2, 16, 16},
                     {{5, Along(b3, {6}, "arm1", {0}, L) + Along(b3, {6}, "arm2", {0}, R)},
                      {19, Every(b4, 3, 270, 45, 8, L) + Every(b4, 3, 270, 45, 8, R)},
                      {39, Every(b4, 3, 285, 45, 8, L) + Every(b4, 3, 255, 45, 8, R)}},
                     {{"atk_angle", 60}}});
    // Pattern 7: a fan of seven about each muzzle's aim, the left one's sixth at +30.
    cases.push_back({f,
                     {{"atk_phase", 7}},
                     30,
                     {5, 10, 15},
                     {14, 14, 14},
                     {{10, Along(b3, {7, 5, 4, 6, 5, 4, 6}, "arm1", {0, -25, -50, -75, 25, 30, 75}, L) +
                               Along(b3, {7, 5, 4, 6, 5, 4, 6}, "arm2", {0, -25, -50, -75, 25, 50, 75}, R)}},
                     {{"atk_timer", 0}}});
    // Patterns 8 to 12: a wide fan about each muzzle's aim, the muzzles in turn, every 30 steps.
    for (const double phase : {8, 9, 10, 11, 12}) {
        const double centre = std::min(phase - 3, 8.0);
        Bullets wide;
        for (const double d : {0, -20, -40, -60, -80, 20, 40, 60, 80}) {
            const double speed = centre - std::fabs(d) / 20;
            wide = wide + Along(b3, {speed}, "arm1", {d}, L) + Along(b3, {speed}, "arm2", {d}, R);
        }
        cases.push_back({f, {{"atk_phase", phase}}, 60, {5, 35}, {18, 18}, {{35, wide}}, {{"atk_angle", 0}}});
    }
    // No pattern: nothing, and the idle loop.
    cases.push_back({f, {{"atk_phase", 0}}, 40, {}, {}, {}, {{"animstate", 1}}});
    return cases;
}

std::vector<FinalCase> SecondFormCases() {
    const char* f = "obj_rakuga2";
    std::vector<FinalCase> cases;
    // Patterns 1 to 3: one bullet along the aim and two arms of three opening 20 degrees a volley.
    struct Spread {
        double phase, first, second, speed;
    };
    for (const Spread& s : {Spread{1, 15, 30, 5}, Spread{2, 12, 24, 5}, Spread{3, 11, 22, 6}}) {
        const int n1 = int(s.first), n2 = int(s.second);
        cases.push_back(
            {f,
             {{"atk_phase", s.phase}},
             2 * n2,
             {n1, n2, n2 + n1, 2 * n2},
             {7, 7, 7, 7},
             {{n1, Along(b4, {s.speed}, "arm", {0}, L) + Along(b2, {3, 4, 5}, "arm", {0, 0, 0}, L) +
                       Along(b2, {3, 4, 5}, "arm", {0, 0, 0}, L)},
              {n2, Along(b4, {s.speed}, "arm", {0}, L) + Along(b2, {3, 4, 5}, "arm", {20, 40, 60}, L) +
                       Along(b2, {3, 4, 5}, "arm", {-20, -40, -60}, L)}},
             {{"atk_angle", 80}, {"atk_timer", 0}, {"image_index", 6}}});
    }
    // Patterns 5 and 6: a chevron of eleven about the aim.
    const Bullets chevron = Along(b2, {7}, "arm", {0}, L) +
                            Along(b2, {6, 5, 4, 3, 2}, "arm", {-20, -40, -60, -80, -100}, L) +
                            Along(b2, {6, 5, 4, 3, 2}, "arm", {20, 40, 60, 80, 100}, L);
    cases.push_back({f, {{"atk_phase", 5}}, 40, {20, 40}, {11, 11}, {{40, chevron}}, {{"image_index", 6}}});
    cases.push_back({f, {{"atk_phase", 6}}, 20, {10, 20}, {11, 11}, {{10, chevron}}});
    // Patterns 7 to 9: a pair, a spread and two rings turning against each other.
    struct Burst {
        double phase, period, pair, spread, ring;
    };
    for (const Burst& b : {Burst{7, 10, 5, 4, 3}, Burst{8, 8, 6, 5, 4}, Burst{9, 6, 7, 6, 5}}) {
        const int n = int(b.period);
        cases.push_back({f,
                         {{"atk_phase", b.phase}},
                         2 * n,
                         {n, 2 * n},
                         {17, 17},
                         {{n, Fixed(b3, b.pair, {270, 90}, L) + Fixed(b2, b.spread, {270, 150, 390}, L) +
                                  Fixed(b4, b.ring, {315, 255, 375, 195, 135, 75}, L) +
                                  Fixed(b4, b.ring, {315, 255, 375, 195, 135, 75}, L)},
                          {2 * n, Fixed(b3, b.pair, {290, 110}, L) + Fixed(b2, b.spread, {250, 130, 370}, L) +
                                      Fixed(b4, b.ring, {335, 275, 395, 215, 155, 95}, L) +
                                      Fixed(b4, b.ring, {295, 235, 355, 175, 115, 55}, L)}},
                         {{"atk_angle", 40}, {"image_index", 6}}});
    }
    // Patterns 10 to 13: three fast fans and two slow ones about the aim.
    struct Aimed {
        double phase, period, slow_step;
        const char* slow;
    };
    for (const Aimed& a :
         {Aimed{10, 30, 1, b4}, Aimed{11, 25, 2, b4}, Aimed{12, 18, 2, b4}, Aimed{13, 18, 2, b3}}) {
        Bullets v;
        for (const double side : {0, 33, -33})
            v = v + Along(b3, {7}, "arm", {side, side + 2, side + 4, side - 2, side - 4}, L);
        const double s = a.slow_step;
        for (const double side : {16, -16})
            v = v + Along(a.slow, {4}, "arm", {side, side + s, side + 2 * s, side - s, side - 2 * s}, L);
        const int n = int(a.period);
        cases.push_back(
            {f, {{"atk_phase", a.phase}}, 2 * n, {n, 2 * n}, {25, 25}, {{2 * n, v}}, {{"atk_angle", 0}}});
    }
    // There is no pattern 4: nothing fires, yet the attack loop runs.
    cases.push_back({f, {{"atk_phase", 4}}, 60, {}, {}, {}, {{"animstate", 2}}});
    return cases;
}

std::vector<FinalCase> LastFormCases() {
    const char* f = "obj_rakugafinal";
    auto fan = [](const char* object, double speed, double first) {
        return Every(object, speed, first, 20, 6, O);
    };
    std::vector<FinalCase> cases = {
        // Pattern 1 from -130: fans from 140 and from 40 (400), then 15 degrees on.
        {f,
         {{"atk_phase", 1}, {"atk_angle", -130}},
         16,
         {8, 16},
         {12, 12},
         {{8, fan(b4, 5, 140) + fan(b2, 6, 400)}, {16, fan(b4, 5, 155) + fan(b2, 6, 385)}},
         {{"atk_angle", -100}}},
        // Past 150 the angle starts again from -150.
        {f,
         {{"atk_phase", 1}, {"atk_angle", 140}},
         8,
         {8},
         {12},
         {{8, fan(b4, 5, 410) + fan(b2, 6, 130)}},
         {{"atk_angle", -150}}},
        {f,
         {{"atk_phase", 2}, {"atk_angle", -130}},
         8,
         {8},
         {12},
         {{8, fan(b2, 6, 140) + fan(b2, 7, 390)}},
         {{"atk_angle", -118}}},
        {f, {{"atk_phase", 2}, {"atk_angle", 146}}, 8, {8}, {12}, {}, {{"atk_angle", -150}}},
        // Pattern 3: two opposite fans turning together.
        {f,
         {{"atk_phase", 3}, {"atk_angle", -90}},
         12,
         {6, 12},
         {12, 12},
         {{6, fan(b2, 8, 360) + fan(b2, 8, 180)}, {12, fan(b2, 8, 340) + fan(b2, 8, 160)}},
         {{"atk_angle", -50}}},
        // Pattern 4 from the angle pattern 3 left: two counter-rotating pairs of fans.
        {f,
         {{"atk_phase", 4}, {"atk_angle", 2770}},
         6,
         {6},
         {24},
         {{6, fan(b2, 3, -2500) + fan(b2, 3, -2680) + fan(b2, 3, 3050) + fan(b2, 3, 2870)}},
         {{"atk_angle", 2789}}},
        // No pattern: nothing, and the idle loop.
        {f, {{"atk_phase", 0}}, 30, {}, {}, {}, {{"animstate", 1}}},
    };
    // Patterns 5 to 8: the four fans, faster, turning further each time.
    struct Four {
        double phase, speed, turn;
    };
    for (const Four& p : {Four{5, 4, -25}, Four{6, 5, -33}, Four{7, 6, -41}, Four{8, 7, -52}}) {
        const double a = p.turn;
        cases.push_back({f,
                         {{"atk_phase", p.phase}},
                         12,
                         {6, 12},
                         {24, 24},
                         {{12, fan(b2, p.speed, 270 - a) + fan(b2, p.speed, 90 - a) +
                                   fan(b2, p.speed, 280 + a) + fan(b2, p.speed, 100 + a)}},
                         {{"atk_angle", 2 * a}}});
    }
    return cases;
}

TEST_F(FinalBoss, TheFirstFormFiresItsTwelvePatternsFromItsTwoMuzzles) {
    ExpectCases(FirstFormCases());
}

TEST_F(FinalBoss, TheSecondFormFiresItsPatternsFromItsMuzzle) {
    ExpectCases(SecondFormCases());
}

TEST_F(FinalBoss, TheLastFormFiresItsFansFromItself) {
    ExpectCases(LastFormCases());
}

// The muzzles follow the frame shown (its whole part).
TEST_F(FinalBoss, TheMuzzlesFollowTheFrame) {
    struct Case {
        const char* form;
        double frame;
        double dx, dy;  // the left (or only) muzzle; the right one mirrors it
    };
    const std::vector<Case> cases = {
        {"obj_rakuga", 0, -46, 15},    {"obj_rakuga", 6.75, -46, 15}, {"obj_rakuga", 7, -40, 20},
        {"obj_rakuga", 7.75, -40, 20}, {"obj_rakuga", 8, -30, 15},    {"obj_rakuga", 14.75, -30, 15},
        {"obj_rakuga", 15, -40, 20},   {"obj_rakuga2", 0, -12, 10},   {"obj_rakuga2", 5, -10, 10},
        {"obj_rakuga2", 6, -9, 13},    {"obj_rakuga2", 7.75, -9, 14}, {"obj_rakuga2", 8, -9, 17},
        {"obj_rakuga2", 9.5, -9, 17},  {"obj_rakuga2", 10, -9, 14},   {"obj_rakuga2", 11, -12, 10},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.form) + " frame " + std::to_string(c.frame);
        const int form = HeldForm(c.form);
        const int target = int(FirstInstance(ObjectIndex("obj_hitbox")));
        Set(form, "y", yv_ + 70);  // at the second form's first place, where it stands
        Set(form, "animstate", 0);
        Set(form, "image_speed", 0);
        Set(form, "image_index", c.frame);
        const double x = Real(form, "x"), y = Real(form, "y");
        RunFrames(1);
        EXPECT_NEAR(Real(form, "x1") - x, c.dx, 1e-9) << label;
        EXPECT_NEAR(Real(form, "y1") - y, c.dy, 1e-9) << label;
        const double tx = Real(target, "x"), ty = Real(target, "y");
        const double aim = Wrapped(std::atan2(-(ty - (y + c.dy)), tx - (x + c.dx)) * 180 / M_PI);
        if (std::string(c.form) == "obj_rakuga") {
            EXPECT_NEAR(Real(form, "x2") - x, -c.dx, 1e-9) << label;
            EXPECT_NEAR(Real(form, "y2") - y, c.dy, 1e-9) << label;
            EXPECT_NEAR(Real(form, "arm1"), aim, 1e-4) << label;
        } else {
            EXPECT_NEAR(Real(form, "arm"), aim, 1e-4) << label;
        }
        TearDown();
    }
}

// Without a hitbox the aims keep their last values; before any they point straight down.
TEST_F(FinalBoss, WithoutAHitboxTheAimsKeepTheirLastValues) {
    for (const char* object : {"obj_rakuga", "obj_rakuga2"}) {
        const int form = CreateAt(object, xv_ + 120, yv_ + 80);
        const bool two = std::string(object) == "obj_rakuga";
        EXPECT_EQ(Real(form, two ? "arm1" : "arm"), 270) << object;
        CreateAt("obj_hitbox", xv_ + 20, yv_ + 300);
        RunFrames(1);
        const double kept = Real(form, two ? "arm2" : "arm");
        EXPECT_NE(kept, 270) << object;
        DestroyAll("obj_hitbox");
        RunFrames(5);
        EXPECT_EQ(Real(form, two ? "arm2" : "arm"), kept) << object;
        TearDown();
    }
}

// The first form falls in from above the view, stops past its rest line, starts pattern 1 at 240
// (first volley at 245) and its movement at 241.
TEST_F(FinalBoss, TheFirstFormFallsInRestsAndStartsItsTimeline) {
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int form = CreateAt("obj_rakuga", xv_ + 120, yv_ - 133);
    EXPECT_EQ(Real(form, "enemyHP_max"), 8000);
    EXPECT_EQ(Real(form, "ready"), 1);
    NewInstances bullets("obj_bullettarget");
    int stopped = 0;
    for (int s = 1; s <= 240; ++s) {
        RunFrames(1);
        if (stopped == 0 && Real(form, "vspeed") == 0) stopped = s;
        EXPECT_EQ(Real(form, "x"), xv_ + 120) << s;
    }
    EXPECT_GE(stopped, 75);
    EXPECT_LE(stopped, 85);
    EXPECT_GE(Real(form, "y"), yv_ + 114);
    EXPECT_LE(Real(form, "y"), yv_ + 127);
    EXPECT_EQ(Real(form, "atk_phase"), 1);
    EXPECT_TRUE(bullets.Take().empty());
    // The clock reads 241 after step 241; the step after moves one pixel up toward (120, 80) and
    // the bob adds its tenth.
    double y = Real(form, "y");
    RunFrames(1);
    EXPECT_NEAR(std::fabs(Real(form, "y") - y), 0.1, 1e-4);
    y = Real(form, "y");
    RunFrames(1);
    EXPECT_NEAR(std::fabs(Real(form, "y") - y + 1), 0.1, 1e-4);
    RunFrames(2);
    EXPECT_TRUE(bullets.Take().empty());
    RunFrames(1);  // 245
    EXPECT_EQ(bullets.Take().size(), 4u);
}

// The second form: held, it glides to its first place with its clock at 0; released, the clock
// jumps to 119, pattern 1 is chosen 121 steps after the release and first fires 15 later.
TEST_F(FinalBoss, TheSecondFormsClockStartsAtItsRelease) {
    const int form = HeldForm("obj_rakuga2");
    EXPECT_EQ(Real(form, "enemyHP_max"), 7000);
    CreateAt("obj_ctrl_bosstext", xv_, yv_);
    NewInstances bullets("obj_bullettarget");
    int held = 0;
    for (; held < 2000 && Real(form, "ready") != 1; ++held) {
        RunFrames(1);
        EXPECT_EQ(Real(form, "timer"), 0);
    }
    ASSERT_GT(held, 10);
    EXPECT_NEAR(Real(form, "y"), yv_ + 70, 0.15);
    EXPECT_EQ(Real(form, "x"), xv_ + 120);
    EXPECT_TRUE(bullets.Take().empty());
    RunFrames(1);
    EXPECT_EQ(Real(form, "timer"), 119);
    RunFrames(121);
    EXPECT_EQ(Real(form, "timer"), 240);
    EXPECT_EQ(Real(form, "atk_phase"), 1);
    RunFrames(14);
    EXPECT_TRUE(bullets.Take().empty());
    RunFrames(1);
    EXPECT_EQ(bullets.Take().size(), 7u);
}

// Shot down: what each form leaves, in creation order, the dialogue's page and the next form held.
TEST_F(FinalBoss, EachFormShotDownLeavesWhatFollowsIt) {
    struct Case {
        const char* form;
        std::vector<std::string> made;
        const char* held;
        const char* beside;  // left at the form's last place, not yet moved, like the next form
        double page;
    };
    const std::vector<Case> cases = {
        {"obj_rakuga",
         {"obj_rakuga2", "obj_rakugafried", "obj_ctrl_bosstext"},
         "obj_rakuga2",
         "obj_rakugafried",
         3},
        {"obj_rakuga2",
         {"obj_stock_bomb", "obj_rakugafinal", "obj_ctrl_bosstext"},
         "obj_rakugafinal",
         "obj_stock_bomb",
         4},
        {"obj_rakugafinal", {"obj_ctrl_bosstext"}, nullptr, nullptr, 5},
    };
    for (const Case& c : cases) {
        SetGlobal("level", 7);
        const int form = HeldForm(c.form);
        Set(form, "ready", 1);
        RunFrames(1);
        const int bullet = CreateAt("obj_bullet2", xv_ + 30, yv_ + 200);
        NewInstances forms("obj_en_boss_air"), wrecks("obj_en_dead"), boxes("obj_ctrl_bosstext"),
            bombs("obj_stock_bomb");
        Set(form, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << c.form;
        std::vector<int> ids = forms.Take();
        for (NewInstances* look : {&wrecks, &boxes, &bombs})
            for (const int id : look->Take()) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(Names(ids), c.made) << c.form;
        EXPECT_EQ(Names({bullet}), std::vector<std::string>{"obj_coin"}) << c.form;
        EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_ctrl_bosstext"))), "phase"), c.page) << c.form;
        if (Count("obj_rakugafried") > 0) {
            EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_rakugafried"))), "drop"), 1) << c.form;
        }
        if (Count("obj_stock_bomb") > 0) {
            EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_stock_bomb"))), "speed"), 0) << c.form;
        }
        if (c.held != nullptr) {
            const int next = int(FirstInstance(ObjectIndex(c.held)));
            const int beside = int(FirstInstance(ObjectIndex(c.beside)));
            // The next form comes where the form ended.
            EXPECT_EQ(Real(next, "x"), Real(beside, "x")) << c.form;
            EXPECT_EQ(Real(next, "y"), Real(beside, "y")) << c.form;
            EXPECT_EQ(Real(next, "ready"), 0) << c.form;
            EXPECT_EQ(Real(next, "can_damage"), 0) << c.form;
        } else {
            EXPECT_EQ(Global("level").real, 9) << c.form;
        }
        TearDown();
    }
}

// Left alone, the chain times out form to form: the first form 4,860 steps after it came, the
// second 8,822 steps after its release, the last 10,740 steps after its release.
TEST_F(FinalBoss, TimedOutTheChainHandsOverFormToFormAtItsStepCounts) {
    SetGlobal("level", 7);
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int first = CreateAt("obj_rakuga", xv_ + 120, yv_ - 133);
    NewInstances forms("obj_en_boss_air"), wrecks("obj_en_dead"), boxes("obj_ctrl_bosstext"),
        bombs("obj_stock_bomb");
    auto made = [&]() {
        std::vector<int> ids = forms.Take();
        for (NewInstances* look : {&wrecks, &boxes, &bombs})
            for (const int id : look->Take()) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Steps of the form's life (first form) or steps in which it was released (the others), with a
    // look at each step's bullets.
    NewInstances bullets("obj_bullettarget");
    auto life = [&](int form, bool count_ready, const std::function<void(int, size_t)>& look) {
        int steps = 0;
        for (int s = 0; s < 12000 && Alive(form); ++s) {
            if (!count_ready || Real(form, "ready") == 1) ++steps;
            RunFrames(1);
            look(steps, bullets.Take().size());
        }
        return steps;
    };
    EXPECT_EQ(life(first, false, [](int, size_t) {}), 4860);
    std::vector<int> ids = made();
    ASSERT_EQ(Names(ids), (std::vector<std::string>{"obj_rakugafried", "obj_rakuga2", "obj_ctrl_bosstext"}));
    EXPECT_EQ(Real(ids[2], "phase"), 3);
    const int second = ids[1];

    EXPECT_EQ(life(second, true, [](int, size_t) {}), 8822);
    ids = made();
    ASSERT_EQ(Names(ids),
              (std::vector<std::string>{"obj_stock_bomb", "obj_rakugafinal", "obj_ctrl_bosstext"}));
    EXPECT_EQ(Real(ids[2], "phase"), 4);
    const int third = ids[1];
    EXPECT_EQ(Real(third, "ready"), 0);

    // Released, the last form opens the warp once and fires 12 bullets every 8 steps from 128.
    std::vector<int> volleys;
    double fourth_from = 0;
    const int ended = life(third, true, [&](int steps, size_t count) {
        if (steps >= 1 && steps <= 200 && count > 0) {
            volleys.push_back(steps);
            EXPECT_EQ(count, 12u) << steps;
        }
        if (steps == 2101) fourth_from = Real(third, "atk_angle");
        if (steps == 1) {
            EXPECT_EQ(Count("obj_warp_gen"), 1);
        }
    });
    EXPECT_EQ(ended, 10740);
    EXPECT_EQ(volleys, (std::vector<int>{128, 136, 144, 152, 160, 168, 176, 184, 192, 200}));
    EXPECT_EQ(fourth_from, 2770);
    EXPECT_EQ(Count("obj_warp_gen"), 1);
    ids = made();
    ASSERT_EQ(Names(ids), std::vector<std::string>{"obj_ctrl_bosstext"});
    EXPECT_EQ(Real(ids[0], "phase"), 5);
    EXPECT_EQ(Global("level").real, 9);
    EXPECT_EQ(Count("obj_en_boss_air"), 0);
}

// The wrecks sink ever faster for 150 steps, puff 15 times at their size, and blink out.
TEST_F(FinalBoss, AWreckSinksSmokesAndBlinksOutAtItsHundredAndFiftiethStep) {
    for (const char* object : {"obj_rakugafried", "obj_rakugafried2"}) {
        const int wreck = CreateAt(object, xv_ + 120, yv_ + 100);
        NewInstances puffs("obj_emitsmokesmall"), blinks("obj_medalgenblink");
        int lived = 0;
        std::vector<int> puffed;
        for (; lived < 200 && Alive(wreck); ++lived) {
            RunFrames(1);
            for (const int puff : puffs.Take()) {
                puffed.push_back(lived + 1);
                EXPECT_NEAR(Real(puff, "image_alpha"), 1 - 0.005 * lived, 1e-6) << object;
                const double heading = Real(puff, "direction");
                EXPECT_TRUE(heading >= 80 && heading <= 100) << object << " " << heading;
            }
        }
        EXPECT_EQ(lived, 150) << object;
        EXPECT_EQ(puffed.size(), 15u) << object;
        EXPECT_EQ(puffed.front(), 10) << object;
        EXPECT_EQ(puffed.back(), 150) << object;
        const std::vector<int> blink = blinks.Take();
        ASSERT_EQ(blink.size(), 1u) << object;
        EXPECT_NEAR(Real(blink[0], "y") - (yv_ + 100), 111.75, 1e-3) << object;
        TearDown();
    }
}

}  // namespace

}  // namespace final_boss_test
}  // namespace
