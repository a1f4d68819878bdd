// The stage-6 boss's two forms on their own timelines at every difficulty: each run of each pattern
// (its steps, volleys and bullets), chosen volleys heading by heading with the counters one pattern
// hands to the next, the shield and the hold of the first form, the ends and the time-outs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_code/stage6_cases.h"

namespace game_test {
namespace {

// Plays each of the boss's two forms alone on the field and compares the bullets it makes with
// tables of expected runs. Run steps the game a frame at a time and records the steps that fired,
// Window cuts that record into the spans the tables name, and ExpectRuns checks each span. The
// record counts steps from 1 while the tables count in timer values, so the two must be aligned
// first: 240 is added to the first form's steps, and 118 is taken off the second form's table.
// Tests that loop over cases call TearDown themselves, so that no case meets the boss of the one
// before.
class StageSixBossForms : public StageSixBoss {
protected:
    StageSixBossForms() { parts_ = {"obj_onafterimage"}; }
};

// A run of a pattern: the steps of the timeline it spans, its volleys and bullets per difficulty
// (1, 2, 3), the step of its first volley counted from the run's start, the bullets in each
// volley (0: they differ within the run), and the speeds and headings of the run.
struct PatternRun {
    // The span excludes `from` and includes `to`, as Window does, so adjoining rows such as 240 to
    // 420 and 420 to 600 share no step. A pattern may have several rows, and a later run need not
    // begin like an earlier one.
    int pattern, from, to;
    int volleys[3];
    // Where per_volley is not 0, this is volleys times per_volley, such as 33 x 16 = 528 for
    // pattern 4 of the first form, so the three must change together.
    size_t bullets[3];
    // A value below the firing period shows a counter taken over from the run before. Pattern 14
    // at difficulty 1 fires every 8 steps, so its 22 volleys use 176 of its 180 steps; the 4 left
    // over make pattern 15 fire in its step 4 and not in step 8.
    int first[3];
    size_t per_volley[3];
    // With a fixed turn per volley the closing number can be worked out. Pattern 4 of the first
    // form at difficulty 3 fires 40 volleys and turns its left ring by 12, so the last one starts
    // at 270 + 39 x 12 = 738, which is 18 within one circle.
    Shape shape[3];
};

// `offset` is the timer value just before the first recorded step: a row from 240 with offset 118
// covers the recorded steps after 122. The checks made here are EXPECTs, so one wrong run still
// lets the following rows report.
void ExpectRuns(const std::vector<Fired>& fired, const std::vector<PatternRun>& runs, int dif, int offset,
                const std::string& form) {
    for (const PatternRun& r : runs) {
        const std::string label = form + " dif " + std::to_string(dif) + " pattern " +
                                  std::to_string(r.pattern) + " from " + std::to_string(r.from);
        const auto window = Window(fired, r.from - offset, r.to - offset);
        const size_t d = size_t(dif - 1);
        EXPECT_EQ(int(window.size()), r.volleys[d]) << label;
        EXPECT_EQ(Bullets(window), r.bullets[d]) << label;
        // A failed EXPECT does not return, so a run without volleys still gets here and has no
        // first element to read.
        if (!window.empty()) {
            EXPECT_EQ(window[0]->step - (r.from - offset), r.first[d]) << label;
        }
        Launches launches;
        for (const Fired* f : window) {
            // Pattern 5 of the first form has 0 here because its volleys differ in size; for it
            // the volley count and the bullet total above have to do.
            if (r.per_volley[d] != 0) {
                EXPECT_EQ(f->bullets.size(), r.per_volley[d]) << label << " " << f->step;
            }
            launches.emplace_back();
            for (const Made& m : f->bullets) launches.back().emplace_back(m.speed, m.direction);
        }
        ExpectShape(launches, r.shape[d], label);
    }
}

// ---- The first form ----

// From its creation, shielded, then every pattern in the order of its timeline; steps are timer
// values, the timeline advancing in every step.
const std::vector<PatternRun> kFirstFormRuns = {
    {1,
     240,
     420,
     {6, 7, 8},
     {60, 70, 80},
     {30, 24, 21},
     {10, 10, 10},
     {{{3}, 315.1819153, -60.24554443, 60, 315.3875427},
      {{3}, 315.204071, -60.24554443, 60, 315.4526062},
      {{4}, 315.2151489, -60.24554443, 60, 315.4526062}}},
    {2,
     420,
     600,
     {7, 8, 10},
     {70, 80, 100},
     {25, 21, 18},
     {10, 10, 10},
     {{{4}, 315.3875427, -50.24414062, 50, 315.061554},
      {{4}, 315.3264771, -50.16278076, 50, 315.061554},
      {{5}, 315.3875427, -50.24414062, 50, 315.1271362}}},
    {3,
     600,
     1000,
     {20, 22, 25},
     {200, 220, 250},
     {20, 18, 16},
     {10, 10, 10},
     {{{5}, 315.061554, -40.24697876, 40, 315.4526062},
      {{5}, 315, -40.16464233, 40, 315.3875427},
      {{5}, 315, -40.16464233, 40, 315.4526062}}},
    {4,
     1100,
     1500,
     {33, 33, 40},
     {528, 528, 640},
     {12, 12, 10},
     {16, 16, 16},
     {{{3, 4}, 270, -180, 135, 230}, {{3, 4}, 270, -180, 135, 230}, {{5, 4}, 270, -180, 135, 18}}},
    {5,
     1600,
     2100,
     {34, 44, 42},
     {260, 352, 324},
     {8, 8, 8},
     {0, 0, 0},
     {{{4, 3}, 315.2375183, -0.3768920898, 0, 315.061554},
      {{4, 3}, 315.2375183, -0.3768920898, 0, 315},
      {{5, 4}, 315.2375183, -0.3768920898, 0, 315.061554}}},
    {6,
     2200,
     2440,
     {6, 6, 6},
     {54, 54, 54},
     {40, 40, 35},
     {9, 9, 9},
     {{{4, 3.5, 3, 2.5, 2}, 315.071167, -45, 45, 314.8145752},
      {{4, 3.5, 3, 2.5, 2}, 315.071167, -45, 45, 314.8145752},
      {{5, 4.5, 4, 3.5, 3}, 315.1487732, -45, 45, 314.7896118}}},
    {7,
     2440,
     2680,
     {8, 8, 9},
     {72, 72, 81},
     {30, 30, 25},
     {9, 9, 9},
     {{{4, 3.5, 3, 2.5, 2}, 315.1323853, -45, 45, 315.1190186},
      {{4, 3.5, 3, 2.5, 2}, 315.1323853, -45, 45, 315.1190186},
      {{5, 4.5, 4, 3.5, 3}, 315.1722107, -45, 45, 315.3875427}}},
    {8,
     2680,
     2840,
     {8, 8, 8},
     {72, 72, 56},
     {20, 20, 20},
     {9, 9, 7},
     {{{4, 3.5, 3, 2.5, 2}, 315.3786621, -45, 45, 314.8145752},
      {{4, 3.5, 3, 2.5, 2}, 315.3786621, -45, 45, 314.8145752},
      {{5, 4, 3.5, 3}, 315.3786621, -45, 45, 314.8145752}}},
    {6,
     2840,
     3100,
     {6, 6, 7},
     {54, 54, 63},
     {40, 40, 35},
     {9, 9, 9},
     {{{4, 3.5, 3, 2.5, 2}, 315.3424377, -45, 45, 315.1190186},
      {{4, 3.5, 3, 2.5, 2}, 315.3424377, -45, 45, 315.1190186},
      {{5, 4.5, 4, 3.5, 3}, 315.2804871, -45, 45, 315.4526062}}},
    {9,
     3200,
     3350,
     {10, 10, 11},
     {40, 40, 44},
     {15, 15, 13},
     {4, 4, 4},
     {{{3}, 270, -180, 0, 90}, {{4}, 270, -180, 0, 90}, {{5}, 270, -180, 0, 70}}},
    {10,
     3350,
     3530,
     {15, 15, 16},
     {90, 90, 96},
     {12, 12, 11},
     {6, 6, 6},
     {{{3}, 270, -120, 120, 120}, {{4}, 270, -120, 120, 120}, {{5}, 270, -120, 120, 135}}},
    {11,
     3530,
     3710,
     {18, 18, 20},
     {144, 144, 160},
     {10, 10, 9},
     {8, 8, 8},
     {{{3}, 270, -180, 90, 100}, {{4}, 270, -180, 90, 100}, {{5}, 270, -180, 90, 80}}},
    {12,
     3710,
     3900,
     {19, 19, 23},
     {228, 228, 276},
     {10, 10, 8},
     {12, 12, 12},
     {{{3}, 270, -180, 120, 54}, {{4}, 270, -180, 120, 54}, {{5}, 270, -180, 120, 86}}},
    {13,
     3900,
     4080,
     {18, 18, 26},
     {216, 216, 312},
     {10, 10, 1},
     {12, 12, 12},
     {{{3}, 62, -180, 176, 286}, {{4}, 62, -180, 176, 286}, {{5}, 94, -180, 172, 254}}},
    {12,
     4080,
     4260,
     {18, 18, 23},
     {216, 216, 276},
     {10, 10, 4},
     {12, 12, 12},
     {{{3}, 278, -180, 164, 54}, {{4}, 278, -180, 164, 54}, {{5}, 246, -180, 168, 62}}},
    {14,
     4260,
     4440,
     {22, 22, 30},
     {352, 352, 480},
     {8, 8, 6},
     {16, 16, 16},
     {{{3}, 270, -180, 135, 15}, {{4}, 270, -180, 135, 15}, {{5}, 270, -180, 135, 55}}},
    {15,
     4440,
     4620,
     {23, 23, 36},
     {368, 368, 576},
     {4, 4, 5},
     {16, 16, 16},
     {{{3}, 20, -180, 140, 270}, {{4}, 20, -180, 140, 270}, {{5}, 60, -180, 150, 245}}},
    {14,
     4620,
     4800,
     {22, 22, 30},
     {352, 352, 480},
     {8, 8, 6},
     {16, 16, 16},
     {{{3}, 265, -180, 145, 10}, {{4}, 265, -180, 145, 10}, {{5}, 240, -180, 150, 25}}},
    // The second pass starts at 100 with pattern 14 afresh, until pattern 1 at 240.
    {14,
     4800,
     4940,
     {17, 17, 23},
     {272, 272, 368},
     {8, 8, 6},
     {16, 16, 16},
     {{{3}, 270, -180, 135, 350}, {{4}, 270, -180, 135, 350}, {{5}, 270, -180, 135, 20}}},
};

// The run tables list the speeds of a run without tying them to a gun. These values are checked on
// single bullets: at difficulty 3 the left ring is the faster one, 5 against 4, while at 1 and 2
// it is the slower.
struct FormSpeeds {
    int dif;
    double fan[3];      // patterns 1 to 3
    double rings[2];    // pattern 4: left, right
    double turns[2];    // pattern 4: left, right
    double twin_speed;  // patterns 9 to 15
};

// One boss per difficulty plays the whole span, and the checks on chosen volleys read the same
// record again instead of running the boss anew.
TEST_F(StageSixBossForms, TheFirstFormPlaysItsFifteenPatternsOnItsTimelineAtEveryDifficulty) {
    const FormSpeeds speeds[] = {
        {1, {3, 4, 5}, {3, 4}, {10, 15}, 3},
        {2, {3, 4, 5}, {3, 4}, {10, 15}, 4},
        {3, {4, 5, 5}, {5, 4}, {12, 8}, 5},
    };
    for (const FormSpeeds& c : speeds) {
        const std::string label = "dif " + std::to_string(c.dif);
        const int boss = Boss("obj_onishin", c.dif, -150);
        std::vector<bool> shielded;
        NewInstances bullets("obj_bullettarget");
        // Shielded for the first 240 steps, and quiet.
        for (int s = 1; s <= 240; ++s) {
            RunFrames(1);
            shielded.push_back(Real(boss, "can_damage") == 0);
        }
        EXPECT_TRUE(bullets.Take().empty()) << label;
        // The shield is sampled after each step and drops within step 240, so the samples of steps
        // 1 to 239 count as shielded and the last one does not.
        EXPECT_EQ(std::count(shielded.begin(), shielded.end(), true), 239) << label;
        EXPECT_EQ(Real(boss, "can_damage"), 1) << label;
        std::vector<Fired> fired = Run(boss, 4700, "arm1", "arm2");
        // Run started after 240 steps had passed, so its step 1 is timer value 241 and its step
        // 4700 is 4940, where the last row of the table ends.
        for (Fired& f : fired) f.step += 240;
        ExpectRuns(fired, kFirstFormRuns, c.dif, 0, "obj_onishin");

        // The fans leave the arm guns alternately about each gun's aim, 30, 25 and 20 apart.
        for (int p = 0; p < 3; ++p) {
            // The bound 5000 lies past the last recorded step, so only the lower bound matters and
            // the first entry is the run's first volley. Indexing by `p` relies on patterns 1 to 3
            // being the first three rows.
            const Fired& f = *Window(fired, kFirstFormRuns[size_t(p)].from, 5000)[0];
            const double step = 30 - 5 * p;
            std::vector<double> want;
            // Each offset is used once per gun, which gives the ten bullets of a volley. For
            // pattern 2 the spacing is 25, so the offsets run 0, -25, 25, -50, 50.
            for (const int k : {0, -1, 1, -2, 2})
                want.insert(want.end(), {f.aim1 + k * step, f.aim2 + k * step});
            ExpectHeadings(f, want, label + " fan");
            EXPECT_NEAR(f.bullets[0].speed, c.fan[p], 1e-9) << label;
            // The first bullet leaves left of the boss and the second right of it, which ties arm1
            // to the left gun and arm2 to the right one.
            EXPECT_LT(f.bullets[0].x, f.x) << label;
            EXPECT_GT(f.bullets[1].x, f.x) << label;
        }
        // Pattern 4's second volley: the left ring and the right ring turned by their own steps.
        const Fired& rings = *Window(fired, 1100, 1500)[1];
        // Bullets 0 to 7 are the left ring and 8 to 15 the right. Both start at 270 and have
        // turned once by the second volley, to 280 and 285 at difficulties 1 and 2, and to 282 and
        // 278 at difficulty 3.
        EXPECT_NEAR(rings.bullets[0].direction, 270 + c.turns[0], 1e-9) << label;
        EXPECT_NEAR(rings.bullets[8].direction, 270 + c.turns[1], 1e-9) << label;
        EXPECT_EQ(rings.bullets[0].object, "obj_bullet2") << label;
        EXPECT_EQ(rings.bullets[8].object, "obj_bullet4") << label;
        EXPECT_NEAR(rings.bullets[0].speed, c.rings[0], 1e-9) << label;
        EXPECT_NEAR(rings.bullets[8].speed, c.rings[1], 1e-9) << label;
        // Pattern 9: down and up from each gun, turning apart by 20.
        const Fired& lines = *Window(fired, 3200, 3350)[1];
        // The two guns turn in opposite directions, so 270 splits into 250 and 290, and 90 into 70
        // and 110.
        ExpectHeadings(lines, {250, 290, 70, 110}, label + " lines");
        EXPECT_NEAR(lines.bullets[0].speed, c.twin_speed, 1e-9) << label;
        // Only here do the periods leave a remainder. Pattern 12 fires every 8 steps, so 23
        // volleys take 184 of its 190 steps and leave the counter at 6; pattern 13, with a period
        // of 7, is then due one step later. At difficulties 1 and 2 the period of 10 divides 190
        // evenly.
        if (c.dif == 3) {
            // Pattern 13 inherits pattern 12's turn and fires in its first step.
            const Fired& carried = *Window(fired, 3900, 4080)[0];
            // Pattern 12 turned by 8 in each of 23 volleys, which leaves 184: the left gun starts
            // at 270 + 184 = 454 and the right at 270 - 184 = 86. Pattern 13 turns back by 8 in 26
            // volleys, to -24, hence the 246 and 294 that open pattern 12's next run.
            ExpectHeadings(carried, {454, 86, 514, 146, 394, 26, 334, -34, 274, -94, 214, -154},
                           label + " 13");
            // ExpectHeadings compares modulo 360 and would accept 94 too; this needs the raw 454,
            // which shows that the turn is not wrapped. The 633 below is raw for the same reason:
            // 270 + 4 x 12 + 7 x 45.
            EXPECT_NEAR(carried.bullets[0].direction, 454, 1e-9) << label;
            // Pattern 12 again: its first volley in its fourth step with the turn 24.
            ExpectHeadings(*Window(fired, 4080, 4260)[0],
                           {246, 294, 306, 354, 186, 234, 126, 174, 66, 114, 6, 54}, label + " 12 again");
            // Pattern 4's fifth volley passes its last left bullet unwrapped.
            EXPECT_NEAR(Window(fired, 1100, 1500)[4]->bullets[7].direction, 633, 1e-9) << label;
        }
        // Called by hand between difficulties. googletest calls it once more when the test ends,
        // so it has to bear being called repeatedly.
        TearDown();
    }
}

// The first pass takes 4800 steps and the second starts at 100, so it adds 4700 and the end falls
// on step 9500.
TEST_F(StageSixBossForms, TheFirstFormTimesOutAfter9500StepsIntoTheSecondFormUnderTheDialogue) {
    const int boss = Boss("obj_onishin", 1, -150);
    RunFrames(9499);
    ASSERT_TRUE(Alive(boss));
    EXPECT_EQ(Real(boss, "rep"), 1);
    // Set up just before the last step, so that what they report was made by the time-out and not
    // earlier in the fight.
    NewInstances made("obj_en_parent"), wrecks("obj_en_dead"), dialogues("obj_ctrl_bosstext");
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    const std::vector<int> forms = made.Take(), left = wrecks.Take(), text = dialogues.Take();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(Text(Call("object_get_name", {Real(forms[0], "object_index")})), "obj_onishin2");
    // The tolerance leaves room for a first move within the same step. The kill test below can
    // compare exactly, because there the form is made in the end step.
    EXPECT_NEAR(Real(forms[0], "x"), Global("xview").real + 120, 1.5);
    EXPECT_NEAR(Real(forms[0], "y"), Global("yview").real - 41, 1.5);
    ASSERT_EQ(left.size(), 1u);
    // An unset `drop` marks the time-out; a kill sets it to 1.
    EXPECT_EQ(Get(left[0], "drop").kind_of(), VALUE_UNSET);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(Real(text[0], "phase"), 2);
    // The new form starts held and shielded, since the dialogue made in the same step is still
    // running.
    EXPECT_EQ(Real(forms[0], "ready"), 0);
    EXPECT_EQ(Real(forms[0], "can_damage"), 0);
}

TEST_F(StageSixBossForms, TheFirstFormKilledEndsWithItsPayingWreckTheSecondFormAndTheDialogue) {
    const int boss = Boss("obj_onishin", 2, -150);
    RunFrames(300);
    NewInstances wrecks("obj_onishinfried"), forms("obj_onishin2"), dialogues("obj_ctrl_bosstext");
    // The 300 steps before this take the boss past 240, where its shield drops, and emptying its
    // health directly spares the test from shooting it down.
    Set(boss, "enemyHP", 0);
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    const std::vector<int> left = wrecks.Take();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Real(left[0], "drop"), 1);
    // Made in the end step, the second form has not moved yet: it stands where it is made, above
    // the view's top centre.
    const std::vector<int> second = forms.Take();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(Real(second[0], "x"), Global("xview").real + 120);
    EXPECT_EQ(Real(second[0], "y"), Global("yview").real - 41);
    EXPECT_EQ(dialogues.Take().size(), 1u);
}

// Three hold points separate what follows the clock from what does not: 300 lies inside pattern 1,
// 240 is the row that starts it, and 230 comes before that row, with the shield still up.
TEST_F(StageSixBossForms, TheFirstFormHeldByADialogueKeepsFightingWithItsClockStanding) {
    struct Case {
        int held_at;  // the timer the hold begins on
        bool fires;
        double can_damage;
    };
    // Off a row, the pattern runs on; on the row that starts it, it starts again every step; the
    // shield follows the clock alone.
    for (const Case c : {Case{300, true, 1}, Case{240, false, 1}, Case{230, false, 0}}) {
        const int boss = Boss("obj_onishin", 3, -150);
        RunFrames(c.held_at);
        // The case means nothing unless the hold begins on exactly this timer value, so a mismatch
        // ends the test.
        ASSERT_EQ(Real(boss, "timer"), c.held_at);
        const int text = CreateAt("obj_ctrl_bosstext", xv_, yv_);
        NewInstances bullets("obj_bullettarget");
        const double atk_timer = Real(boss, "atk_timer");
        // At difficulty 3 pattern 1 fires every 21 steps, so 60 steps are time for at least two
        // volleys, and silence over them is a real result and not a short wait.
        RunFrames(60);
        EXPECT_EQ(Real(boss, "timer"), c.held_at) << c.held_at;
        EXPECT_EQ(Real(boss, "ready"), 0) << c.held_at;
        EXPECT_EQ(bullets.Take().empty(), !c.fires) << c.held_at;
        if (c.held_at == 240) {
            // The standing clock stays on the row, which resets the counter in every step, so it
            // never gets to the 21 a volley needs.
            EXPECT_EQ(Real(boss, "atk_timer"), 0);
        }
        if (c.held_at == 300) {
            // 60 is not a multiple of 21, so a running counter cannot have come back to its old
            // value by chance.
            EXPECT_NE(Real(boss, "atk_timer"), atk_timer);
        }
        EXPECT_EQ(Real(boss, "can_damage"), c.can_damage) << c.held_at;
        RemoveInstance(text);
        TearDown();
    }
}

// ---- The second form ----

// Released in its first step; steps are timer values (the first pass starts at 119).
const std::vector<PatternRun> kSecondFormRuns = {
    {1,
     240,
     420,
     {15, 15, 18},
     {45, 45, 54},
     {12, 12, 10},
     {3, 3, 3},
     {{{3}, 314.9672852, -120, 120, 234.9672852},
      {{3}, 314.9672852, -120, 120, 234.9672852},
      {{4}, 314.9672852, -120, 120, 294.9672852}}},
    {2,
     420,
     600,
     {18, 18, 22},
     {72, 72, 88},
     {10, 10, 8},
     {4, 4, 4},
     {{{3}, 315.026001, -180, 90, 210.2123413},
      {{3}, 315.026001, -180, 90, 210.2123413},
      {{4}, 315.0143127, -180, 90, 270.2123413}}},
    {3,
     600,
     780,
     {22, 22, 30},
     {132, 132, 180},
     {8, 8, 6},
     {6, 6, 6},
     {{{3}, 315.1828613, -180, 120, 104.8850098},
      {{3}, 315.1828613, -180, 120, 104.8850098},
      {{4}, 315.1902466, -180, 120, 24.88500977}}},
    {4,
     780,
     1140,
     {60, 60, 72},
     {480, 480, 576},
     {6, 6, 5},
     {8, 8, 8},
     {{{3}, 314.9120483, -180, 135, 66.96728516},
      {{3}, 314.9120483, -180, 135, 66.96728516},
      {{4}, 314.9075623, -180, 135, 162.9672852}}},
    {5,
     1140,
     1380,
     {56, 56, 56},
     {168, 168, 168},
     {4, 4, 4},
     {3, 3, 3},
     {{{4}, 90, -120, 120, 30}, {{4}, 90, -120, 120, 30}, {{5}, 90, -120, 120, 30}}},
    {6,
     1380,
     1620,
     {56, 56, 56},
     {224, 224, 224},
     {4, 4, 4},
     {4, 4, 4},
     {{{4}, 130, -180, 90, 340}, {{4}, 130, -180, 90, 340}, {{5}, 130, -180, 90, 340}}},
    {7,
     1620,
     1860,
     {56, 56, 56},
     {280, 280, 280},
     {4, 4, 4},
     {5, 5, 5},
     {{{4}, 120, -144, 144, 270}, {{4}, 120, -144, 144, 270}, {{5}, 120, -144, 144, 270}}},
    {8,
     1860,
     2100,
     {56, 56, 56},
     {336, 336, 336},
     {4, 4, 4},
     {6, 6, 6},
     {{{4}, 80, -180, 120, 290}, {{4}, 80, -180, 120, 290}, {{5}, 80, -180, 120, 290}}},
    {9,
     2100,
     2340,
     {56, 56, 56},
     {448, 448, 448},
     {4, 4, 4},
     {8, 8, 8},
     {{{4}, 80, -180, 135, 230}, {{4}, 80, -180, 135, 230}, {{5}, 80, -180, 135, 230}}},
    {10,
     2340,
     2520,
     {42, 42, 42},
     {336, 336, 336},
     {4, 4, 4},
     {8, 8, 8},
     {{{4}, 240, -180, 135, 350}, {{4}, 240, -180, 135, 350}, {{5}, 240, -180, 135, 350}}},
    {11,
     2580,
     2940,
     {17, 17, 17},
     {187, 187, 187},
     {21, 21, 21},
     {11, 11, 11},
     {{{3, 2}, 315.0899353, -30, 30, 315.2123413},
      {{4, 3}, 315.0899353, -30, 30, 315.2123413},
      {{3, 4}, 315.0899353, -30, 30, 315.2123413}}},
    {12,
     2940,
     3360,
     {20, 20, 20},
     {220, 220, 220},
     {21, 21, 21},
     {11, 11, 11},
     {{{3, 2}, 315.105011, -30, 30, 314.8850098},
      {{4, 3}, 315.105011, -30, 30, 314.8850098},
      {{5, 4}, 315.105011, -30, 30, 314.8850098}}},
    {13,
     3450,
     3790,
     {34, 34, 42},
     {408, 408, 504},
     {10, 10, 8},
     {12, 12, 12},
     {{{2}, 45, -180, 155, 15}, {{3}, 45, -180, 155, 15}, {{5}, 45, -180, 155, 95}}},
    {14,
     3790,
     4030,
     {24, 24, 30},
     {384, 384, 480},
     {10, 10, 4},
     {16, 16, 16},
     {{{2, 3}, 25, -180, 155, 155}, {{3, 4}, 25, -180, 155, 155}, {{5, 4}, 105, -180, 155, 175}}},
    {15,
     4030,
     4330,
     {30, 30, 38},
     {540, 540, 684},
     {10, 10, 4},
     {18, 18, 18},
     {{{2, 3}, 145, -180, 165, 75}, {{3, 4}, 145, -180, 165, 75}, {{5, 4}, 165, -180, 155, 175}}},
    {16,
     4330,
     4800,
     {47, 47, 58},
     {940, 940, 1160},
     {10, 10, 8},
     {20, 20, 20},
     {{{2, 3}, 85, -180, 155, 345}, {{3, 4}, 85, -180, 155, 345}, {{5, 4}, 185, -180, 155, 335}}},
};

TEST_F(StageSixBossForms, TheSecondFormPlaysItsSixteenPatternsOnItsTimelineAtEveryDifficulty) {
    for (const int dif : {1, 2, 3}) {
        const std::string label = "dif " + std::to_string(dif);
        const int boss = Boss("obj_onishin2", dif, -41);
        Set(boss, "ready", 1);  // as the dialogue's end does
        // The first pass takes 4682 steps, from timer value 119 to 4800; the other 180 reach into
        // the second pass as far as 240, where pattern 1 starts.
        const std::vector<Fired> fired = Run(boss, 4682 + 180, "core");
        // The counter carries over between the passes. At difficulty 3 the period is 8 and 470
        // steps leave 6, so (6 + 180) / 8 gives 23 volleys where a fresh counter would give 22.
        // The period of 10 leaves nothing over and gives 18.
        ExpectRuns(fired, kSecondFormRuns, dif, 118, "obj_onishin2");
        // Pattern 16 runs on into the second pass until pattern 1 at 240.
        EXPECT_EQ(Window(fired, 4682, 4682 + 180).size(), dif == 3 ? 23u : 18u) << label;
        // The first volley of pattern 1 about the aim; pattern 11's aimed shot and turned fan.
        const Fired& star = *Window(fired, 240 - 118, 420 - 118)[0];
        ExpectHeadings(star, {star.aim1, star.aim1 + 240, star.aim1 + 120}, label + " 1");
        EXPECT_NEAR(star.bullets[0].x, star.x - 2, 1e-3) << label;
        EXPECT_NEAR(star.bullets[0].y, star.y - 10, 0.15) << label;
        const Fired& fan = *Window(fired, 2580 - 118, 2940 - 118)[1];
        // By the second volley the fan has turned 12 away from the aim, while the first bullet
        // still follows the aim itself.
        const double a = fan.aim1 + 12;
        ExpectHeadings(
            fan, {fan.aim1, a - 10, a - 30, a + 10, a + 30, a - 5, a - 15, a - 25, a + 5, a + 15, a + 25},
            label + " 11");
        if (dif == 3) {
            // Pattern 8 runs on from pattern 7's counter and turn.
            const Fired& ring = *Window(fired, 1860 - 118, 2100 - 118)[0];
            ExpectHeadings(ring, {-640, -580, -520, -460, -400, -340}, label + " 8");
            // -640 plus two full circles is 80, the opening heading in pattern 8's row. Only the
            // raw value tells a turn carried on from pattern 7 from one begun afresh at 80.
            EXPECT_NEAR(ring.bullets[0].direction, -640, 1e-9) << label;
            // Pattern 14 takes over pattern 13's counter 4 and turn 420.
            const Fired& burst = *Window(fired, 3790 - 118, 4030 - 118)[0];
            // Pattern 13 fires every 8 steps, so 42 volleys take 336 of its 340 steps and leave a
            // counter of 4; pattern 14 fires 4 steps later, when it reaches 8.
            EXPECT_EQ(burst.step, 3790 - 118 + 4) << label;
            // Pattern 13's 42 volleys of 10 leave the turn 420. The first twelve headings add it,
            // such as 45 + 420 = 465, and the last four are turned the other way by 410.
            ExpectHeadings(burst,
                           {465, 490, 440, 555, 580, 530, 645, 670, 620, 735, 760, 710, 270 - 410, 180 - 410,
                            90 - 410, -410},
                           label + " 14");
        }
        TearDown();
    }
}

// The count starts at the release and not at the creation: 4682 steps for the first pass and 4740
// for the second, which starts at 60, make 9422.
TEST_F(StageSixBossForms, TheSecondFormWaitsForTheDialogueAndTimesOutAfter9422Steps) {
    const int boss = Boss("obj_onishin2", 2, -41);
    NewInstances bullets("obj_bullettarget");
    // Held: it glides down to its first point, the clock still.
    RunFrames(200);
    EXPECT_TRUE(bullets.Take().empty());
    EXPECT_EQ(Real(boss, "timer"), 0);
    // It was made at 41 above the view, so being near 80 below its top shows that the form moves
    // while its clock stands at 0.
    EXPECT_NEAR(Real(boss, "y"), yv_ + 80, 6.5);
    Set(boss, "ready", 1);
    // One step short of the end, so the single step after it must be the one that ends the form.
    RunFrames(9421);
    ASSERT_TRUE(Alive(boss));
    NewInstances wrecks("obj_onishin2fried"), dialogues("obj_ctrl_bosstext");
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    EXPECT_EQ(wrecks.Take().size(), 1u);
    const std::vector<int> text = dialogues.Take();
    ASSERT_EQ(text.size(), 1u);
    // The dialogue after this form is phase 3, where the one after the first form is phase 2.
    EXPECT_EQ(Real(text[0], "phase"), 3);
}

}  // namespace
}  // namespace game_test
