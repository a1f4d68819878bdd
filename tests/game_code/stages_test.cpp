// The stage controllers: what their schedules create, where and when; the camera's pace; the
// ground objects that sleep until the view nears them; the end count that hands over to the
// stage clear.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_table.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/stage_controller_play.h"

// Plays each stage's schedule without its enemies and compares the spawns, scrolling and counters
// with fixed numbers. A test hands StagePlay a room and the matching controller step from these
// declarations, then advances the stage clock with Step or StepTo, which return the spawns of
// their own steps only. Spawns are removed as soon as they are noted, so bosses hold nothing up
// unless a test names them in the keep set. Order matters within a test, because the clock, the
// camera and the controller's variables carry on from one call to the next. When a StagePlay goes
// out of scope it enters the menu room.
void pvl_Object_obj_ctrl_st1_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_st2_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_st3_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_st4_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_st5_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_st6_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_st7_Step_0(CInstance* self, CInstance* other);

namespace {
namespace stages_test {
using namespace game_test;

namespace {

// Adds nothing to GameTest; it only gives these tests their suite name.
class Stages : public GameTest {};

// Follows one play from the first camera movement through the boss to the stage clear. The boss is
// removed on the step that creates it, so nothing delays the end count.
TEST_F(Stages, StageOneRunsItsScheduleAndHandsOverAtTheEndCount) {
    StagePlay play(res::rm_stage1, pvl_Object_obj_ctrl_st1_Step_0);
    EXPECT_EQ(Global("level").real, 1);
    EXPECT_EQ(Global("spd_y").real, 0);
    // The camera speeds up by the schedule: nothing is created before 270.
    EXPECT_TRUE(play.StepTo(29).empty());
    // A spawn or a speed set on step N shows once the clock reads N, so StepTo(29) followed by one
    // Step looks at both sides of the change at 30.
    EXPECT_EQ(Global("spd_y").real, 0);
    play.Step();
    EXPECT_EQ(Global("spd_y").real, -0.1);
    EXPECT_TRUE(play.StepTo(269).empty());
    EXPECT_EQ(Global("spd_y").real, -0.3);
    // A single Step from 269 returns just the spawns of clock value 270, so the size check also
    // rules out extra objects on that step.
    const std::vector<Spawn> first = play.Step();
    ASSERT_EQ(first.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(first[k].time, 270);
        EXPECT_EQ(first[k].object, "obj_en1b");
        EXPECT_EQ(first[k].dx, k == 0 ? 60 : 180);
        EXPECT_EQ(first[k].dy, -40);
    }
    // StepTo does not return earlier spawns, so the list starts with the two already taken at 270;
    // without them the totals below would be two obj_en1b short.
    std::vector<Spawn> spawns = first;
    for (const Spawn& s : play.StepTo(7400)) spawns.push_back(s);
    // The random lanes of the stronger fighters stay on their two values.
    for (int time : {1910, 2030, 2150, 1970, 2090}) {
        // At keeps creation order, so row[0] is the left ship and row[1] the right one.
        const std::vector<Spawn> row = At(spawns, time);
        ASSERT_EQ(row.size(), 2u) << time;
        const bool outer = time == 1910 || time == 2030 || time == 2150;
        // The lanes mirror each other about the middle of the view at 120: 40 pairs with 200 and
        // 80 with 160 in the outer rows, 60 with 180 and 100 with 140 in the others. Each side is
        // checked by itself, so any pairing of left and right passes.
        const std::set<double> left = outer ? std::set<double>{40, 80} : std::set<double>{60, 100};
        const std::set<double> right = outer ? std::set<double>{160, 200} : std::set<double>{140, 180};
        EXPECT_TRUE(left.count(row[0].dx) == 1) << time << " " << row[0].dx;
        EXPECT_TRUE(right.count(row[1].dx) == 1) << time << " " << row[1].dx;
    }
    const std::vector<Spawn> boss = At(spawns, 6460);
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_EQ(boss[0].object, "obj_tankboss");
    EXPECT_EQ(boss[0].dx, 120);
    EXPECT_EQ(boss[0].dy, -270);
    EXPECT_EQ(Real(int(play.controller()), "background_visible", 6), 1);
    const std::vector<Spawn> dialogue = At(spawns, 6055);
    ASSERT_EQ(dialogue.size(), 1u);
    EXPECT_EQ(dialogue[0].object, "obj_ctrl_bosstext");
    EXPECT_EQ(dialogue[0].dy, 0);
    // The boss gone at once: the count runs from the step that begins past 7000 and the clear comes
    // on its 300th step, once.
    int clears = 0;
    // Looks through the whole list instead of only at 7301, so a second clear at any other step up
    // to 7400 would be caught.
    for (const Spawn& s : spawns)
        if (s.object == "obj_ctrl_clear") {
            ++clears;
            EXPECT_EQ(s.time, 7301);
        }
    EXPECT_EQ(clears, 1);
    // The count goes on after the clear: it is 1 at clock 7002, 300 at 7301 and so 399 at 7400.
    EXPECT_EQ(Real(int(play.controller()), "completedelay"), 399);
    const std::map<std::string, int> counts = CountByObject(spawns);
    EXPECT_EQ(counts.at("obj_en1"), 61);
    EXPECT_EQ(counts.at("obj_en1b"), 17);
    // The wave table in the next test accounts for 43 of these; the other ten match the five
    // random rows of two. Moving a row there therefore keeps this total, while adding or dropping
    // one changes both tests.
    EXPECT_EQ(counts.at("obj_otaku"), 53);
    EXPECT_EQ(counts.at("obj_dragon"), 10);
    EXPECT_EQ(counts.at("obj_enpowerup"), 3);
    EXPECT_EQ(counts.at("obj_enbomb"), 2);
    // The view stops at 6220: 6 + 12 + 1771.5 + 12 + 9 + 4.5 pixels scrolled (positions are
    // single precision).
    EXPECT_NEAR(play.Scrolled(), 1815, 0.25);
}

// Stage 1's waves as the stage's script gives them: clock values, then object and offset of each
// spawn in order (the random lanes are checked above).
TEST_F(Stages, StageOneWavesComeAtTheirStepsAndOffsets) {
    // One table line covers every clock value at which the same formation comes. A line with four
    // times and two spawns stands for eight instances.
    struct Row {
        std::vector<int> times;
        std::vector<std::tuple<const char*, double, double>> spawns;
    };
    const Row rows[] = {
        {{270}, {{"obj_en1b", 60, -40}, {"obj_en1b", 180, -40}}},
        {{330}, {{"obj_en1b", 90, -40}, {"obj_en1b", 150, -40}}},
        {{390}, {{"obj_en1", 60, -40}, {"obj_en1", 180, -40}}},
        {{510, 600, 690, 730}, {{"obj_otaku", 120, -40}}},
        {{540, 630, 705, 740}, {{"obj_otaku", 70, -40}, {"obj_otaku", 170, -40}}},
        {{570, 660, 720, 750}, {{"obj_otaku", 80, -40}, {"obj_otaku", 160, -40}}},
        {{1000, 1360, 1600, 1690}, {{"obj_en1", 100, -40}, {"obj_en1", 140, -40}}},
        {{1090, 1270, 1420, 1540, 1630, 1675}, {{"obj_en1", 80, -40}, {"obj_en1", 160, -40}}},
        {{1180, 1480, 1660}, {{"obj_en1", 50, -40}, {"obj_en1", 190, -40}}},
        {{1850}, {{"obj_enpowerup", 80, -40}, {"obj_enbomb", 160, -40}}},
        {{2400, 2700}, {{"obj_dragon", 120, -56}}},
        {{2580}, {{"obj_dragon", 60, -56}, {"obj_dragon", 180, -56}}},
        {{2730, 2760, 2790, 2820}, {{"obj_en1", 50, -40}, {"obj_en1b", 120, -40}, {"obj_en1", 170, -40}}},
        {{3300, 3420, 3540}, {{"obj_en1", 50, -40}, {"obj_otaku", 120, -40}, {"obj_en1", 170, -40}}},
        {{3360, 3480}, {{"obj_en1", 60, -40}, {"obj_otaku", 120, -40}, {"obj_en1", 160, -40}}},
        {{3660, 3780, 3840},
         {{"obj_en1b", 40, -40},
          {"obj_otaku", 80, -40},
          {"obj_en1b", 120, -40},
          {"obj_otaku", 160, -40},
          {"obj_en1b", 200, -40}}},
        {{3960}, {{"obj_otaku", 100, -40}, {"obj_otaku", 140, -40}}},
        {{4020}, {{"obj_otaku", 80, -40}, {"obj_otaku", 160, -40}}},
        {{4080}, {{"obj_otaku", 60, -40}, {"obj_otaku", 180, -40}}},
        {{4140}, {{"obj_enpowerup", 120, -40}}},
        {{4220}, {{"obj_dragon", 80, -40}}},
        {{4500, 4620, 4740, 4860, 4980},
         {{"obj_en1", 60, -40}, {"obj_en1", 120, -40}, {"obj_en1", 180, -40}}},
        {{4680, 4920, 5040}, {{"obj_otaku", 40, -40}, {"obj_dragon", 120, -40}, {"obj_otaku", 200, -40}}},
        {{5160}, {{"obj_dragon", 80, -40}, {"obj_dragon", 160, -40}}},
        {{5700}, {{"obj_enpowerup", 80, -40}, {"obj_enbomb", 160, -40}}},
        {{6055}, {{"obj_ctrl_bosstext", 0, 0}}},
        {{6460}, {{"obj_tankboss", 120, -270}}},
    };
    // Keyed by clock value, with the spawns of one step in creation order. The names become
    // std::string here so that the comparison goes by text and not by the pointers in the table.
    std::map<int, std::vector<std::tuple<std::string, double, double>>> expected;
    for (const Row& row : rows)
        for (int time : row.times)
            for (const auto& [object, dx, dy] : row.spawns) expected[time].emplace_back(object, dx, dy);
    StagePlay play(res::rm_stage1, pvl_Object_obj_ctrl_st1_Step_0);
    std::map<int, std::vector<std::tuple<std::string, double, double>>> made;
    // The five random rows are left out because their offsets differ from run to run. The play
    // ends at 6500, just past the last line of the table, the boss at 6460.
    for (const Spawn& s : play.StepTo(6500))
        if (s.time != 1910 && s.time != 2030 && s.time != 2150 && s.time != 1970 && s.time != 2090)
            made[s.time].emplace_back(s.object, s.dx, s.dy);
    // Comparing whole maps fails on a missing wave, an extra one, a wrong order within a step or a
    // shifted offset. Exact equality of doubles works because StagePlay rounds offsets to the
    // hundredth.
    EXPECT_EQ(made, expected);
}

// Follows the flash step by step: it builds up from the boss's arrival at 6460, the backdrop
// changes at 6510 behind the nearly opaque layer, and the layer has faded out by 6559.
TEST_F(Stages, StageOneFlashesWhiteAndSwitchesToTheBossBackdrop) {
    StagePlay play(res::rm_stage1, pvl_Object_obj_ctrl_st1_Step_0);
    const int ctrl = int(play.controller());
    play.StepTo(6460);
    EXPECT_EQ(Real(ctrl, "bosstransit"), 1);
    play.StepTo(6509);
    // 49 steps after 6460, which fits a rise of 0.02 a step: 49 * 0.02 = 0.98.
    EXPECT_NEAR(Real(ctrl, "background_alpha", 6), 0.98, 1e-6);
    EXPECT_NE(Real(ctrl, "background_index", 0), 51);
    play.Step();
    EXPECT_EQ(Real(ctrl, "background_index", 0), 51);
    EXPECT_EQ(Real(ctrl, "background_vspeed", 0), 6);
    EXPECT_EQ(Real(ctrl, "bosstransit"), 0);
    // The same value as one step earlier, but now on the way down: the step that swaps the
    // backdrop also begins the fade, and 49 more steps of 0.02 bring it to 0 at 6559.
    EXPECT_NEAR(Real(ctrl, "background_alpha", 6), 0.98, 1e-6);
    play.StepTo(6559);
    EXPECT_NEAR(Real(ctrl, "background_alpha", 6), 0, 1e-6);
}

// Checks that the end count stands still while a boss or a wreck exists, wherever it is, and
// resumes from the value it had. It then checks that the count does not depend on the stage clock.
TEST_F(Stages, ABossOrWreckAnywhereHoldsTheEndCount) {
    StagePlay play(res::rm_stage7, pvl_Object_obj_ctrl_st7_Step_0);
    const int ctrl = int(play.controller());
    // obj_rakuga is kept alive here; removed at once like other spawns, it could not hold the
    // count before the test puts its own boss in place.
    std::vector<Spawn> spawns = play.StepTo(400, {"obj_rakuga"});
    ASSERT_EQ(At(spawns, 400).size(), 1u);
    EXPECT_EQ(At(spawns, 400)[0].dy, -133);
    EXPECT_EQ(CountByObject(At(spawns, 120)).at("obj_enpowerup"), 2);
    // The boss far outside the view, then a wreck: the count holds without starting over.
    const int boss = CreateAt("obj_en_boss_air", 120, -5000);
    // Without this the next Step would take the boss made by the test for a spawn of the schedule
    // and remove it, and the count would start.
    play.Adopt();
    DestroyAll("obj_rakuga");
    play.StepTo(500);
    EXPECT_EQ(Real(ctrl, "completedelay"), 0);
    RemoveInstance(boss);
    play.StepTo(600);
    // One count for each step since the boss went at 500.
    EXPECT_EQ(Real(ctrl, "completedelay"), 100);
    const int wreck = CreateAt("obj_en_dead", 120, 9000);
    play.Adopt();
    play.StepTo(700);
    // Still 100 after another 100 steps: the wreck stops the count but does not reset it.
    EXPECT_EQ(Real(ctrl, "completedelay"), 100);
    RemoveInstance(wreck);
    spawns = play.StepTo(900);
    // Indexing gives 0 for an object that never came, so a missing clear fails this check and does
    // not throw as at() would.
    ASSERT_EQ(CountByObject(spawns)["obj_ctrl_clear"], 1);
    // The wreck went at 700 with the count at 100, so the 300th count falls on 700 + 200 = 900.
    EXPECT_EQ(At(spawns, 900).at(0).object, "obj_ctrl_clear");
    EXPECT_EQ(Global("level").real, 9);
    // No clock after game over: nothing scheduled runs, the count goes on.
    SetGlobal("gamebegin", 0.0);
    // The clock already reads 900, so this runs no step at all; a later target would never be
    // reached with the clock stopped. The single Step after it is what takes the count from 300 to
    // 301.
    play.StepTo(0);
    play.Step();
    EXPECT_EQ(play.Time(), 900);
    EXPECT_EQ(Real(ctrl, "completedelay"), 301);
    // Set back before the destructor of play changes the room.
    SetGlobal("gamebegin", 1.0);
}

// Plays the stage twice: once with the mid-boss removed on arrival, so that the full schedule
// runs, and once with it kept, so that the waves depending on its absence stay out.
TEST_F(Stages, StageTwoMakes199InstancesAndSkipsTheWavesWhileTheMidBossLives) {
    {
        // The inner block ends this play, and with it leaves the room, before the second play
        // enters the same room again.
        StagePlay play(res::rm_stage2, pvl_Object_obj_ctrl_st2_Step_0);
        const std::vector<Spawn> spawns = play.StepTo(8000);
        EXPECT_EQ(spawns.size(), 199u);
        // Counts controller steps after which spd_y differs from before, so setting the same speed
        // again would not add to it.
        EXPECT_EQ(play.SpeedChanges(), 31);
        const std::map<std::string, int> expected = {
            {"obj_enpowerup", 4}, {"obj_enbomb", 3},       {"obj_en1b", 4},       {"obj_dragon", 6},
            {"obj_en1c", 49},     {"obj_bosozoku", 35},    {"obj_bosozoku2", 95}, {"obj_st2midboss", 1},
            {"obj_genbu", 1},     {"obj_ctrl_bosstext", 1}};
        // Equality of the whole map also fails on any object not listed. The ten counts add up to
        // the 199 above.
        EXPECT_EQ(CountByObject(spawns), expected);
        for (const Spawn& s : spawns) {
            if (s.object == "obj_ctrl_bosstext") {
                EXPECT_EQ(s.time, 7501);
                EXPECT_EQ(s.dx, 0);
                EXPECT_EQ(s.dy, -80);
            } else if (s.object == "obj_genbu") {
                EXPECT_EQ(s.time, 7925);
                EXPECT_EQ(s.dx, 120);
                EXPECT_EQ(s.dy, -114);
            } else {
                EXPECT_EQ(s.dy, -40) << s.object << " " << s.time;
                EXPECT_TRUE(s.dx >= 40 && s.dx <= 200) << s.object << " " << s.time;
            }
        }
        // The view's top edge: at 4302 when the mid-boss comes, at 309 when the boss comes.
        EXPECT_EQ(Real(int(play.controller()), "background_vspeed", 4), 6);
        EXPECT_EQ(Real(int(play.controller()), "background_vtiled", 4), 1);
    }
    StagePlay play(res::rm_stage2, pvl_Object_obj_ctrl_st2_Step_0);
    // Keeping the mid-boss alive is the only difference from the first play; the stop at 5200 lies
    // before the boss dialogue at 7501.
    const std::vector<Spawn> spawns = play.StepTo(5200, {"obj_st2midboss"});
    const std::map<std::string, int> counts = CountByObject(spawns);
    EXPECT_EQ(counts.at("obj_en1c"), 10);
    // Asked with count() because at() would throw for an object that was never created.
    EXPECT_EQ(counts.count("obj_bosozoku2"), 0u);
}

// Checks the totals, that sailors are steered according to the side they enter on, and the exact
// distance scrolled.
TEST_F(Stages, StageThreeSteersItsKeptSpawnsAndScrolls13428PixelsBy10000) {
    StagePlay play(res::rm_stage3, pvl_Object_obj_ctrl_st3_Step_0);
    const std::vector<Spawn> spawns = play.StepTo(10000);
    const std::map<std::string, int> counts = CountByObject(spawns);
    EXPECT_EQ(counts.at("obj_hovertank"), 13);
    EXPECT_EQ(counts.at("obj_sailor"), 38);
    EXPECT_EQ(counts.at("obj_flytank"), 4);
    EXPECT_EQ(counts.at("obj_enpowerup"), 3);
    EXPECT_EQ(counts.at("obj_enbomb"), 3);
    EXPECT_EQ(counts.at("obj_battleship"), 1);
    EXPECT_EQ(spawns.front().time, 240);
    EXPECT_EQ(At(spawns, 400)[0].object, "obj_hovertank");
    for (const Spawn& s : spawns) {
        if (s.object != "obj_sailor" && s.object != "obj_hovertank" && s.object != "obj_flytank") continue;
        // Whatever enters left of the middle bends right or flies straight, and the other way round.
        if (s.object == "obj_flytank") {
            // StagePlay notes -1 when an instance has no numeric movement, so 0 here means that
            // the value is really set.
            EXPECT_EQ(s.movement, 0);
        }
        if (s.object == "obj_sailor" && s.dx < 120) {
            // Sailors from the left may have movement 0 or 3 and up, those from the right 2 and
            // below. One entering at exactly 120 is held to neither rule.
            EXPECT_TRUE(s.movement == 0 || s.movement >= 3) << s.time;
        }
        if (s.object == "obj_sailor" && s.dx > 120) {
            EXPECT_TRUE(s.movement <= 2) << s.time;
        }
        EXPECT_EQ(s.dy, s.object == "obj_flytank" ? -88 : -40);
    }
    const std::vector<Spawn> pair = At(spawns, 700);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].movement, 1);
    EXPECT_EQ(pair[1].movement, 3);
    EXPECT_EQ(At(spawns, 9350)[0].dy, -334);
    EXPECT_NEAR(play.Scrolled(), 13428, 0.01);
    EXPECT_EQ(play.SpeedChanges(), 36);
}

// Besides the totals, this watches the controller's counter into its id table, which starts over
// after 64 but only between rows.
TEST_F(Stages, StageFourMakes300SaucersThroughItsWrappingIdTable) {
    StagePlay play(res::rm_stage4, pvl_Object_obj_ctrl_st4_Step_0);
    const int ctrl = int(play.controller());
    std::vector<Spawn> spawns;
    double highest = 0;
    int wraps = 0;
    double before = 0;
    while (play.Time() < 7600) {
        // Stepped one at a time because the counter has to be read after every step; StepTo would
        // hide the wraps.
        for (const Spawn& s : play.Step()) spawns.push_back(s);
        const double now = Real(ctrl, "iteration");
        highest = std::max(highest, now);
        // The counter only falls when it starts over, so each drop is one wrap. 300 saucers fill
        // 64 slots four times (256) and leave a part of a fifth round.
        if (now < before) ++wraps;
        before = now;
    }
    const std::map<std::string, int> counts = CountByObject(spawns);
    EXPECT_EQ(counts.at("obj_popufo4"), 117);
    EXPECT_EQ(counts.at("obj_popufo5"), 71);
    EXPECT_EQ(counts.at("obj_popufo2"), 42);
    EXPECT_EQ(counts.at("obj_popufo3"), 36);
    EXPECT_EQ(counts.at("obj_midufo"), 26);
    EXPECT_EQ(counts.at("obj_bigufo"), 8);
    EXPECT_EQ(counts.at("obj_enpowerup"), 5);
    EXPECT_EQ(counts.at("obj_enbomb"), 2);
    EXPECT_EQ(counts.at("obj_musashi1"), 1);
    // Distinct clock values at which anything came, not instances: a row of several saucers counts
    // once.
    EXPECT_EQ(Times(spawns), 164);
    EXPECT_EQ(play.SpeedChanges(), 11);
    // 300 saucers through 64 slots: four wraps; a row begun at 63 runs on past it, never past 68.
    EXPECT_EQ(wraps, 4);
    EXPECT_GT(highest, 64);
    EXPECT_LE(highest, 68);
    // The counter points one past the last slot written, so a highest value of 68 means slots 0 to
    // 67. The array keeps its greatest length after a wrap.
    EXPECT_EQ(Call("array_length_1d", {Get(ctrl, "ufo")}).real, highest);
    for (const Spawn& s : spawns) {
        // rfind with position 0 can match only at the start, so this is a prefix test for the
        // small saucers obj_popufo2 to obj_popufo5.
        const bool small = s.object.rfind("obj_popufo", 0) == 0;
        if (!small && s.object != "obj_midufo" && s.object != "obj_bigufo") continue;
        EXPECT_EQ(s.dy, -32);
        if (s.object == "obj_popufo4" || s.object == "obj_popufo5" || s.object == "obj_bigufo") {
            EXPECT_EQ(s.movement, 0) << s.object << " " << s.time;
        }
        // Turning or drifting saucers all head for the middle.
        if (s.movement != 0 && s.dx < 120) {
            // The movement numbers mean different things by kind: from the left, small saucers use
            // 2 or 4 and the larger ones 3 and up; from the right it is 1 or 3 against 2 and
            // below.
            EXPECT_TRUE(small ? s.movement == 2 || s.movement == 4 : s.movement >= 3) << s.time;
        }
        if (s.movement != 0 && s.dx > 120) {
            EXPECT_TRUE(small ? s.movement == 1 || s.movement == 3 : s.movement <= 2) << s.time;
        }
    }
    const std::vector<Spawn> diagonal = At(spawns, 3200);
    ASSERT_EQ(diagonal.size(), 3u);
    // The row is created from right to left, so the first saucer stands at 200 and the third at
    // 120.
    EXPECT_EQ(diagonal[0].dx, 200);
    EXPECT_EQ(diagonal[2].dx, 120);
}

TEST_F(Stages, StageFiveScrolls7220PixelsBy7350) {
    StagePlay play(res::rm_stage5, pvl_Object_obj_ctrl_st5_Step_0);
    // The view has moved 7220.75 pixels when the step of 7350 begins.
    const std::vector<Spawn> spawns = play.StepTo(7349);
    // Read after step 7349, before the controller and camera run for 7350.
    EXPECT_NEAR(play.Scrolled(), 7220.75, 0.01);
    const std::map<std::string, int> counts = CountByObject(spawns);
    EXPECT_EQ(counts.at("obj_littlemecha"), 6);
    EXPECT_EQ(counts.at("obj_enpowerup"), 6);
    EXPECT_EQ(counts.at("obj_enbomb"), 3);
    EXPECT_EQ(Real(int(play.controller()), "background_index", 2), 86);
    // Holds only the spawns from 7350 on, so the count of one covers the boss's arrival and not
    // the whole stage.
    const std::vector<Spawn> boss = play.StepTo(7555);
    EXPECT_EQ(CountByObject(boss).at("obj_st5boss1"), 1);
    // The spawns are not needed here; the steps are run so that the speed changes up to 7700 are
    // included.
    play.StepTo(7700);
    EXPECT_EQ(play.SpeedChanges(), 26);
}

// Checks that the step at 780 turns a bullet into obj_bulletcancel, then plays on to 9000 and
// watches the id table as in stage 4.
TEST_F(Stages, StageSixClearsBulletsAndKeepsItsSaucerIdsInRange) {
    StagePlay play(res::rm_stage6, pvl_Object_obj_ctrl_st6_Step_0);
    const int ctrl = int(play.controller());
    std::vector<Spawn> spawns = play.StepTo(779);
    // Placed inside the view and deliberately not adopted: if it outlived the next step it would
    // be reported beside the obj_bulletcancel, and the size check of one would fail.
    CreateAt("obj_bullettarget", 120, Global("yview").real + 100);
    const std::vector<Spawn> cleared = play.Step();
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].object, "obj_bulletcancel");
    double highest = 0;
    while (play.Time() < 9000) {
        for (const Spawn& s : play.Step()) spawns.push_back(s);
        highest = std::max(highest, Real(ctrl, "iteration"));
    }
    const std::map<std::string, int> counts = CountByObject(spawns);
    EXPECT_EQ(counts.at("obj_popufo3"), 240);
    EXPECT_EQ(counts.at("obj_popufo5"), 184);
    EXPECT_EQ(counts.at("obj_midufo"), 39);
    EXPECT_EQ(counts.at("obj_bigufo"), 10);
    EXPECT_EQ(counts.at("obj_littlemecha"), 35);
    EXPECT_EQ(counts.at("obj_onishin"), 1);
    EXPECT_EQ(play.SpeedChanges(), 14);
    // Six paired rows share one slot each: 49 saucers fill 43 slots, never wrapping.
    EXPECT_EQ(highest, 43);
    EXPECT_EQ(Call("array_length_1d", {Get(ctrl, "ufo")}).real, 43);
}

// Uses the first and the last crate on the camera's way to show that crates sleep from the first
// step, stay asleep through a pause and wake only when the view comes close.
TEST_F(Stages, SleepingGroundObjectsWakeNearTheViewAndAPauseWakesNoMore) {
    StagePlay play(res::rm_stage3, pvl_Object_obj_ctrl_st3_Step_0);
    // The nearest crate to the start and the farthest.
    int nearest = -1, farthest = -1;
    // Starting values beyond any room position, so the first crate found replaces both. The view
    // travels towards smaller y, so the nearest crate has the greatest y.
    double nearest_y = -1e9, farthest_y = 1e9;
    for (int id = 100000; id <= Room_LastInstanceId(); ++id) {
        CInstance* instance = InstanceStore::find(id);
        if (instance == nullptr || instance->object_index != res::obj_box1) continue;
        if (instance->y() > nearest_y) nearest_y = instance->y(), nearest = id;
        if (instance->y() < farthest_y) farthest_y = instance->y(), farthest = id;
    }
    // The id stays -1 if the room has no crate; stopping here keeps the checks below from passing
    // on an id that does not exist.
    ASSERT_GT(nearest, 0);
    play.Step();
    // The controller's first step has put the crates to sleep; instance_exists is false for a
    // sleeping instance.
    EXPECT_FALSE(Truth(Call("instance_exists", {double(nearest)})));
    // A pause and its end bring back what ran before it, not the sleeping crates.
    RunScript(pvl_Script_scr_pause);
    RunScript(pvl_Script_scr_unpause);
    EXPECT_FALSE(Truth(Call("instance_exists", {double(nearest)})));
    EXPECT_FALSE(Truth(Call("instance_exists", {double(farthest)})));
    // The crate wakes on the step whose strip, from 32 pixels above the view, meets it.
    while (!Truth(Call("instance_exists", {double(nearest)})) && play.Time() < 3000) play.Step();
    // The upper edge of the waking strip must be within 40 pixels of the crate: for a crate at y
    // 1000 the view's top has to lie between 992 and 1072.
    EXPECT_NEAR(Global("yview").real - 32, nearest_y, 40);
    // Waking one crate must not wake them all.
    EXPECT_FALSE(Truth(Call("instance_exists", {double(farthest)})));
    // Puts the woken crates back to sleep before the destructor of play leaves the room.
    Call("instance_deactivate_object", {double(res::obj_box1)});
}

}  // namespace

}  // namespace stages_test
}  // namespace
