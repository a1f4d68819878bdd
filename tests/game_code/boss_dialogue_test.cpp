// The boss dialogue, the boss health bar and the LED banners through the real game: how long a
// dialogue holds the bosses, which words it shows, the bar's life and fade, the banners' schedule.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/boss_dialogue_lines.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace boss_dialogue_test {
using namespace game_test;
using namespace res;

namespace {

// Plays dialogues, bars and banners in the running game one step at a time and compares what the
// objects hold afterwards. SetUp writes the globals and caches the view corner that every boss is
// placed from, so a test that changes rooms and then places a boss calls SetUp again by hand.
// Tests that loop over cases call TearDown between them to start each on an empty field. Rooms are
// not restored between tests, only after the last one, so a test starts wherever the previous one
// ended.
class BossDialogue : public GameTest {
protected:
    // Drawing is switched off for the whole suite, and the starting room is kept in a static
    // because TearDownTestSuite has no fixture object to read it from.
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        RunFrames(3);
        home_ = CurrentRoom();
        Call("draw_enable_drawevent", {0.0});
    }
    static void TearDownTestSuite() {
        if (CurrentRoom() != home_) EnterRoom(home_);
        Call("draw_enable_drawevent", {1.0});
    }
    void SetUp() override {
        SetGlobal("drawshadow", 0);
        SetGlobal("threatlevel", 1);
        SetGlobal("level", 1);
        SetGlobal("shipselect", 1);
        RunFrames(1);
        xv_ = Global("xview").real;
        yv_ = Global("yview").real;
    }
    void TearDown() override {
        for (const char* object :
             {"obj_en_parent", "obj_bullettarget", "obj_hitbox", "obj_player", "obj_ctrl_bosstext",
              "obj_ctrl_healthbar", "obj_led_gameover", "obj_led_clear", "obj_en_dead"})
            DestroyAll(object);
    }
    // A form standing free, as after a release.
    int Boss() {
        // Both flags start at 1, so a dialogue's hold shows as a drop to 0 and its release as a
        // return to 1.
        const int boss = CreateAt("obj_shigeru", xv_ + 120, yv_ + 80);
        Set(boss, "ready", 1);
        Set(boss, "can_damage", 1);
        return boss;
    }
    int Dialogue(double phase) {
        // The phase is assigned only after creation, so whatever depends on it can be read only
        // once steps have run.
        const int text = CreateAt("obj_ctrl_bosstext", 0, 0);
        Set(text, "phase", phase);
        return text;
    }
    // Steps until the boss is free again (bounded).
    static int StepsHeld(int boss) {
        // An already free boss gives 0. One that is never released gives 1000, which fails the
        // comparison instead of hanging the run.
        int steps = 0;
        while (Real(boss, "ready") == 0 && steps < 1000) {
            RunFrames(1);
            ++steps;
        }
        return steps;
    }

    static int home_;
    double xv_ = 0, yv_ = 0;
};
int BossDialogue::home_ = 0;

TEST_F(BossDialogue, AnEntranceHoldsTheBossesFor394StepsAndALaterOneFor334) {
    const int boss = Boss();
    const int text = Dialogue(0);
    // No step has run since the dialogue was made: the hold must be in place at once, not from the
    // next step.
    EXPECT_EQ(Real(boss, "ready"), 0);
    EXPECT_EQ(Real(boss, "can_damage"), 0);
    EXPECT_EQ(StepsHeld(boss), 394);
    EXPECT_EQ(Real(boss, "can_damage"), 1);
    EXPECT_FALSE(Alive(text));
    // A fallen form's page is told in the stage's own room.
    EnterRoom(rm_stage1);
    // The room has changed, so the view corner is read again before the second boss is placed.
    SetUp();
    const int form = Boss();
    Dialogue(2);
    EXPECT_EQ(StepsHeld(form), 334);
}

TEST_F(BossDialogue, BossesStayHeldUntilTheLastDialogueHasEnded) {
    struct Case {
        int second_after;  // steps between the two dialogues
        int held;
    };
    // The second dialogue starts at step 100 and lasts its own 394, so the boss is free at 494,
    // although the first one ends at 394. Two started together overlap fully and hold for 394.
    for (const Case c : {Case{100, 494}, Case{0, 394}}) {
        const int boss = Boss();
        Dialogue(0);
        RunFrames(c.second_after);
        Dialogue(0);
        // StepsHeld counts only from the second dialogue, so the steps run before it are added
        // back.
        EXPECT_EQ(c.second_after + StepsHeld(boss), c.held) << c.second_after;
        EXPECT_EQ(Count("obj_ctrl_bosstext"), 0);
        TearDown();
    }
}

TEST_F(BossDialogue, AHeldBossTakesRamDamageAsAFreeOneDoes) {
    // A ship in play in a stage's room, with what the in-game controller sets when a stage starts.
    EnterRoom(rm_stage1);
    SetUp();
    for (const auto& [name, value] : {std::pair{"lives", 3.0},
                                      {"bombs", 2.0},
                                      {"poweruplevel", 1.0},
                                      {"imageframe", 0.0},
                                      {"chain", 0.0},
                                      {"medallevel", 1.0},
                                      {"medalmax", 50.0},
                                      {"rank", 0.0}})
        SetGlobal(name, value);
    const int boss = Boss();
    // The ship rams the boss (and dies of it): held or free, the boss loses 100.
    for (const bool held : {true, false}) {
        // The same boss serves both passes, so its health is refilled; otherwise the second ram
        // would start from 900.
        Set(boss, "enemyHP", 1000);
        if (held)
            Dialogue(0);
        else
            DestroyAll("obj_ctrl_bosstext");
        // Written outright in both passes, so the free pass does not rely on a destroyed dialogue
        // giving the flag back.
        Set(boss, "can_damage", held ? 0 : 1);
        CreateAt("obj_makoto", xv_ + 120, yv_ + 250);
        // The hitbox sits on the boss's current position while the ship stands 170 below, so the
        // contact comes from the hitbox.
        const int hitbox = CreateAt("obj_hitbox", Real(boss, "x"), Real(boss, "y"));
        Set(hitbox, "invincible", 0);
        RunFrames(1);
        EXPECT_EQ(Real(boss, "enemyHP"), 900) << held;
        DestroyAll("obj_hitbox");
        DestroyAll("obj_player");
    }
}

TEST_F(BossDialogue, EveryLineFitsTwoRowsOfThirtyCharacters) {
    std::vector<std::string> texts;
    for (const boss_lines::Entrance& e : boss_lines::kEntrances) {
        texts.push_back(e.line);
        for (const char* reply : e.replies) texts.push_back(reply);
    }
    int phases = 0;
    for (const boss_lines::Member& m : boss_lines::kMembers)
        for (const boss_lines::Phase& p : m.phases) {
            ++phases;
            texts.push_back(p.line);
            for (const char* reply : p.replies) texts.push_back(reply);
        }
    EXPECT_EQ(phases, 19);
    // 19 phases and six entrances make 25 pages, each with one line and five replies: 25 x 6 =
    // 150. Adding a page changes both this total and, for a phase, the count above.
    EXPECT_EQ(texts.size(), 150u);
    for (const std::string& text : texts) {
        std::stringstream rows(text);
        std::string row;
        int count = 0;
        // '#' separates the rows, so two in a row give an empty row and fail. An empty text has no
        // rows and passes.
        while (std::getline(rows, row, '#')) {
            ++count;
            EXPECT_LE(row.size(), 30u) << text;
            EXPECT_FALSE(row.empty()) << text;
        }
        EXPECT_LE(count, 2) << text;
    }
}

TEST_F(BossDialogue, TheWordsFollowTheRoomThePhaseAndTheShip) {
    struct Case {
        int room;
        double phase, level, ship;
        std::string speaker;
        double portrait;
        std::string line, name, reply;
    };
    // A stage's pages begin at phase 2, so phase 3 is index 1. Replies are indexed by ship less
    // one: ship 4 reads replies[3].
    const boss_lines::Phase& stage1_3 = boss_lines::kStage1[1];
    const boss_lines::Entrance& entrance1 = boss_lines::kEntrances[0];
    const boss_lines::Entrance& entrance6 = boss_lines::kEntrances[5];
    const boss_lines::Phase& stage5_2 = boss_lines::kStage5[0];
    for (const Case& c : {
             Case{rm_stage1, 3, 1, 4, "Shigeru", 1, stage1_3.line, "Karin", stage1_3.replies[3]},
             Case{rm_stage1, 3, 1, 0, "Shigeru", 1, stage1_3.line, "???", "I dunno lol!"},
             Case{rm_stage1, 9, 1, 2, "Shigeru", 1, "", "Axel", ""},  // no page for that phase
             Case{rm_stage5, 2, 1, 5, "Worito", 6, stage5_2.line, "Amelia", stage5_2.replies[4]},
             Case{rm_stage5, 3, 1, 9, "Reeda", 7, boss_lines::kStage5[1].line, "???", "SOMETHING WENT WRONG"},
             Case{rm_stage5, 7, 1, 1, "", 0, "", "Makoto", ""},
             Case{rm_stage7, 2, 1, 1, "Rakuga", 0, "", "Makoto", ""},
             Case{rm_test2, 4, 1, 3, "Musashi", 4, boss_lines::kStage4[2].line, "Arashi",
                  boss_lines::kStage4[2].replies[2]},
             // Entrances, by level (phase 0 in any room).
             Case{rm_stage1, 0, 1, 0, "Shigeru", 1, entrance1.line, "???", ""},
             Case{rm_stage1, 0, 6, 2, "Onishin", 8, entrance6.line, "Axel", entrance6.replies[1]},
             Case{rm_stage1, 0, 7, 1, "", 0, "", "Makoto", ""},
         }) {
        if (CurrentRoom() != c.room) EnterRoom(c.room);
        // Level and ship are set before the dialogue exists, and after any room change.
        SetGlobal("level", c.level);
        SetGlobal("shipselect", c.ship);
        const int text = Dialogue(c.phase);
        RunFrames(2);
        const std::string label = std::to_string(c.room) + " phase " + std::to_string(c.phase);
        EXPECT_EQ(Text(Get(text, "bossname")), c.speaker) << label;
        EXPECT_EQ(Real(text, "boss_img"), c.portrait) << label;
        EXPECT_EQ(Text(Get(text, "bosstext")), c.line) << label;
        EXPECT_EQ(Text(Get(text, "playname")), c.name) << label;
        EXPECT_EQ(Text(Get(text, "playtext")), c.reply) << label;
        TearDown();
    }
}

TEST_F(BossDialogue, TheHealthBarFadesInFollowsItsBossAndPassesToTheNextOne) {
    const int first = CreateAt("obj_shigeru", xv_ + 120, yv_ + 80);
    RunFrames(1);
    ASSERT_EQ(Count("obj_ctrl_healthbar"), 1);
    const int bar = int(FirstInstance(ObjectIndex("obj_ctrl_healthbar")));
    EXPECT_EQ(Real(bar, "boss"), first);
    EXPECT_EQ(Real(first, "bar"), bar);
    // With the step above this makes 20, and the bar must still be short of full; step 21
    // completes it.
    RunFrames(19);
    EXPECT_LT(Real(bar, "alpha"), 1 - 1e-3);
    RunFrames(1);
    EXPECT_NEAR(Real(bar, "alpha"), 1, 1e-6);
    // A second boss in view while the first one's bar is up gets its own once that one has gone.
    const int second = CreateAt("obj_tankjet", xv_ + 60, yv_ + 100);
    RunFrames(5);
    EXPECT_EQ(Count("obj_ctrl_healthbar"), 1);
    // The flag stays 0 while another boss's bar is up, which leaves the second boss able to claim
    // one later.
    EXPECT_EQ(Real(second, "healthbarmade"), 0);
    RemoveInstance(first);
    RunFrames(2);
    ASSERT_EQ(Count("obj_ctrl_healthbar"), 1);
    // The old bar's id must be dead, so the single bar counted is a new one and not the first
    // handed over.
    EXPECT_FALSE(Alive(bar));
    EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_ctrl_healthbar"))), "boss"), second);
    EXPECT_EQ(Real(second, "healthbarmade"), 1);
}

TEST_F(BossDialogue, TheGameOverBannerLocksItsLettersFromStep90EveryTenSteps) {
    const int banner = CreateAt("obj_led_gameover", 0, 0);
    RunFrames(89);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Real(banner, "led_spr", k), spr_led_num) << k;
    EXPECT_NEAR(Real(banner, "led_alp", 0), 1, 1e-6);
    for (int k = 0; k < 8; ++k) {
        // Step 90 locks letter 0 and each further ten steps the next, so letter k locks at 90 +
        // 10k and the last at 160.
        RunFrames(k == 0 ? 1 : 10);
        EXPECT_EQ(Real(banner, "lock"), k);
        EXPECT_EQ(Real(banner, "led_spr", k), spr_led_gameover) << k;
        EXPECT_EQ(Real(banner, "led_ind", k), k) << k;
        // The following letter must still be unlocked, which catches two locking together; the
        // last has no successor.
        if (k < 7) {
            EXPECT_EQ(Real(banner, "led_spr", k + 1), spr_led_num) << k;
        }
    }
    RunFrames(50);
    EXPECT_TRUE(Alive(banner));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Real(banner, "led_ind", k), k) << k;
}

TEST_F(BossDialogue, TheClearBannerFadesOutInTheNextRoom) {
    // The room depends on which test ran before, so the banner's next room is chosen to differ
    // from it.
    const int here = CurrentRoom();
    const int banner = CreateAt("obj_led_clear", 0, 0);
    RunFrames(200);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(Real(banner, "led_spr", k), spr_led_clear) << k;
    RunFrames(100);
    EXPECT_TRUE(Alive(banner));  // stands while its room lasts
    EnterRoom(here == rm_stage1 ? rm_stage2 : rm_stage1);
    int steps = 0;
    while (Alive(banner) && steps < 100) {
        RunFrames(1);
        ++steps;
    }
    // One showing step, twenty fading steps, then the step that finds it faded.
    EXPECT_EQ(steps, 22);
}

}  // namespace

}  // namespace boss_dialogue_test
}  // namespace
