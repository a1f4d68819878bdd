// The stage-2 mid-boss and the two-form boss through the real game: every pattern of every form at
// every difficulty over one cycle against the bullets, volleys and turns the forms' tables give; the
// schedules and timelines with their time-outs; the ends of each form, what they leave and in what
// order; the hold of the dialogue and the ends that must not fail.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/game_code/boss_fixture.h"

namespace {
namespace stage2_boss_test {
using namespace game_test;

namespace {

// Each test takes the same path: place a form, run frames, then compare what the step created or
// changed. Settled moves a form's schedule out of the way, so that a test can choose the pattern
// itself by setting atk_phase. OneNew picks out a single creation, which needs a NewInstances made
// before the frame that creates it.
class StageTwoBoss : public BossTest {
protected:
    StageTwoBoss() { parts_ = {"obj_genbuhead", "obj_en5_thr", "obj_en1fried"}; }

    // The form settled where its patterns are traced, its schedule between rows: the mid-boss on
    // its rest line, the first form stopped at the top of the view, the second (held) on its first
    // station.
    int Settled(const char* form, int dif) {
        const int id = Form(form, dif, 0);
        const std::string name = form;
        if (name == "obj_st2midboss") Set(id, "timer", 1850);  // past the time-out row
        // The time-out test below ends this form on step 3900. From 3750, the 15 settling frames
        // and the longest cycle traced here, 90 steps, come to about 3855, so the form outlives
        // its trace.
        if (name == "obj_genbu") Set(id, "timer", 3750);       // between the last two rows
        // The second form gets no timer of its own here and needs more frames than the other two
        // to reach its place.
        RunFrames(name == "obj_genbujet" ? 25 : 15);
        return id;
    }
    // Runs frames until the instance is gone (at most `limit`); the frames run.
    static int RunWhileAlive(int id, int limit) {
        int frames = 0;
        while (Alive(id) && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    // The one instance of an object created since `instances` last looked.
    static int OneNew(NewInstances& instances, const char* what) {
        // Take hands over what is new since the last look, so a second call sees only later
        // creations. A wrong count is recorded without stopping the test: with none the result is
        // -1, with several it is the first.
        const std::vector<int> fresh = instances.Take();
        EXPECT_EQ(fresh.size(), 1u) << what;
        return fresh.empty() ? -1 : fresh[0];
    }
};

// One cycle of a pattern from its start: the steps that fire, the bullets of the whole cycle, the
// turn of atk_angle over it, and one volley shot by shot (the step it fires on, 0: none given).
struct CycleCase {
    const char* form;
    int dif;
    // Both are written into the form just before the trace: phase becomes atk_phase and
    // start_angle becomes atk_angle.
    double phase, start_angle;
    // The number of steps traced. It must be the exact length of the cycle, since atk_timer is
    // expected to be back at 0 after the last one.
    int cycle;
    // Steps count from 1, so the entry 12 stands for trace[11].
    std::vector<int> firing;
    size_t total;
    // A change, not a final angle: a start of 180 with 120 here must end at 300, with no wrapping
    // at 360.
    double angle_after;
    // The speeds and headings of the cycle's volleys.
    Shape shape;
    int shown = 0;
    Volley volley = {};
};

const char *b1 = "obj_bullet1", *b2 = "obj_bullet2", *b4 = "obj_bullet4";

// The double cross from the first form's guns: each gun at 270, 180, 90 and 0 turned by its own.
Volley Cross(double speed, double left_turn, double right_turn) {
    // The left gun's four bullets come first, then the right gun's. Cross(4, 12, -12) gives 282,
    // 192, 102 and 12 at x -8, then 258, 168, 78 and -12 at x 8; headings are not brought into 0
    // to 360.
    Volley v;
    for (const auto& [dx, turn] : {std::pair{-8.0, left_turn}, {8.0, right_turn}})
        for (const double k : {270.0, 180.0, 90.0, 0.0}) v.push_back({b1, speed, k + turn, dx, 0});
    return v;
}
// A fan about the aim (315) from an emitter.
Volley Fan(const char* object, double speed, std::vector<double> turns, double dy) {
    // Turns are added to 315 in the order given: {0, -5, 5} gives 315, 310 and 320. All bullets
    // start at the same point, dy from the form and level with it in x.
    Volley v;
    for (const double t : turns) v.push_back({object, speed, 315 + t, 0, dy});
    return v;
}
// Joins two volleys, keeping the order: all of a, then all of b. The left one is taken by value,
// so neither operand changes and a volley can be built up in a loop.
Volley operator+(Volley a, const Volley& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows are filled by position, in the field order of CycleCase. Where the last two values are
// left out, shown stays 0 and the pattern is checked only by its steps, totals, angle and shape.
std::vector<CycleCase> MidBossCases() {
    Volley first_fan;  // pattern 1's first volley: every pair at 0
    // Two rounds of four make eight bullets on one step, and three such volleys make the 24 of the
    // row. The speeds 3 and 4 are those of difficulty 1, the only row that uses this volley.
    for (int k = 0; k < 2; ++k)
        first_fan = first_fan +
                    Volley{{b2, 3, 0, -10, 0}, {b4, 4, 0, -20, -8}, {b2, 3, 0, 10, 0}, {b4, 4, 0, 20, -8}};
    Volley sides;
    // Eight bullets, four at 248 and four at 292, at the speed of difficulty 2. The row has eight
    // firing steps but only 48 bullets, so this volley from step 45 is larger than some of the
    // others.
    for (const double d : {248.0, 292.0})
        sides =
            sides + Volley{{b2, 4, d, -10, 0}, {b4, 4, d, -20, -8}, {b2, 4, d, 10, 0}, {b4, 4, d, 20, -8}};
    Volley ring;
    // Headings run from 315 down to -15 in steps of 30. Seen from the first bullet and wrapped to
    // half a turn either way, they span -180 to 150, which are the two turns in the shape of the
    // pattern 3 rows.
    for (int k = 0; k < 12; ++k) ring.push_back({b2, 5, 315.0 - 30 * k});
    const char* mid = "obj_st2midboss";
    // The second list is two bursts of four volleys, 5 steps apart within a burst. After step 60
    // nothing may fire until the cycle ends at 100.
    const std::vector<int> pairs_at = {12, 24, 36}, sides_at = {5, 10, 15, 20, 45, 50, 55, 60};
    return {
        {mid, 1, 1, 0, 50, pairs_at, 24, 40, {{3, 4}, 0, 0, 0, 20}, 12, first_fan},
        {mid, 1, 2, 0, 100, sides_at, 48, 0, {{3}, 270, 0, 0, 248}},
        {mid, 1, 3, 0, 20, {20}, 12, 0, {{5}, 315.1135864, -180, 150, 315.1135864}},
        {mid, 2, 1, 0, 50, pairs_at, 24, 40, {{4, 5}, 0, 0, 0, 20}},
        {mid, 2, 2, 0, 100, sides_at, 48, 0, {{4}, 270, 0, 0, 248}, 45, sides},
        {mid, 2, 3, 0, 15, {15}, 12, 0, {{5}, 315.1115417, -180, 150, 315.1115417}},
        {mid, 3, 1, 0, 50, pairs_at, 24, 40, {{4, 5}, 0, 0, 0, 20}},
        {mid, 3, 2, 0, 100, sides_at, 48, 0, {{4}, 270, 0, 0, 248}},
        {mid, 3, 3, 0, 15, {15}, 12, 0, {{5}, 315.1115417, -180, 150, 315.1115417}, 15, ring},
    };
}

std::vector<CycleCase> FirstFormCases() {
    // Seven steps, 6 apart. With eight bullets to a cross they account for 56, so a total of 58
    // leaves two for the aimed shots, one of which is in the volley shown for step 24.
    const std::vector<int> cross_at = {12, 18, 24, 30, 36, 42, 48};
    const std::vector<int> spreads_at = {8, 16, 24, 32, 40, 45, 53, 61, 69, 77};
    // Neighbours such as 45 and 46, or 60 and 61, are separate volleys, because the trace sorts
    // bullets by the step they appear on.
    const std::vector<int> streams_at = {10, 15, 20, 30, 38, 45, 46, 51, 56, 60, 61};
    // Turns about the aim, right to the ends of a wide fan: 315 with 99 gives 414, and with -99
    // gives 216. The order is centre, one side outward, then the other.
    const std::vector<double> seven = {0, 33, 66, 99, -33, -66, -99};
    std::vector<CycleCase> cases = {
        {"obj_genbu",
         1,
         1,
         0,
         50,
         cross_at,
         58,
         30,
         {{2, 3}, 270, -180, 90, 285},
         24,
         Cross(2, 0, 0) + Fan(b4, 3, {0}, -46)},
        {"obj_genbu", 2, 1, 0, 50, cross_at, 58, 30, {{3, 4}, 270, -180, 90, 255}},
        {"obj_genbu", 3, 1, 0, 50, cross_at, 62, 24, {{4, 5}, 270, -180, 90, 282}, 30, Cross(4, 12, -12)},
        {"obj_genbu",
         1,
         2,
         0,
         90,
         spreads_at,
         70,
         0,
         {{3, 2}, 270, -33, 33, 245},
         45,
         Volley{{b2, 2, 245, -8},
                {b2, 2, 295, -8},
                {b2, 2, 295, 8},
                {b2, 2, 245, 8},
                {b2, 2, 210, -8},
                {b2, 3, 330, 8},
                {b2, 3, 330, -8},
                {b2, 3, 210, 8}}},
        {"obj_genbu", 2, 2, 0, 90, spreads_at, 70, 0, {{4, 3}, 270, -33, 33, 245}},
        {"obj_genbu",
         3,
         2,
         0,
         90,
         spreads_at,
         110,
         0,
         {{4, 3}, 270, -35, 35, 245},
         8,
         Volley{{b2, 4, 270, -8},
                {b2, 4, 270, 8},
                {b4, 3, 255, -8},
                {b4, 3, 255, 8},
                {b4, 3, 285, 8},
                {b4, 3, 285, -8},
                {b2, 3, 235, -8},
                {b2, 3, 235, 8},
                {b2, 3, 305, 8},
                {b2, 3, 305, -8}}},
        {"obj_genbu", 1, 3, 180, 62, streams_at, 36, 120, {{2, 3}, 90, 0, 0, 195}},
        {"obj_genbu",
         2,
         3,
         180,
         62,
         streams_at,
         44,
         120,
         {{3, 4}, 90, 0, 0, 195},
         30,
         Volley{{b2, 3, 480, -8}, {b2, 3, 60, 8}} + Fan(b4, 4, seven, -46)},
        {"obj_genbu", 3, 3, 180, 62, streams_at, 44, 80, {{5, 4}, 90, 0, 0, 160}},
        {"obj_genbu", 1, 4, 0, 50, cross_at, 58, -30, {{2, 3}, 270, -180, 90, 255}},
        {"obj_genbu", 2, 4, 0, 50, cross_at, 58, -30, {{3, 4}, 270, -180, 90, 255}, 30, Cross(3, -15, 15)},
        {"obj_genbu", 3, 4, 0, 50, cross_at, 58, -30, {{5, 4}, 270, -180, 90, 285}},
        {"obj_genbu", 1, 5, 0, 62, streams_at, 52, 120, {{3}, 270, 0, 0, 165}},
        {"obj_genbu", 2, 5, 0, 62, streams_at, 52, 120, {{4}, 270, 0, 0, 165}},
        {"obj_genbu",
         3,
         5,
         0,
         62,
         streams_at,
         52,
         120,
         {{5}, 270, 0, 0, 165},
         30,
         Volley{{b4, 5, 240, -8}, {b4, 5, 300, -8}, {b4, 5, 240, 8}, {b4, 5, 300, 8}} +
             Fan(b2, 5, {0, 15, 30, -15, -30}, -46)},
    };
    return cases;
}

// The shape and the angle of a row must agree. Pattern 2 at difficulty 1 starts at -66, so its
// first heading is 270 - 66 = 204; five volleys turning 15 each add 75 in all, and the fifth
// starts at 204 + 4 * 15 = 264. At difficulty 2 the turn is 18, giving 90 and 276.
std::vector<CycleCase> SecondFormCases() {
    Volley graded;  // pattern 6 at difficulty 3: a pair per speed, left first
    // Four speeds with two bullets each give the 8 of the row, all fired on step 30.
    for (const double speed : {4.0, 4.5, 5.0, 5.5})
        graded = graded + Volley{{b2, speed, 270, -32, 4}, {b2, speed, 270, 32, 4}};
    Volley up_and_down;
    // The size before each push picks the side: even goes left, odd goes right. That gives two
    // pairs down, then two pairs up, and three such volleys make the 24 of the row.
    for (const double d : {270.0, 270.0, 270.0, 270.0, 90.0, 90.0, 90.0, 90.0})
        up_and_down.push_back({b2, 4, d, up_and_down.size() % 2 == 0 ? -32.0 : 32.0, 4});
    std::vector<CycleCase> cases = {
        {"obj_genbujet",
         1,
         1,
         0,
         5,
         {5},
         2,
         0,
         {{4}, 260, 0, 20, 260},
         5,
         Volley{{b2, 4, 260, -32, 4}, {b2, 4, 280, 32, 4}}},
        {"obj_genbujet", 2, 1, 0, 5, {5}, 4, 0, {{4}, 260, 0, 20, 260}},
        {"obj_genbujet",
         3,
         1,
         0,
         5,
         {5},
         4,
         0,
         {{4}, 260, 0, 20, 260},
         5,
         Volley{{b2, 4, 260, -32, 4}, {b2, 4, 270, -32, 4}, {b2, 4, 280, 32, 4}, {b2, 4, 270, 32, 4}}},
        {"obj_genbujet", 1, 2, -66, 40, {8, 16, 24, 32, 40}, 30, 75, {{2}, 204, -45, 45, 264}},
        {"obj_genbujet", 2, 2, -66, 40, {8, 16, 24, 32, 40}, 30, 90, {{3}, 204, -45, 45, 276}},
        {"obj_genbujet",
         3,
         2,
         -66,
         40,
         {8, 16, 24, 32, 40},
         30,
         75,
         {{4}, 204, -45, 45, 264},
         8,
         Volley{{b4, 4, 204, -32, 4},
                {b4, 4, 204, 32, 4},
                {b4, 4, 249, -32, 4},
                {b4, 4, 249, 32, 4},
                {b4, 4, 159, -32, 4},
                {b4, 4, 159, 32, 4}}},
        {"obj_genbujet", 1, 3, 0, 11, {2, 4, 6, 8}, 8, 20, {{3}, 270, 0, 0, 270}},
        {"obj_genbujet", 2, 3, 0, 11, {2, 4, 6, 8}, 8, 15, {{4}, 270, 0, 0, 270}},
        {"obj_genbujet", 3, 3, 0, 11, {2, 4, 6, 8}, 8, 12, {{5}, 270, 0, 0, 270}},
        {"obj_genbujet", 1, 4, 0, 11, {2, 4, 6, 8}, 8, -30, {{3}, 270, 0, 0, 270}},
        {"obj_genbujet", 2, 4, 0, 11, {2, 4, 6, 8}, 8, -12, {{4}, 270, 0, 0, 270}},
        {"obj_genbujet", 3, 4, 0, 11, {2, 4, 6, 8}, 8, -10, {{5}, 270, 0, 0, 270}},
        {"obj_genbujet", 1, 5, 0, 11, {2, 5, 8}, 12, -30, {{3}, 270, 0, 0, 270}},
        {"obj_genbujet", 2, 5, 0, 11, {2, 5, 8}, 12, -20, {{4}, 270, 0, 0, 270}},
        {"obj_genbujet", 3, 5, 0, 11, {2, 5, 8}, 12, -15, {{5}, 270, 0, 0, 270}},
        {"obj_genbujet", 1, 6, 0, 30, {30}, 10, 0, {{2, 2.5, 3, 3.5, 4}, 270, 0, 0, 270}},
        {"obj_genbujet", 2, 6, 0, 30, {30}, 10, 0, {{3, 3.5, 4, 4.5, 5}, 270, 0, 0, 270}},
        {"obj_genbujet", 3, 6, 0, 30, {30}, 8, 0, {{4, 4.5, 5, 5.5}, 270, 0, 0, 270}, 30, graded},
        {"obj_genbujet", 1, 7, 0, 12, {12}, 10, 30, {{2, 2.5, 3, 3.5, 4}, 270, 0, 0, 270}},
        {"obj_genbujet", 2, 7, 0, 12, {12}, 10, 30, {{3, 3.5, 4, 4.5, 5}, 270, 0, 0, 270}},
        {"obj_genbujet", 3, 7, 0, 12, {12}, 8, 20, {{4, 4.5, 5, 5.5}, 270, 0, 0, 270}},
        {"obj_genbujet", 1, 8, 0, 12, {4, 8, 12}, 7, 0, {{4, 2}, 260, 0, 20, 260}},
        {"obj_genbujet",
         2,
         8,
         0,
         12,
         {4, 8, 12},
         9,
         0,
         {{5, 3}, 260, 0, 20, 260},
         12,
         Volley{{b2, 5, 260, -32, 4}, {b2, 5, 280, 32, 4}} + Fan(b4, 3, {0, -5, 5}, -16)},
        {"obj_genbujet", 3, 8, 0, 12, {4, 8, 12}, 11, 0, {{5, 4}, 260, 0, 20, 260}},
        {"obj_genbujet", 1, 9, 0, 11, {2, 5, 8}, 24, -30, {{3}, 270, -180, 0, 270}},
        {"obj_genbujet", 2, 9, 0, 11, {2, 5, 8}, 24, -30, {{4}, 270, -180, 0, 270}, 2, up_and_down},
        {"obj_genbujet", 3, 9, 0, 11, {2, 5, 8}, 24, -20, {{5}, 270, -180, 0, 270}},
    };
    return cases;
}

TEST_F(StageTwoBoss, EveryPatternFiresItsCycleAtEveryDifficulty) {
    std::vector<CycleCase> cases = MidBossCases();
    for (auto more : {FirstFormCases(), SecondFormCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    for (const CycleCase& c : cases) {
        const std::string label = std::string(c.form) + " dif " + std::to_string(c.dif) + " pattern " +
                                  std::to_string(int(c.phase));
        // The form settles first and gets its angle and phase afterwards, so that the settling
        // frames use up none of the cycle and the trace starts on its first step.
        const int form = Settled(c.form, c.dif);
        Set(form, "atk_angle", c.start_angle);
        Set(form, "atk_phase", c.phase);
        // One entry per step, empty where nothing was fired. The firing steps and the total are
        // both read from it.
        const std::vector<Volley> trace = Trace(form, c.cycle);
        std::vector<int> firing;
        size_t total = 0;
        for (size_t s = 0; s < trace.size(); ++s) {
            if (!trace[s].empty()) firing.push_back(int(s) + 1);
            total += trace[s].size();
        }
        EXPECT_EQ(firing, c.firing) << label;
        EXPECT_EQ(total, c.total) << label;
        EXPECT_NEAR(Real(form, "atk_angle"), c.start_angle + c.angle_after, 1e-6) << label;
        EXPECT_EQ(Real(form, "atk_timer"), 0) << label << ": the cycle ends on its last step";
        if (c.shown > 0) ExpectVolley(trace[size_t(c.shown) - 1], c.volley, label);
        Launches launches;
        for (const Volley& v : trace) {
            // Quiet steps are left out so that the shape's last heading belongs to the last volley
            // fired, not to the last step of the cycle.
            if (v.empty()) continue;
            launches.emplace_back();
            for (const Shot& b : v) launches.back().emplace_back(b.speed, b.direction);
        }
        ExpectShape(launches, c.shape, label);
        // Every case starts from a fresh game; a form or bullets left over would be mixed into the
        // next trace.
        TearDown();
    }
}

TEST_F(StageTwoBoss, TheMidBossSummonsPairsOfFightersAtItsOwnHeight) {
    // The summons run on atk_phase2, apart from the bullet patterns of atk_phase.
    const int boss = Settled("obj_st2midboss", 2);
    Set(boss, "atk_phase2", 1);
    NewInstances fighters("obj_en1c");
    std::vector<int> steps;
    for (int s = 1; s <= 70; ++s) {
        // Read before the frame, because the boss may move in the same step and the pair is
        // expected about the place it had at the start.
        const double bx = Real(boss, "x"), by = Real(boss, "y");
        RunFrames(1);
        const std::vector<int> fresh = fighters.Take();
        if (fresh.empty()) continue;
        steps.push_back(s);
        // Stops the test on a wrong count, since fresh[1] is read below.
        ASSERT_EQ(fresh.size(), 2u) << s;
        EXPECT_NEAR(Real(fresh[0], "x"), bx - 24, 1e-3);
        EXPECT_NEAR(Real(fresh[1], "x"), bx + 24, 1e-3);
        EXPECT_NEAR(Real(fresh[0], "y"), by, 3.2);  // after its own first move
    }
    // Three pairs 10 steps apart, then a pause: the pair at 70 comes 60 steps after the first.
    EXPECT_EQ(steps, (std::vector<int>{10, 20, 30, 70}));
}

TEST_F(StageTwoBoss, TheMidBossRunsItsScheduleOnceAndTimesOutAt1800IntoAWreckWithoutCoins) {
    SetGlobal("threatlevel", 2);
    // Far off, down and to the right in about equal parts, so the heading to it stays near 315
    // wherever the boss moves in the view.
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int boss = CreateAt("obj_st2midboss", xv_ + 120, yv_ - 40);  // where the stage makes it
    NewInstances wrecks("obj_st2midbossded"), fighters("obj_en1c");
    // Pairs of step and expected phase, which must stay in rising order: the loop waits for one
    // entry at a time and would never get past a step already gone by. The entries 1069 and 1070
    // pin the change to a single step.
    const std::vector<std::pair<int, double>> phases = {{179, 1}, {600, 2}, {1069, 2}, {1070, 3}};
    size_t next = 0;
    double y_at_240 = 0;
    for (int s = 1; s < 1800; ++s) {
        RunFrames(1);
        if (s == 240) y_at_240 = Real(boss, "y");
        // This look empties the list just before the first summons, so the two found on the next
        // step were made on that step.
        if (s == 129) {
            EXPECT_TRUE(fighters.Take().empty());
        }
        if (s == 130) {
            EXPECT_EQ(fighters.Take().size(), 2u);
        }
        if (next < phases.size() && phases[next].first == s) {
            EXPECT_EQ(Real(boss, "atk_phase"), phases[next].second) << s;
            ++next;
        }
    }
    // Until its clock passes 240 it only falls in and bobs about its rest line.
    EXPECT_NEAR(y_at_240, yv_ + 104, 6.2);
    ASSERT_TRUE(Alive(boss));
    // Besides checking, this clears the list, so the wreck found below can only come from step
    // 1800.
    EXPECT_TRUE(wrecks.Take().empty());
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    const int wreck = OneNew(wrecks, "the wreck");
    EXPECT_EQ(Real(wreck, "drop"), 0);
    EXPECT_EQ(Count("obj_ctrl_bosstext"), 0);
    EXPECT_EQ(Count("obj_en_boss_air"), 0);
}

TEST_F(StageTwoBoss, TheMidBossShotDownTurnsTheBulletsToCoinsAndLeavesAPayingWreck) {
    const int boss = Settled("obj_st2midboss", 1);
    // The bullet is turned into a coin in place and keeps its id, which is why its object can be
    // read through the same id after the step.
    const int bullet = CreateAt("obj_bullet2", xv_ + 30, yv_ + 200);
    NewInstances wrecks("obj_st2midbossded");
    Set(boss, "enemyHP", 0);
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    EXPECT_EQ(Real(bullet, "object_index"), ObjectIndex("obj_coin"));
    // A wreck has drop 1 when the boss was shot down and 0 when it timed out, as the test above
    // expects.
    EXPECT_EQ(Real(OneNew(wrecks, "the wreck"), "drop"), 1);
    EXPECT_EQ(Count("obj_ctrl_bosstext"), 0);
    EXPECT_EQ(Count("obj_en_boss_air"), 0);
}

TEST_F(StageTwoBoss, TheFirstFormTimesOutExactly3900StepsAfterItsCreationIntoWreckSecondFormAndDialogue) {
    SetGlobal("threatlevel", 1);
    CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 7000);
    const int boss = CreateAt("obj_genbu", xv_ + 120, yv_ - 114);  // where the stage makes it
    NewInstances wrecks("obj_friedbike"), forms("obj_genbujet"), dialogues("obj_ctrl_bosstext");
    // Collects each different sprite seen over 3899 steps. The comparison for equality fails if
    // one of the three never appears, and also if a fourth does.
    std::set<double> sprites;
    for (int s = 1; s < 3900; ++s) {
        RunFrames(1);
        sprites.insert(Real(boss, "sprite_index"));
    }
    // At rest on a station, and driving left and right between them.
    EXPECT_EQ(sprites, (std::set<double>{AssetIndex("spr_genbubike"), AssetIndex("spr_genbuleft"),
                                         AssetIndex("spr_genburight")}));
    ASSERT_TRUE(Alive(boss));
    EXPECT_EQ(Count("obj_genbuhead"), 1);
    RunFrames(1);
    EXPECT_FALSE(Alive(boss));
    const int wreck = OneNew(wrecks, "wreck"), form = OneNew(forms, "form"), text = OneNew(dialogues, "text");
    // Instance ids grow as instances are created, so comparing them shows the order within one
    // step.
    EXPECT_LT(wreck, form);  // made in this order
    EXPECT_LT(form, text);
    EXPECT_EQ(Real(wreck, "drop"), 0);
    EXPECT_EQ(Real(text, "phase"), 2);
    EXPECT_EQ(Real(form, "ready"), 0);  // held by the dialogue
    EXPECT_EQ(Count("obj_genbuhead"), 0);
}

TEST_F(StageTwoBoss, TheSecondFormAppliesEachRowOnItsReleasedStepAndTimesOutAt4400) {
    const int first = Form("obj_genbu", 2, 0);
    NewInstances forms("obj_genbujet"), wrecks("obj_friedbike"), dialogues("obj_ctrl_bosstext");
    RunFrames(1);
    Set(first, "enemyHP", 0);  // shot down
    RunFrames(1);
    ASSERT_FALSE(Alive(first));
    const int wreck = OneNew(wrecks, "wreck"), jet = OneNew(forms, "form"), text = OneNew(dialogues, "text");
    EXPECT_LT(wreck, jet);
    EXPECT_LT(jet, text);
    EXPECT_EQ(Real(wreck, "drop"), 1);
    EXPECT_EQ(Real(text, "phase"), 2);
    EXPECT_EQ(Count("obj_genbuhead"), 0);  // the first form's head went with it
    // Held while the dialogue shows: its clock stands.
    int held = 0;
    // The limit keeps a dialogue that never ends from hanging the test; the check after the loop
    // turns it into a failure.
    while (Real(jet, "ready") != 1 && held < 1000) {
        RunFrames(1);
        ++held;
    }
    ASSERT_LT(held, 1000);
    EXPECT_EQ(Real(jet, "timer"), 0);
    EXPECT_EQ(Real(jet, "can_collide"), 0);
    EXPECT_EQ(Count("obj_genbuhead"), 1);
    // Released step R applies the row of R + 118.
    struct Row {
        int released_step;
        const char* variable;
        double value;
    };
    const std::vector<Row> rows = {{1, "timer", 119},      {2, "movement", 2},   {2, "can_collide", 1},
                                   {122, "atk_phase", 1},  {152, "movement", 3}, {272, "atk_angle", -66},
                                   {1082, "atk_phase", 4}, {4281, "movement", 4}};
    // Made only after the release, so the first form's dialogue is not counted with the one that
    // follows this form.
    NewInstances last_wrecks("obj_genbufried"), last_dialogues("obj_ctrl_bosstext");
    int step = 0;
    for (const Row& row : rows) {
        // Runs just the steps still missing, so the rows must be in rising order. Two rows on the
        // same step run 0 frames in between and check the same state. The last row, 4281, leaves
        // the timer at 4399, one short of the time-out.
        RunFrames(row.released_step - step);
        step = row.released_step;
        ASSERT_TRUE(Alive(jet)) << step;
        EXPECT_EQ(Real(jet, "timer"), row.released_step == 1 ? 119 : row.released_step + 118) << step;
        EXPECT_EQ(Real(jet, row.variable), row.value) << step << " " << row.variable;
    }
    EXPECT_TRUE(last_wrecks.Take().empty());
    RunFrames(1);  // released step 4282: timer 4400
    EXPECT_FALSE(Alive(jet));
    const int last_wreck = OneNew(last_wrecks, "last wreck");
    EXPECT_EQ(Real(last_wreck, "drop"), 0);
    EXPECT_EQ(Real(OneNew(last_dialogues, "last text"), "phase"), 3);
    EXPECT_EQ(Count("obj_en_boss_air"), 0);  // the chain ends here
    EXPECT_EQ(Count("obj_genbuhead"), 0);
}

TEST_F(StageTwoBoss, AThreatLevelOfZeroGivesDifficultyOneAndEveryFormAimsStraightDownAtFirst) {
    for (const char* form : {"obj_st2midboss", "obj_genbu", "obj_genbujet"}) {
        // Set before the creation, because dif and aim are read straight after it with no frame
        // run. No hitbox has been placed, so 270 is the heading a form has without a target.
        SetGlobal("threatlevel", 0);
        const int id = CreateAt(form, xv_ + 120, yv_ + 80);
        EXPECT_EQ(Real(id, "dif"), 1) << form;
        EXPECT_EQ(Real(id, "aim"), 270) << form;
        TearDown();
    }
    // The easiest routine runs: the mid-boss's first pattern fires from its creation.
    const int boss = Settled("obj_st2midboss", 0);
    Set(boss, "atk_phase", 1);
    const std::vector<Volley> trace = Trace(boss, 12);
    // Index 11 is step 12, the first firing step of pattern 1, with the same eight bullets as in
    // the difficulty 1 row.
    EXPECT_EQ(trace[11].size(), 8u);
}

TEST_F(StageTwoBoss, AFormEndingBeforeItMadeItsHeadEndsCleanly) {
    struct Case {
        const char* form;
        const char* wreck;
        double phase;
    };
    // The dialogue's phase tells which form ended: 2 after the first, 3 after the second.
    for (const Case c : {Case{"obj_genbu", "obj_friedbike", 2}, Case{"obj_genbujet", "obj_genbufried", 3}}) {
        // Far above the view: no head yet.
        const int form = CreateAt(c.form, xv_ + 120, yv_ - 400);
        RunFrames(1);
        // Makes sure the case is the intended one: with the head already made, the test would pass
        // without trying an ending that has no head.
        ASSERT_EQ(Real(form, "made"), 0) << c.form;
        Set(form, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << c.form;
        EXPECT_EQ(Count(c.wreck), 1) << c.form;
        ASSERT_EQ(Count("obj_ctrl_bosstext"), 1) << c.form;
        EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_ctrl_bosstext"))), "phase"), c.phase) << c.form;
        TearDown();
    }
}

TEST_F(StageTwoBoss, AFormThatLeavesTheViewLeavesItsHeadWhereItLastStood) {
    for (const char* object : {"obj_genbu", "obj_genbujet"}) {
        const int form = Form(object, 1, 1);
        RunFrames(2);
        ASSERT_EQ(Real(form, "made"), 1) << object;
        const int head = int(Real(form, "head"));
        // Taken before the form is moved, so equal values afterwards mean the head did not follow
        // it out.
        const double hx = Real(head, "x"), hy = Real(head, "y");
        // Moved sideways, 100 beyond the view's left edge plus 240, with its health untouched, so
        // it goes by leaving and not by being shot down.
        Set(form, "x", xv_ + 240 + 100);
        RunFrames(1);
        EXPECT_FALSE(Alive(form)) << object;
        ASSERT_TRUE(Alive(head)) << object;
        EXPECT_EQ(Real(head, "x"), hx) << object;
        EXPECT_EQ(Real(head, "y"), hy) << object;
        TearDown();
    }
}

}  // namespace

}  // namespace stage2_boss_test
}  // namespace
