// The boss rushes: which boss comes at which clock value and where, the hold while a boss lives,
// the dialogue cut off and the bosses released at once, the end count and its one stage clear, the
// EX rush's threat level.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/stage_controller_play.h"

void pvl_Object_obj_ctrl_bossrush_Create_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_bossrush_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_bossrushEX_Create_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_bossrushEX_Step_0(CInstance* self, CInstance* other);

namespace {
namespace bossrush_test {
using namespace game_test;
// The fixture's Global, not the code::Global that the game's headers bring in.
using game_test::Global;

namespace {

struct Boss {
    int time;
    const char* object;
    double dy;
};

constexpr Boss kBosses[7] = {{400, "obj_tankboss", -270},   {640, "obj_genbu", -114},
                             {880, "obj_battleship", -334}, {1120, "obj_musashi1", -334},
                             {1420, "obj_st5boss1", -90},   {1520, "obj_onishin", -150},
                             {1760, "obj_rakuga", -133}};

struct Rush {
    const char* name;
    int room;
    StepEvent create, step;
    int bosses;  // the first this many of kBosses
};

const Rush kRushes[2] = {
    {"rush", res::rm_bossrush, pvl_Object_obj_ctrl_bossrush_Create_0, pvl_Object_obj_ctrl_bossrush_Step_0, 6},
    {"EX rush", res::rm_bossrushEX, pvl_Object_obj_ctrl_bossrushEX_Create_0,
     pvl_Object_obj_ctrl_bossrushEX_Step_0, 7},
};

std::set<std::string> BossNames() {
    std::set<std::string> names;
    for (const Boss& boss : kBosses) names.insert(boss.object);
    return names;
}

using Made = std::map<int, std::vector<std::tuple<std::string, double, double>>>;

// What each step of a rush should create: carriers at 120 and two steps after every boss that is
// held, each boss at its time and place.
Made Expected(const Rush& rush) {
    Made expected;
    const auto carriers = [&](int time) {
        for (const double dx : {80.0, 120.0, 160.0})
            expected[time].emplace_back(dx == 120 ? "obj_enbomb" : "obj_enpowerup", dx, -40);
    };
    carriers(120);
    for (int k = 0; k < rush.bosses; ++k) {
        expected[kBosses[k].time].emplace_back(kBosses[k].object, 120, kBosses[k].dy);
        if (k + 1 < rush.bosses) carriers(kBosses[k].time + 2);
    }
    return expected;
}

class BossRush : public GameTest {};

// Each boss is kept alive for 30 steps after the hold begins, then taken away: the clock stands
// still while it lives and moves on to the carriers in the step that finds it gone.
TEST_F(BossRush, EachBossComesAtItsTimeAndPlaceAndHoldsTheClockWhileItLives) {
    const std::set<std::string> bosses = BossNames();
    for (const Rush& rush : kRushes) {
        SCOPED_TRACE(rush.name);
        StagePlay play(rush.room, rush.step);
        const int ctrl = int(play.controller());
        EXPECT_EQ(Global("level").real, 1);
        EXPECT_EQ(Global("spd_y").real, -1);
        EXPECT_FLOAT_EQ(Real(ctrl, "background_vspeed", 0), 3.33);
        Made made;
        std::map<int, double> levels;
        std::map<int, int> fades;
        int boss = -1, held = 0, freed_at = -1;
        const int last = kBosses[rush.bosses - 1].time;
        while (play.Time() < std::max(last + 10, 1710)) {
            const int before = play.Time();
            for (const Spawn& s : play.Step(bosses)) {
                made[s.time].emplace_back(s.object, s.dx, s.dy);
                if (bosses.count(s.object)) boss = int(FirstInstance(ObjectIndex(s.object.c_str())));
            }
            levels[play.Time()] = Global("level").real;
            fades[play.Time()] = Count("obj_fade");
            if (freed_at >= 0) {
                // The step that finds the boss gone moves the clock on by one.
                EXPECT_EQ(play.Time(), freed_at + 1);
                EXPECT_EQ(Real(ctrl, "stop"), 0);
                freed_at = -1;
            }
            if (boss < 0 || !Alive(boss)) continue;
            if (Real(ctrl, "stop") != 1) continue;
            if (held > 0) {
                EXPECT_EQ(play.Time(), before) << "held at " << before;
            }
            if (++held == 30) {
                RemoveInstance(boss);
                freed_at = play.Time();
                held = 0;
                boss = -1;
            }
        }
        EXPECT_EQ(made, Expected(rush));
        // The level of the next boss comes 60 to 120 steps before it, the track with it.
        const std::vector<std::pair<int, double>> steps = {{579, 1},  {580, 2},  {820, 3},
                                                           {1060, 4}, {1300, 5}, {1500, 6}};
        for (const auto& [time, level] : steps) EXPECT_EQ(levels.at(time), level) << time;
        if (rush.bosses == 7) {
            EXPECT_EQ(levels.at(1699), 6);
            EXPECT_EQ(levels.at(1700), 7);
        } else {
            // No hold after the last boss of the rush: it is still alive, the clock ran on.
            EXPECT_TRUE(Alive(boss));
            EXPECT_EQ(Real(ctrl, "stop"), 0);
            EXPECT_EQ(levels.at(1700), 6);
        }
        // The music fades from the carriers after each chain until the next track.
        for (int k = 0; k + 1 < rush.bosses; ++k) {
            EXPECT_EQ(fades.at(kBosses[k].time + 1), 0) << kBosses[k].time;
            EXPECT_EQ(fades.at(kBosses[k].time + 2), 1) << kBosses[k].time;
        }
        for (const int time : {580, 820, 1060, 1300, 1500}) EXPECT_EQ(fades.at(time), 0) << time;
        DestroyAll("obj_en_boss_air");
    }
}

// A form that ends creates the dialogue, which holds every boss; the rush's next step removes it
// and releases them all.
TEST_F(BossRush, TheDialogueIsCutOffAndEveryBossReleasedInTheNextStep) {
    for (const Rush& rush : kRushes) {
        SCOPED_TRACE(rush.name);
        StagePlay play(rush.room, rush.step);
        play.StepTo(50);
        const double yv = Global("yview").real;
        const int forms[2] = {CreateAt("obj_genbu", 120, yv - 114), CreateAt("obj_en_boss_air", 60, yv - 40)};
        CreateAt("obj_ctrl_bosstext", 0, yv);
        play.Adopt();
        for (const int form : forms) {
            EXPECT_EQ(Real(form, "ready"), 0);
            EXPECT_EQ(Real(form, "can_damage"), 0);
        }
        play.Step();
        EXPECT_EQ(Count("obj_ctrl_bosstext"), 0);
        for (const int form : forms) {
            EXPECT_EQ(Real(form, "ready"), 1);
            EXPECT_EQ(Real(form, "can_damage"), 1);
        }
        // A boss anywhere holds the clock once the schedule has set the hold; none is set here.
        EXPECT_EQ(play.Time(), 51);
        DestroyAll("obj_en_boss_air");
    }
}

// Past 1700 every step with no boss, no ground boss and no wreck counts; the 300th makes the one
// stage clear and sets level 9. A wreck holds the count but not the clock; so does a game over the
// clock but not the count.
TEST_F(BossRush, TheClearComesOnceAfter300EmptyStepsPast1700) {
    StagePlay play(res::rm_bossrush, pvl_Object_obj_ctrl_bossrush_Step_0);
    const int ctrl = int(play.controller());
    // Every boss but the last is gone at once.
    std::set<std::string> last = {"obj_onishin"};
    play.StepTo(1520, last);
    ASSERT_EQ(Count("obj_onishin"), 1);
    play.StepTo(1750, last);
    EXPECT_EQ(Real(ctrl, "completedelay"), 0);
    for (const char* holder : {"obj_en_dead", "obj_en_boss_gr"}) {
        SCOPED_TRACE(holder);
        const int kept = CreateAt(holder, 120, 9000);
        DestroyAll("obj_onishin");
        play.Adopt();
        const int from = play.Time();
        play.StepTo(from + 20);
        EXPECT_EQ(Real(ctrl, "completedelay"), 0);
        RemoveInstance(kept);
    }
    std::vector<Spawn> spawns;
    int steps = 0;
    while (CountByObject(spawns)["obj_ctrl_clear"] == 0 && steps < 400) {
        for (const Spawn& s : play.Step()) spawns.push_back(s);
        ++steps;
    }
    EXPECT_EQ(steps, 300);
    EXPECT_EQ(Real(ctrl, "completedelay"), 300);
    EXPECT_EQ(Global("level").real, 9);
    // The counter goes on; no second clear. After a game over the clock stops, the count runs.
    SetGlobal("gamebegin", 0.0);
    const int time = play.Time();
    for (int k = 0; k < 50; ++k)
        for (const Spawn& s : play.Step()) spawns.push_back(s);
    EXPECT_EQ(play.Time(), time);
    EXPECT_EQ(Real(ctrl, "completedelay"), 350);
    EXPECT_EQ(CountByObject(spawns)["obj_ctrl_clear"], 1);
    SetGlobal("gamebegin", 1.0);
}

// The EX rush counts the empty steps from 1701 to the final boss's coming at 1760: 59 of them, so
// 241 more after the final chain is gone make the clear. No hold follows the final boss.
TEST_F(BossRush, TheExRushCountsTheWaitBeforeTheFinalBoss) {
    StagePlay play(res::rm_bossrushEX, pvl_Object_obj_ctrl_bossrushEX_Step_0);
    const int ctrl = int(play.controller());
    play.StepTo(1760, {"obj_rakuga"});
    ASSERT_EQ(Count("obj_rakuga"), 1);
    EXPECT_EQ(Real(ctrl, "completedelay"), 59);
    // No hold after the final boss: the clock runs on, the count waits.
    play.StepTo(1800, {"obj_rakuga"});
    EXPECT_EQ(Real(ctrl, "stop"), 0);
    EXPECT_EQ(Real(ctrl, "completedelay"), 59);
    DestroyAll("obj_rakuga");
    int steps = 0;
    while (CountByObject(play.Step())["obj_ctrl_clear"] == 0 && steps < 400) ++steps;
    EXPECT_EQ(steps + 1, 241);
    EXPECT_EQ(Global("level").real, 9);
}

// The EX rush plays at the highest threat whatever came before; the rush leaves the threat to the
// in-game controller. Both start at level 1 with the clock and hold at zero.
TEST_F(BossRush, OnlyTheExRushSetsTheThreatLevel) {
    struct Case {
        int rush;
        double before, after;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{0, 2, 2}, Case{1, 1, 3}, Case{1, 2, 3}}) {
        const Rush& rush = kRushes[c.rush];
        SCOPED_TRACE(std::string(rush.name) + " from " + std::to_string(c.before));
        StagePlay play(rush.room, rush.step);
        const int ctrl = int(play.controller());
        play.StepTo(30);
        SetGlobal("threatlevel", c.before);
        SetGlobal("level", 4.0);
        RunEvent(ctrl, rush.create);
        EXPECT_EQ(Global("threatlevel").real, c.after);
        EXPECT_EQ(Global("level").real, 1);
        EXPECT_EQ(Real(ctrl, "stage_time"), 0);
        EXPECT_EQ(Real(ctrl, "stop"), 0);
    }
}

}  // namespace

}  // namespace bossrush_test
}  // namespace
