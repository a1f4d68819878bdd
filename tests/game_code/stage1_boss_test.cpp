// The stage-1 boss chain through the real game: each form alone on the field with a still target,
// its bullets recorded step by step for every pattern and difficulty; the timelines, the hand-over
// from form to form and the holds of the dialogue.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game_code/boss_fixture.h"

namespace {
namespace stage1_boss_test {
using namespace game_test;

namespace {

// Fixture for the chain in which obj_tankboss gives way to obj_tankjet, that to obj_shigeru, and
// the last leaves obj_shigerufried. No test plays the fight through: the pattern table picks an
// attack by writing the atk_ variables, and the other tests write timer, ready or enemyHP to bring
// a form to the moment they check.
class StageOneBoss : public BossTest {
protected:
    // Neither object is a form. obj_tankhull appears by itself once obj_tankboss is made, and
    // obj_tankhull2 takes its place when that form dies. They are named in the constructor because
    // gtest builds the fixture before it calls SetUp.
    StageOneBoss() { parts_ = {"obj_tankhull", "obj_tankhull2"}; }
};

// Builds the table of expected volleys, a row for one form, difficulty and attack. Long volleys
// are assembled by loops first, and short ones are written out in their row. A row with no bullet
// list still pins the firing steps, the bullet count, the speeds and the spread of the directions.
std::vector<PatternCase> Cases() {
    const char *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";
    // Two speeds, three turns and five bullets each make the 30 of its row.
    Volley shigeru1;  // difficulty 1, pattern 1: the objects alternate within each speed
    for (const double speed : {4.0, 3.0})
        for (const double turn : {0.0, -2.0, 2.0})
            for (int k = 0; k < 5; ++k) {
                // Five is odd, so a group ends on the object it began with, and the next must
                // begin with the other: turn 0 runs 4 2 4 2 4, turn -2 runs 2 4 2 4 2, turn 2 is
                // again 4 2 4 2 4. The second speed starts over with obj_bullet4, although the
                // first speed has just ended on it.
                const bool starts_with_4 = turn != -2.0;
                shigeru1.push_back({(k % 2 == 0) == starts_with_4 ? b4 : b2, speed, 315 + turn});
            }
    Volley shigeru4;  // difficulty 1, pattern 4: the objects alternate over the whole volley
    // Counts across all three loops and is not reset at a new speed or turn, unlike the
    // alternation above: bullet 0 is obj_bullet2, bullet 5, the first of the second turn, is
    // obj_bullet4, and bullet 44, the last, is obj_bullet2 again.
    int n = 0;
    for (const auto& [speed, turns] : std::vector<std::pair<double, std::vector<double>>>{
             {4, {0, -3, 3}}, {3, {40, 37, 43}}, {2, {-40, -43, -37}}})
        for (const double turn : turns)
            for (int k = 0; k < 5; ++k) shigeru4.push_back({n++ % 2 == 0 ? b2 : b4, speed, 315 + turn});
    // One bullet for each speed and turn, 3 x 5 = 15. At difficulties 1 and 2 the rows expect 9
    // over the same three speeds and the same spread of 30 to each side.
    Volley shigeru3_hard;
    for (const double speed : {3.0, 4.0, 5.0})
        for (const double turn : {0.0, 1.0, -1.0, -30.0, 30.0})
            shigeru3_hard.push_back({b3, speed, 315 + turn});
    // Five directions share the 25 bullets of the row, all at the one speed of 5, where the easier
    // difficulties fire 30 at two speeds.
    Volley shigeru1_hard;
    for (const double turn : {0.0, -2.0, 2.0, -3.0, 3.0}) Stack(shigeru1_hard, b4, 5, 315 + turn);
    Volley ring;
    // The directions run on from 270 to 610 without being brought back under 360. The row gives
    // the spread as -180 to 160 around 270, because offsets are taken within half a turn: the
    // bullet at 450 lies 180 away and counts as -180.
    for (int k = 0; k < 18; ++k) ring.push_back({b4, 3, 270.0 + 20 * k});
    // Four fans of three, 15 degrees apart, around 315, 135, 225 and 45, all leaving from 25 above
    // the form's origin. Measured from 315, the bullet at 135 counts as -180 and the one at 120 as
    // 165, which gives the spread in the rows.
    Volley jet_fans;
    for (const double d : {315, 300, 330, 135, 120, 150, 210, 225, 240, 30, 45, 60})
        jet_fans.push_back({b2, 5, d, 0, -25});
    // The same five bullets from each side, 48 out and 48 up. The speed falls from 5 to 3 as the
    // direction leaves 270, and the outermost, 200 and 340, make the spread of 70 either way.
    Volley salvo;
    for (const double side : {-48.0, 48.0})
        for (const auto& [speed, d] :
             std::vector<std::pair<double, double>>{{5, 270}, {4, 225}, {4, 315}, {3, 200}, {3, 340}})
            salvo.push_back({b2, speed, d, side, -48});
    // Five fans, 45 degrees apart, of three bullets 5 degrees apart. The outer fans stand 90 from
    // the centre, so the spread reaches 90 + 5 = 95 on both sides.
    Volley five_fans;
    for (const double c : {0.0, 45.0, -45.0, 90.0, -90.0})
        for (const double d : {0.0, 5.0, -5.0}) five_fans.push_back({b2, 4, 315 + c + d});

    // Where an attack turns, the row holds the first and last volley's direction and the atk_angle
    // left behind, which is one turn further on. At difficulty 3, atk_phase3 1 fires three volleys
    // turning 11 each: the last is at 315 + 22 = 337 and the angle ends at 33. The jet's
    // atk_phase2 2 turns two arms against each other, at 340 - angle and 200 + angle. Its row
    // starting at 180 covers the restart: 160 and 380 first, then 340 again, with 15 left at the
    // end.
    std::vector<PatternCase> cases = {
        // The first form: centre gun, inner guns, outer guns.
        {"obj_tankboss",
         3,
         {{"atk_phase", 1}},
         45,
         {20, 40},
         5,
         {{4}, 315.007782, -45, 45, 315.0093994},
         {{b2, 4, 315}, {b2, 4, 335}, {b2, 4, 295}, {b2, 4, 270}, {b2, 4, 360}}},
        {"obj_tankboss",
         1,
         {{"atk_phase", 1}},
         45,
         {20, 40},
         5,
         {{3}, 315.007782, -45, 45, 315.0093994},
         {{b2, 3, 315}, {b4, 3, 340}, {b2, 3, 360}, {b4, 3, 290}, {b2, 3, 270}}},
        {"obj_tankboss",
         1,
         {{"atk_phase", 3}},
         25,
         {20},
         3,
         {{3}, 315.007782, -15, 15, 315.007782},
         {{b2, 3, 315}, {b2, 3, 330}, {b2, 3, 300}}},
        {"obj_tankboss",
         2,
         {{"atk_phase", 3}},
         25,
         {20},
         5,
         {{3}, 315.007782, -15, 15, 315.007782},
         {{b4, 3, 315}, {b4, 3, 330}, {b4, 3, 300}, {b4, 3, 318}, {b4, 3, 312}}},
        {"obj_tankboss", 3, {{"atk_phase", 3}}, 25, {20}, 7, {{3}, 315.007782, -18, 18, 315.007782}},
        {"obj_tankboss",
         2,
         {{"atk_phase2", 1}},
         100,
         {5, 35, 50, 60, 65, 70, 75, 80, 85, 90, 95},
         6,
         {{4}, 315.0016479, -2, 2, 314.9877319},
         {{b3, 4, 315, -32, 28},
          {b3, 4, 315, 32, 28},
          {b3, 4, 313, -32, 28},
          {b3, 4, 313, 32, 28},
          {b3, 4, 317, -32, 28},
          {b3, 4, 317, 32, 28}}},
        {"obj_tankboss",
         1,
         {{"atk_phase2", 1}},
         40,
         {5, 35},
         2,
         {{4}, 315.0016479, 0, 0, 315.0114746},
         {{b3, 4, 315, -32, 28}, {b3, 4, 315, 32, 28}}},
        {"obj_tankboss",
         3,
         {{"atk_phase3", 1}, {"atk_angle", 0}},
         24,
         {8, 16, 24},
         10,
         {{3}, 315.0028687, -40, 40, 337.0093994},
         {{b2, 3, 315, -88, -64},
          {b2, 3, 305, -88, -64},
          {b2, 3, 275, -88, -64},
          {b2, 3, 325, -88, -64},
          {b2, 3, 355, -88, -64},
          {b2, 3, 315, 88, -64},
          {b2, 3, 305, 88, -64},
          {b2, 3, 275, 88, -64},
          {b2, 3, 325, 88, -64},
          {b2, 3, 355, 88, -64}},
         {{"atk_angle", 33}}},
        {"obj_tankboss",
         1,
         {{"atk_phase3", 1}, {"atk_angle", 0}},
         30,
         {10, 20, 30},
         10,
         {{3}, 315.0036926, -40, 40, 15.01187134},
         {},
         {{"atk_angle", 90}}},
        {"obj_tankboss",
         2,
         {{"atk_phase3", 1}, {"atk_angle", 0}},
         24,
         {8, 16, 24},
         10,
         {{3}, 315.0028687, -40, 40, 355.0093994},
         {},
         {{"atk_angle", 60}}},
        {"obj_tankboss",
         3,
         {{"atk_phase3", 2}, {"atk_angle", 240}, {"atk_angle2", 300}},
         18,
         {6, 12, 18},
         6,
         {{3}, 240, -30, 90, 266},
         {{b3, 3, 240, -88, -64},
          {b3, 3, 210, -88, -64},
          {b3, 3, 270, -88, -64},
          {b3, 3, 300, 88, -64},
          {b3, 3, 270, 88, -64},
          {b3, 3, 330, 88, -64}},
         {{"atk_angle", 279}, {"atk_angle2", 249}}},
        {"obj_tankboss",
         1,
         {{"atk_phase3", 2}, {"atk_angle", 240}, {"atk_angle2", 300}},
         27,
         {9, 18, 27},
         6,
         {{3}, 240, -30, 90, 280},
         {},
         {{"atk_angle", 300}, {"atk_angle2", 240}}},
        {"obj_tankboss",
         2,
         {{"atk_phase3", 2}, {"atk_angle", 240}, {"atk_angle2", 300}},
         18,
         {6, 12, 18},
         6,
         {{3}, 240, -30, 90, 270},
         {},
         {{"atk_angle", 285}, {"atk_angle2", 255}}},
        // The jet form's three channels.
        {"obj_tankjet",
         1,
         {{"atk_phase", 1}},
         100,
         {30, 35, 40, 90, 95, 100},
         1,
         {{3}, 315.0003967, 0, 0, 315.0003967},
         {{b2, 3, 315}}},
        {"obj_tankjet",
         2,
         {{"atk_phase", 1}},
         40,
         {30, 35, 40},
         1,
         {{4}, 315.0003967, 0, 0, 315.0003967},
         {{b2, 4, 315}}},
        {"obj_tankjet",
         3,
         {{"atk_phase", 2}},
         30,
         {10, 20, 30},
         1,
         {{5}, 315.0003967, 0, 0, 315.0003967},
         {{b3, 5, 315}}},
        {"obj_tankjet",
         1,
         {{"atk_phase", 2}},
         10,
         {10},
         1,
         {{4}, 315.0003967, 0, 0, 315.0003967},
         {{b3, 4, 315}}},
        {"obj_tankjet",
         3,
         {{"atk_phase", 5}},
         30,
         {15, 30},
         15,
         {{4}, 315.0003967, -95, 95, 315.0003967},
         five_fans},
        {"obj_tankjet", 1, {{"atk_phase", 5}}, 30, {30}, 15, {{4}, 315.0003967, -95, 95, 315.0003967}},
        {"obj_tankjet",
         3,
         {{"atk_phase2", 1}, {"atk_angle", 0}},
         60,
         {15, 30, 45, 60},
         12,
         {{5}, 315, -180, 165, 255},
         jet_fans,
         {{"atk_angle", -80}}},
        {"obj_tankjet",
         1,
         {{"atk_phase2", 1}, {"atk_angle", 0}},
         90,
         {30, 60, 90},
         12,
         {{4}, 315, -180, 165, 275},
         {},
         {{"atk_angle", -60}}},
        {"obj_tankjet",
         3,
         {{"atk_phase2", 2}, {"atk_angle", 0}},
         26,
         {6, 16, 26},
         2,
         {{2}, 340, -140, 0, 316},
         {{b2, 2, 340, 0, -25}, {b2, 2, 200, 0, -25}},
         {{"atk_angle", 36}}},
        {"obj_tankjet",
         2,
         {{"atk_phase2", 2}, {"atk_angle", 180}},
         20,
         {10, 20},
         2,
         {{2}, 160, -140, 0, 340},
         {{b2, 2, 160, 0, -25}, {b2, 2, 380, 0, -25}},
         {{"atk_angle", 15}}},
        {"obj_tankjet", 3, {{"atk_phase3", 1}}, 40, {20, 40}, 10, {{5, 4, 3}, 270, -70, 70, 270}, salvo},
        {"obj_tankjet", 1, {{"atk_phase3", 1}}, 40, {40}, 10, {{5, 4, 3}, 270, -70, 70, 270}},
        // The third form's four patterns.
        {"obj_shigeru", 3, {{"atk_phase", 1}}, 36, {18, 36}, 25, {{5}, 315, -3, 3, 315}, shigeru1_hard},
        {"obj_shigeru", 1, {{"atk_phase", 1}}, 100, {30, 90}, 30, {{4, 3}, 315, -2, 2, 315}, shigeru1},
        {"obj_shigeru", 2, {{"atk_phase", 1}}, 80, {20, 80}, 30, {{4, 3}, 315, -2, 2, 315}},
        {"obj_shigeru", 1, {{"atk_phase", 2}}, 60, {30, 60}, 18, {{3}, 270, -180, 160, 270}, ring},
        {"obj_shigeru", 3, {{"atk_phase", 2}}, 36, {18, 36}, 18, {{3}, 270, -180, 160, 270}},
        {"obj_shigeru",
         3,
         {{"atk_phase", 3}},
         50,
         {25, 50},
         15,
         {{3, 4, 5}, 315, -30, 30, 315},
         shigeru3_hard},
        {"obj_shigeru", 1, {{"atk_phase", 3}}, 75, {30, 75}, 9, {{3, 4, 5}, 315, -30, 30, 315}},
        {"obj_shigeru", 2, {{"atk_phase", 3}}, 65, {20, 65}, 9, {{3, 4, 5}, 315, -30, 30, 315}},
        {"obj_shigeru", 1, {{"atk_phase", 4}}, 130, {60, 130}, 45, {{4, 3, 2}, 315, -43, 43, 315}, shigeru4},
        {"obj_shigeru", 2, {{"atk_phase", 4}}, 110, {40, 110}, 45, {{4, 3, 2}, 315, -43, 43, 315}},
        {"obj_shigeru", 3, {{"atk_phase", 4}}, 36, {12, 24, 36}, 45, {{4, 3, 2}, 315, -43, 43, 315}},
        // The same patterns at the difficulties not shown above.
        {"obj_tankboss", 2, {{"atk_phase", 1}}, 45, {20, 40}, 5, {{3}, 315.007782, -45, 45, 315.0093994}},
        {"obj_tankboss",
         3,
         {{"atk_phase2", 1}},
         100,
         {5, 35, 50, 60, 65, 70, 75, 80, 85, 90, 95},
         6,
         {{4}, 315.0016479, -2, 2, 314.9877319}},
        {"obj_tankjet",
         3,
         {{"atk_phase", 1}},
         100,
         {30, 35, 40, 90, 95, 100},
         1,
         {{4}, 315.0003967, 0, 0, 315.0003967}},
        {"obj_tankjet", 2, {{"atk_phase", 2}}, 30, {10, 20, 30}, 1, {{5}, 315.0003967, 0, 0, 315.0003967}},
        {"obj_tankjet", 2, {{"atk_phase", 5}}, 30, {30}, 15, {{4}, 315.0003967, -95, 95, 315.0003967}},
        {"obj_tankjet",
         2,
         {{"atk_phase2", 1}, {"atk_angle", 0}},
         90,
         {30, 60, 90},
         12,
         {{5}, 315, -180, 165, 275},
         {},
         {{"atk_angle", -60}}},
        {"obj_tankjet",
         1,
         {{"atk_phase2", 2}, {"atk_angle", 0}},
         26,
         {10, 20},
         2,
         {{2}, 340, -140, 0, 325},
         {},
         {{"atk_angle", 30}}},
        {"obj_tankjet", 2, {{"atk_phase3", 1}}, 40, {40}, 10, {{5, 4, 3}, 270, -70, 70, 270}},
        {"obj_shigeru", 2, {{"atk_phase", 2}}, 60, {20, 40, 60}, 18, {{3}, 270, -180, 160, 270}},
    };
    // The table holds 45 rows: five attacks of the first form, six of the jet and four of the
    // third, each at difficulties 1, 2 and 3. Nothing fills in a missing combination, so a new
    // attack needs its three rows here.
    return cases;
}

TEST_F(StageOneBoss, EveryPatternFiresItsVolleysOnItsStepsAtEveryDifficulty) {
    // The first form's timeline stays between rows and stations; the others wait unreleased.
    ExpectPatterns(Cases(), [](const PatternCase& c, int form) {
        // The first form's clock runs without being released, so it cannot simply be held like the
        // others. From 400, the longest row of 100 steps takes it to about 500; a timeline row
        // placed in that stretch would switch the attack in the middle of a recording.
        if (std::string(c.form) == "obj_tankboss") Set(form, "timer", 400);
    });
}

TEST_F(StageOneBoss, AThreatLevelOutsideOneToThreeGivesTheNearestDifficulty) {
    // The plain braced pairs take their type from the std::pair named in the first element, so one
    // element has to keep it.
    for (const auto& [threat, dif] : {std::pair{0.0, 1.0}, {-1.0, 1.0}, {2.0, 2.0}, {5.0, 3.0}})
        for (const char* form : {"obj_tankboss", "obj_tankjet", "obj_shigeru"}) {
            // Set before the form is made, and again for each form: no step runs before dif is
            // read, so the difficulty has to be settled at creation.
            SetGlobal("threatlevel", threat);
            EXPECT_EQ(Real(CreateAt(form, xv_ + 120, yv_ + 80), "dif"), dif) << form << " at " << threat;
            // Called by hand so that the next form starts on a cleared field. gtest calls it once
            // more after the test, so it has to stand being run twice in a row.
            TearDown();
        }
}

TEST_F(StageOneBoss, TheReleasedJetRunsItsTimelineAndAHeldOneDoesNotRepeatARow) {
    const int jet = Form("obj_tankjet", 2, 0);
    RunFrames(20);
    EXPECT_EQ(Real(jet, "timer"), 0);  // held: the clock stands
    Set(jet, "ready", 1);
    RunFrames(1);
    // Release does not count up from 0 but enters the timeline at 179, the same place a finished
    // pass returns to, one step ahead of the row at 180.
    EXPECT_EQ(Real(jet, "timer"), 179);
    RunFrames(1);
    EXPECT_EQ(Real(jet, "timer"), 180);
    EXPECT_EQ(Real(jet, "atk_phase"), 1);
    EXPECT_EQ(Real(jet, "atk_timer"), 0);
    // Held again on the row for 180: the counter runs on instead of going back to 0 each step.
    Set(jet, "ready", 0);
    RunFrames(10);
    EXPECT_EQ(Real(jet, "timer"), 180);
    EXPECT_EQ(Real(jet, "atk_timer"), 10);
}

TEST_F(StageOneBoss, TheTimelinesRepeatTheirPasses) {
    // The first form is given ready 0 and still has to advance; the other two stand still unless
    // ready is 1.
    struct Case {
        const char* form;
        double ready, from, after_steps, timer, movement;
    };
    // One step past the end of a pass goes back to its start; rows set the stations on the way.
    for (const Case c : {Case{"obj_tankboss", 0, 2299, 1, 299, 1}, Case{"obj_tankboss", 0, 299, 1, 300, 0},
                         Case{"obj_tankjet", 1, 2399, 1, 179, 1}, Case{"obj_tankjet", 1, 849, 1, 850, 4},
                         Case{"obj_shigeru", 1, 2999, 1, 179, 1}, Case{"obj_shigeru", 1, 1289, 1, 1290, 4}}) {
        const int form = Form(c.form, 1, c.ready);
        // A known start, so that an expected station of 1 or 4 can only come from the step that is
        // run.
        Set(form, "movement", 0);
        Set(form, "timer", c.from);
        RunFrames(int(c.after_steps));
        EXPECT_EQ(Real(form, "timer"), c.timer) << c.form << " from " << c.from;
        EXPECT_EQ(Real(form, "movement"), c.movement) << c.form << " from " << c.from;
        TearDown();
    }
}

TEST_F(StageOneBoss, TheFirstFormComesDownBrakesAndBobsWithItsHullAbove) {
    const int boss = CreateAt("obj_tankboss", xv_ + 120, yv_ - 270);
    int steps = 0;
    // The form must already be moving when it is made: with no speed the loop would end at once
    // and the height check below would fail at -270. The limit of 200 steps keeps a form that
    // never brakes from hanging the test.
    while (Real(boss, "vspeed") != 0 && steps < 200) {
        RunFrames(1);
        ++steps;
    }
    ASSERT_LT(steps, 200);
    // y grows downwards, so the form may stop up to 4.5 below its line at 80 but hardly above it.
    EXPECT_GE(Real(boss, "y"), yv_ + 80 - 0.2);
    EXPECT_LT(Real(boss, "y"), yv_ + 80 + 4.5);
    ASSERT_EQ(Count("obj_tankhull"), 1);
    // Only reached when exactly one hull exists, since the assertion before it ends the test
    // otherwise.
    const int hull = int(FirstInstance(ObjectIndex("obj_tankhull")));
    EXPECT_NEAR(Real(hull, "y"), Real(boss, "y") - 8, 1e-3);
    EXPECT_EQ(Count("obj_ctrl_healthbar"), 1);
    // The bob keeps it within 3 pixels (and a step) of its line.
    for (int k = 0; k < 200; ++k) {
        RunFrames(1);
        EXPECT_NEAR(Real(boss, "y"), yv_ + 80, 3.2);
    }
}

TEST_F(StageOneBoss, EachFormShotDownHandsOverAndOpensTheDialogueOnItsPage) {
    struct Case {
        const char* form;
        const char* next;  // nullptr: the wreck instead
        double phase;
    };
    for (const Case c : {Case{"obj_tankboss", "obj_tankjet", 2}, Case{"obj_tankjet", "obj_shigeru", 3},
                         Case{"obj_shigeru", nullptr, 4}}) {
        const int form = Form(c.form, 1, 1);
        const int bullet = CreateAt("obj_bullet2", xv_ + 30, yv_ + 200);
        // The hit points are written directly, and the one step that follows has to do everything
        // checked below: remove the form, change the bullets, make the successor and open the
        // dialogue.
        Set(form, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << c.form;
        // The bullet is changed in place, not destroyed and replaced, so its old id still finds it
        // and shows the new object.
        EXPECT_EQ(Real(bullet, "object_index"), ObjectIndex("obj_coin"))
            << c.form;  // the bullet is a coin now
        ASSERT_EQ(Count("obj_ctrl_bosstext"), 1) << c.form;
        EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_ctrl_bosstext"))), "phase"), c.phase) << c.form;
        if (c.next != nullptr) {
            ASSERT_EQ(Count(c.next), 1) << c.form;
            const int next = int(FirstInstance(ObjectIndex(c.next)));
            // With ready at 0 the successor's clock stands, as the held jet's does above, so it
            // cannot attack while the dialogue is open.
            EXPECT_EQ(Real(next, "ready"), 0) << c.form;  // held by the dialogue
            EXPECT_EQ(Real(next, "can_damage"), 0) << c.form;
        } else {
            EXPECT_EQ(Count("obj_shigerufried"), 1);
        }
        if (std::string(c.form) == "obj_tankboss") {
            EXPECT_EQ(Count("obj_tankhull"), 0);
            EXPECT_EQ(Count("obj_tankhull2"), 1);
        }
        TearDown();
    }
}

TEST_F(StageOneBoss, TheFallingHullPuffsSmokeAndThrowsACoinEveryThirtySteps) {
    const int hull = CreateAt("obj_tankhull2", xv_ + 120, yv_ + 80);
    // Both watchers are made before the first step, so nothing thrown during the run is missed.
    NewInstances coins("obj_coin"), smoke("obj_emitsmoke");
    std::vector<int> coin_steps;
    for (int s = 1; s <= 61; ++s) {
        RunFrames(1);
        // Taken on every step, which is what dates a coin to the step it appeared on. The smoke is
        // only asked for on steps that brought a coin.
        const std::vector<int> fresh = coins.Take();
        if (!fresh.empty()) {
            coin_steps.push_back(s);
            EXPECT_EQ(fresh.size(), 1u);
            EXPECT_NEAR(Real(fresh[0], "direction"), 90, 1e-6);
            EXPECT_EQ(smoke.Take().size(), 3u) << s;
        }
    }
    // Comparing the whole list also catches an extra or a late coin; the loop runs one step past
    // 60 for that reason.
    EXPECT_EQ(coin_steps, (std::vector<int>{30, 60}));
    // The fall gains 0.01 a step, so 61 steps give 0.61.
    EXPECT_NEAR(Real(hull, "vspeed"), 0.61, 1e-4);
}

}  // namespace

}  // namespace stage1_boss_test
}  // namespace
