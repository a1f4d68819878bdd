// The stage-6 mid-boss on its own timeline at every difficulty: its three patterns with their
// schedules, fans and turning crosses from the gun under its body, the quiet closing between them,
// and its end; the wrecks of the stage-6 bosses; the afterimage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_code/stage6_cases.h"

namespace game_test {
namespace {

class StageSixMidBoss : public StageSixBoss {};

struct MidBossCase {
    int dif;
    size_t burst;      // bullets of a pattern-1 burst
    double side1;      // its aimed bullet's side shots (0: none)
    double fan_speed;  // pattern 1's fan
    double cross_speeds[2];
    double aimed_speed, side2;  // pattern 2's aimed volley
    int triple_at;              // pattern 3's period
    double triple_speed, triple_turn;
};

TEST_F(StageSixMidBoss, ItsThreePatternsRunOnItsTimelineAndItTimesOutAtStep1440) {
    const MidBossCase cases[] = {
        {1, 7, 0, 3, {3, 3}, 4, 0, 15, 4, 15},
        {2, 9, 1, 3, {4, 3}, 4, 1, 15, 4, 15},
        {3, 9, 2, 5, {5, 4}, 5, 2, 12, 5, 20},
    };
    for (const MidBossCase& c : cases) {
        const std::string label = "dif " + std::to_string(c.dif);
        const int boss = Boss("obj_brannic", c.dif, -58);
        NewInstances wrecks("obj_brannicfried");
        const std::vector<Fired> fired = Run(boss, 1440, "gun");

        // Pattern 1 from the first step: bursts on 12, 24 and 36 of a 50-step cycle, restarted at 180.
        const auto first = Window(fired, 0, 180);
        // The bursts are read by index below: a missing one ends the case.
        ASSERT_EQ(Steps(first), (std::vector<int>{12, 24, 36, 62, 74, 86, 112, 124, 136, 162, 174})) << label;
        const auto again = Window(fired, 180, 540);
        ASSERT_GE(again.size(), 3u) << label;
        EXPECT_EQ(again[0]->step, 192) << label;
        EXPECT_EQ(again.size(), 21u) << label;
        for (const Fired* f : Window(fired, 0, 540))
            EXPECT_EQ(f->bullets.size(), c.burst) << label << f->step;
        // The fan widens by 5 a burst and 10 from a cycle's last burst to the next cycle's first.
        for (const auto& [index, spacing] : std::vector<std::pair<size_t, double>>{{0, 0}, {1, 5}, {3, 20}}) {
            const Fired& f = *first[index];
            std::vector<double> want = {f.aim1};
            if (c.side1 != 0) want.insert(want.end(), {f.aim1 - c.side1, f.aim1 + c.side1});
            for (int k = 1; k <= 3; ++k)
                want.insert(want.end(), {f.aim1 - k * spacing, f.aim1 + k * spacing});
            ExpectHeadings(f, want, label + " burst " + std::to_string(f.step));
            EXPECT_EQ(f.bullets[0].object, "obj_bullet3") << label;
            EXPECT_NEAR(f.bullets[0].speed, 3, 1e-9) << label;
            EXPECT_EQ(f.bullets.back().object, "obj_bullet2") << label;
            EXPECT_NEAR(f.bullets.back().speed, c.fan_speed, 1e-9) << label;
        }
        // Every bullet leaves the gun under the body (the bob moves the boss 0.1 after it fires).
        for (const Fired* f : Window(fired, 0, 1440))
            for (const Made& shot : f->bullets) {
                EXPECT_NEAR(shot.x, f->x - 7, 1e-3) << label << " step " << f->step;
                EXPECT_NEAR(shot.y, f->y + 12, 0.15) << label << " step " << f->step;
            }

        // The closing animation: quiet until pattern 2 at 600.
        EXPECT_TRUE(Window(fired, 540, 600).empty()) << label;
        // Pattern 2: crosses on 5 to 20, an aimed volley on 30, crosses on 45 to 60, aimed on 70;
        // the cycle starts again at 71.
        const auto crosses = Window(fired, 600, 700);
        ASSERT_EQ(Steps(crosses),
                  (std::vector<int>{605, 610, 615, 620, 630, 645, 650, 655, 660, 670, 676, 681, 686, 691}))
            << label;
        const double turns[] = {0, 10, 20, 30, 40, 40, 40, 40, 40};
        const size_t at[] = {0, 1, 2, 3, 5, 6, 7, 8, 10};
        for (size_t i = 0; i < 9; ++i) {
            const Fired& f = *crosses[at[i]];
            ExpectHeadings(f, {270 + turns[i], 180 + turns[i], 90 + turns[i], turns[i]},
                           label + " cross " + std::to_string(f.step));
            const bool second = f.step >= 645 && f.step <= 660;
            EXPECT_EQ(f.bullets[0].object, second ? "obj_bullet4" : "obj_bullet2") << label << f.step;
            EXPECT_NEAR(f.bullets[0].speed, c.cross_speeds[second ? 1 : 0], 1e-9) << label << f.step;
        }
        for (const size_t i : {4u, 9u}) {
            const Fired& f = *crosses[i];
            std::vector<double> want = {f.aim1};
            if (c.side2 != 0) want.insert(want.end(), {f.aim1 - c.side2, f.aim1 + c.side2});
            ExpectHeadings(f, want, label + " aimed " + std::to_string(f.step));
            EXPECT_EQ(f.bullets[0].object, "obj_bullet3") << label;
            EXPECT_NEAR(f.bullets[0].speed, c.aimed_speed, 1e-9) << label;
        }
        EXPECT_TRUE(Window(fired, 950, 1070).empty()) << label;

        // Pattern 3: a triple cross every period, turning; the last volley before the time-out.
        const auto triples = Window(fired, 1070, 1440);
        ASSERT_GE(triples.size(), 2u) << label;
        EXPECT_EQ(triples[0]->step, 1070 + c.triple_at) << label;
        EXPECT_EQ(triples[1]->step, 1070 + 2 * c.triple_at) << label;
        EXPECT_EQ(triples.size(), size_t(370 / c.triple_at)) << label;
        for (size_t v = 0; v < 2; ++v) {
            const double a = v * c.triple_turn;
            ExpectHeadings(*triples[v],
                           {270 + a, 275 + a, 265 + a, 180 + a, 185 + a, 175 + a, 90 + a, 95 + a, 85 + a, a,
                            5 + a, a - 5},
                           label + " triple");
            EXPECT_NEAR(triples[v]->bullets[0].speed, c.triple_speed, 1e-9) << label;
        }

        // Timed out in step 1440: one wreck where it was, not marked as a kill.
        EXPECT_FALSE(Alive(boss)) << label;
        const std::vector<int> left = wrecks.Take();
        ASSERT_EQ(left.size(), 1u) << label;
        EXPECT_EQ(Get(left[0], "drop").kind_of(), VALUE_UNSET) << label;
        EXPECT_EQ(Count("obj_bullettarget"), 0) << label;
        TearDown();
    }
}

TEST_F(StageSixMidBoss, KilledItLeavesAWreckMarkedForItsDropAndItsBulletsTurnToCoins) {
    const int boss = Boss("obj_brannic", 3, -58);
    RunFrames(120);
    NewInstances wrecks("obj_brannicfried");
    Set(boss, "enemyHP", 0);
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    const std::vector<int> left = wrecks.Take();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Real(left[0], "drop"), 1);
    EXPECT_EQ(Count("obj_bullettarget"), 0);
}

// ---- Wrecks ----

TEST_F(StageSixMidBoss, EachWreckSinksShrinksAndSmokesFor150StepsThenBlinksOut) {
    for (const char* object : {"obj_brannicfried", "obj_onishinfried", "obj_onishin2fried"}) {
        const int wreck = CreateAt(object, xv_ + 120, yv_ + 60);
        NewInstances puffs("obj_emitsmokesmall"), blinks("obj_medalgenblink");
        std::vector<double> puff_scales;
        for (int s = 1; s <= 150; ++s) {
            RunFrames(1);
            for (const int puff : puffs.Take()) {
                EXPECT_EQ(s % 10, 0) << object << " step " << s;
                puff_scales.push_back(Real(puff, "image_xscale"));
                const double heading = Real(puff, "image_angle");
                EXPECT_GE(heading, 80) << object;
                EXPECT_LE(heading, 100) << object;
                EXPECT_EQ(heading, std::floor(heading)) << object;
                const double speed = Real(puff, "speed");
                EXPECT_TRUE(speed == 2 || speed == 3 || speed == 4 || speed == 5) << object << speed;
            }
            if (s == 149) {
                EXPECT_TRUE(Alive(wreck)) << object;
                EXPECT_EQ(Real(wreck, "image_angle"), 270) << object;
                EXPECT_NEAR(Real(wreck, "y"), yv_ + 60 + 0.01 * 149 * 150 / 2, 1e-3) << object;
            }
        }
        EXPECT_FALSE(Alive(wreck)) << object;
        ASSERT_EQ(puff_scales.size(), 15u) << object;
        EXPECT_NEAR(puff_scales.front(), 0.955, 1e-6) << object;
        EXPECT_NEAR(puff_scales.back(), 0.255, 1e-6) << object;
        EXPECT_EQ(blinks.Take().size(), 1u) << object;
        TearDown();
    }
}

// ---- The afterimage ----

TEST_F(StageSixMidBoss, AnAfterimageLivesElevenFramesWithItsMakerAndGoesWithIt) {
    parts_ = {"obj_onafterimage", "obj_onishin2"};
    // Left by the second form: frames 0 to 10 at depths 1 to 11, then gone.
    const int form = CreateAt("obj_onishin2", xv_ + 120, yv_ - 41);
    NewInstances images("obj_onafterimage");
    RunFrames(1);
    const std::vector<int> made = images.Take();
    ASSERT_EQ(made.size(), 1u);
    const int image = made[0];
    EXPECT_EQ(Real(image, "depth"), 1);
    EXPECT_EQ(Real(image, "image_index"), 0);
    for (int frame = 1; frame <= 10; ++frame) {
        RunFrames(1);
        ASSERT_TRUE(Alive(image)) << frame;
        EXPECT_EQ(Real(image, "depth"), frame + 1);
        EXPECT_EQ(int(Real(image, "image_index")), frame);
    }
    RunFrames(1);
    EXPECT_FALSE(Alive(image));
    // Eleven trail the form at any time; its end takes every one of them in the next step.
    EXPECT_EQ(Count("obj_onafterimage"), 11);
    RemoveInstance(form);
    RunFrames(1);
    EXPECT_EQ(Count("obj_onafterimage"), 0);

    // One left by no form lives while a second form is on the field, and only then.
    const int lone = CreateAt("obj_onafterimage", xv_ + 60, yv_ + 60);
    EXPECT_TRUE(Alive(lone));
    RunFrames(1);
    EXPECT_FALSE(Alive(lone));
    CreateAt("obj_onishin2", xv_ + 120, yv_ - 41);
    const int kept = CreateAt("obj_onafterimage", xv_ + 60, yv_ + 60);
    RunFrames(5);
    EXPECT_TRUE(Alive(kept));
}

}  // namespace
}  // namespace game_test
