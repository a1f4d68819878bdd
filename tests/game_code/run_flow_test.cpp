// The run in the real frame: the in-game controller (the run carried into a room, the ship spawned,
// the respawn count, the score extends, the chain, the medal timer, the threat level and rank), the
// continue screen, the stage clear, and the game over with the initials entry.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/code/script_value.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace run_flow_test {
using namespace game_test;

namespace {

// Drives a run through the running game frame by frame and checks the values the game leaves
// behind. State passes through the game's globals: SetUp puts them to a known run, a case changes
// the few it is about, and creating a controller or screen object makes the game read them. The
// order matters, because the stored values are taken over at creation and later changes have to go
// to the live ones. Cases that walk a table of rows call TearDown themselves after a row, so that
// the objects of one row do not act in the next.
class RunFlow : public GameTest {
protected:
    // The run's end writes the save files; the next case starts on the first start's again.
    static void SetUpTestSuite() {
        // This static function hides the base's, so the base's start has to be called by name.
        GameTest::SetUpTestSuite();
        RunFrames(3);
    }
    static std::filesystem::path Saved(const char* file) { return SaveFolder() / "SkywardBarrage" / file; }
    // Runs before a case but not between the rows of a table, so a row has to set again any global
    // that an earlier row changed.
    void SetUp() override {
        SetGlobal("xview", 0);
        SetGlobal("yview", 0);
        SetGlobal("rank", 0);
        SetGlobal("QZMode", 0);
        SetGlobal("stageselect", 0);
        SetGlobal("shipselect", 1);
        SetGlobal("hitbox_visible", 1);
        SetGlobal("imageframe", 0);
        SetGlobal("medaltimer", 0);
        // The controller copies the _stored values into the live ones when it is created. A case
        // therefore sets these before Controller(), and the live medallevel, poweruplevel, bombs,
        // lives or myscore after it.
        SetGlobal("medallevel_stored", 1);
        SetGlobal("poweruplevel_stored", 1);
        SetGlobal("bombs_stored", 2);
        SetGlobal("lives_stored", 3);
        SetGlobal("score_stored", 0);
        SetGlobal("myscore", 0);
        SetGlobal("levelend", 0);  // no room transition running
        SetGlobal("continues", 0);
        SetGlobal("unlimitedcontinues", 0);
        SetGlobal("coinrun", 0);
        SetGlobal("extend_number", 0);
        SetGlobal("medalmax", 50);
        // The run is played in the title room, whose menu would take SHOT for its own: a play room
        // has none.
        Call("instance_deactivate_object", {double(res::obj_ctrl_menu)});
        BeginStage();
        // The jingles a run loads on its way from the title room (no stream here).
        for (const char* jingle : {"snd_stageclear", "snd_stageclear2", "snd_continue", "snd_gameover"})
            if (Global(jingle).kind_of() == VALUE_UNSET) SetGlobal(jingle, -1);
    }
    // Cases also call this between their rows, so it runs again after the last row and has to cope
    // with nothing being left to remove.
    void TearDown() override {
        ReleaseAll();
        // What the room's end does after a continue or game over screen halted the game.
        if (Truth(Global("paused"))) RunScript(pvl_Script_scr_unpause);
        // Goes before the frame below, so that a transition started by the case does not run on in
        // it.
        DestroyAll("obj_trans");
        RunFrames(1);
        // A leftover controller or ship would spoil the next row, whose counts, such as exactly
        // one obj_player, assume an empty start.
        for (const char* object :
             {"obj_ctrl_gameover", "obj_ctrl_clear",    "obj_led_gameover", "obj_player_clear",
              "obj_ctrl_game",     "obj_ctrl_continue", "obj_player",       "obj_hitbox",
              "obj_popup",         "obj_bullettarget",  "obj_bulletcancel", "obj_medalparent",
              "obj_stock_bomb",    "obj_powerup",       "obj_player_dead",  "obj_aurashot",
              "obj_medalmagnet",   "fxtra_obj",         "obj_explosion",    "obj_player_shot"})
            DestroyAll(object);
    }
    // The controller of a play room, entered with the stored run.
    static int Controller() { return CreateAt("obj_ctrl_game", 112, 224); }
};

TEST_F(RunFlow, EnteringARoomRestoresTheRunAndSpawnsTheChosenShip) {
    // The stored values differ from those of SetUp, so the checks below cannot pass on defaults.
    SetGlobal("score_stored", 123456);
    SetGlobal("lives_stored", 4);
    SetGlobal("bombs_stored", 1);
    SetGlobal("medallevel_stored", 5);
    SetGlobal("poweruplevel_stored", 2);
    SetGlobal("shipselect", 3);
    // Chain and medal bonus are not carried into a room. They start non-zero here so that the
    // zeros below prove a reset.
    SetGlobal("chain", 9);
    SetGlobal("medalbonus", 700);
    Controller();
    EXPECT_EQ(Global("myscore").real, 123456);
    EXPECT_EQ(Global("lives").real, 4);
    EXPECT_EQ(Global("bombs").real, 1);
    EXPECT_EQ(Global("medallevel").real, 5);
    EXPECT_EQ(Global("poweruplevel").real, 2);
    EXPECT_EQ(Global("chain").real, 0);
    EXPECT_EQ(Global("medalbonus").real, 0);
    EXPECT_EQ(Global("wasmedalrank").real, 0);
    ASSERT_EQ(Count("obj_arashi"), 1);
    // 112 is also the x at which Controller() creates the controller.
    EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_arashi"))), "x"), 112);
    EXPECT_EQ(Count("obj_hitbox"), 1);
}

TEST_F(RunFlow, AStageSelectRunPlaysAtFullPowerAndAnUnknownShipGivesOnlyAHitbox) {
    // The stored power is 1 from SetUp. Stage select overrides it with 4, in the live and the
    // stored value alike.
    SetGlobal("stageselect", 1);
    // No ship belongs to number 6, and the controller still has to create the hitbox without one.
    SetGlobal("shipselect", 6);
    Controller();
    EXPECT_EQ(Global("poweruplevel").real, 4);
    EXPECT_EQ(Global("poweruplevel_stored").real, 4);
    EXPECT_EQ(Count("obj_player"), 0);
    EXPECT_EQ(Count("obj_hitbox"), 1);
}

TEST_F(RunFlow, ADeathWithLivesLeftRespawnsTheShipInTheSixtiethStep) {
    const int game = Controller();
    // Gives the check after the first step a bullet to find missing.
    CreateAt("obj_bullet1", 40, 40);
    RunScript(pvl_Script_playerhit_scr);
    EXPECT_EQ(Count("obj_player"), 0);
    EXPECT_EQ(Global("lives").real, 2);
    RunFrames(1);
    EXPECT_EQ(Count("obj_bullettarget"), 0) << "no bullet survives a step of the count";
    // 1 + 58 steps make 59, the last step without a ship; the single frame after the next check is
    // the sixtieth.
    RunFrames(58);
    EXPECT_EQ(Count("obj_player"), 0);
    RunFrames(1);
    EXPECT_EQ(Count("obj_player"), 1);
    // The timer rests at -1 once the count has ended.
    EXPECT_EQ(Real(game, "respawntimer"), -1);
    EXPECT_EQ(Count("obj_ctrl_continue"), 0);
}

TEST_F(RunFlow, TheLastDeathOpensTheContinueScreenAfterAHundredAndTwentySteps) {
    // The hit takes the only life. With none left the count of 60 falls by 0.5 a step, so it needs
    // 120 steps instead of 60.
    SetGlobal("lives_stored", 1);
    Controller();
    RunScript(pvl_Script_playerhit_scr);
    RunFrames(119);
    EXPECT_EQ(Count("obj_ctrl_continue"), 0);
    RunFrames(1);
    EXPECT_EQ(Count("obj_ctrl_continue"), 1);
    EXPECT_EQ(Count("obj_player"), 0);
}

// A life gained while the count runs at half steps (an extend with no ship in play) may leave the
// count between half steps; it still ends, once.
TEST_F(RunFlow, TheRespawnCountEndsOnceWhenTheLivesChangeWhileItRuns) {
    // One half step leaves the count at 59.5, four leave it at 58. From 59.5, whole steps go from
    // 0.5 to -0.5 and never meet 0, so the end must not depend on hitting 0 exactly.
    for (const int half_steps : {1, 4}) {
        SetGlobal("lives_stored", 1);
        const int game = Controller();
        RunScript(pvl_Script_playerhit_scr);
        RunFrames(half_steps);  // 60 - 0.5 per step
        SetGlobal("lives", 1);
        int spawned_at = -1;
        // The limit of 80 steps lets a count that never ends fail the check below instead of
        // looping forever.
        for (int step = 1; step <= 80 && spawned_at < 0; ++step) {
            RunFrames(1);
            if (Count("obj_player") > 0) spawned_at = step;
        }
        EXPECT_GT(spawned_at, 0) << "after " << half_steps << " half steps";
        EXPECT_EQ(Real(game, "respawntimer"), -1);
        EXPECT_EQ(Count("obj_ctrl_continue"), 0);
        // A few more frames would show a second ship if the count ended twice.
        RunFrames(5);
        EXPECT_EQ(Count("obj_player"), 1);
        TearDown();
    }
}

TEST_F(RunFlow, TheExtendsComeAtTheirScoresAndSeveralInOneStep) {
    struct Case {
        double from, to;
        int extends;
    };
    // Reaching a threshold is enough: 4999999 gives nothing, 5000000 gives a life. A jump pays for
    // each threshold it passes, so 0 to 25000000 passes 5, 10 and 20 million and gives three.
    // Beyond 100 million there are no more.
    const Case cases[] = {{0, 4999999, 0},          {0, 5000000, 1},          {0, 25000000, 3},
                          {5000000, 10000000, 1},   {20000000, 30000000, 1},  {30000000, 49999999, 0},
                          {50000000, 100000000, 2}, {100000000, 900000000, 0}};
    for (const Case& c : cases) {
        Controller();
        int given = 0;
        // Counts the extends a run at the starting score has already had, so that they are not
        // paid again. From 50000000 that is 5, and the jump to 100000000 adds the ones at 75 and
        // 100 million, which makes 7.
        for (const double threshold :
             {5000000.0, 10000000.0, 20000000.0, 30000000.0, 50000000.0, 75000000.0, 100000000.0})
            given += c.from >= threshold;
        SetGlobal("extend_number", given);
        SetGlobal("myscore", c.from);
        RunFrames(1);
        // Set after a frame at the starting score, so that the check below measures the jump
        // alone.
        SetGlobal("lives", 3);
        SetGlobal("myscore", c.to);
        RunFrames(1);
        EXPECT_EQ(Global("lives").real, 3 + c.extends) << c.from << " to " << c.to;
        EXPECT_EQ(Global("extend_number").real, given + c.extends);
        EXPECT_EQ(Count("obj_popup"), c.extends);
        TearDown();
    }
}

TEST_F(RunFlow, TheThreatLevelFollowsTheModeAndMedalLevelAndTheRankRecovers) {
    struct Case {
        double mode, medallevel, rank;
        double threat, rank_after;
    };
    // Mode 0 gives threat 1, mode 2 gives 2, modes 1 and 3 give 3, and mode 4 leaves threat and
    // rank alone. A negative rank climbs by 0.002, 0.004 or 0.008 a step at threat 1, 2 and 3, as
    // from -0.5 to -0.496 in mode 2. A positive rank stays at 0.3 in the mode 0 row and drops to 0
    // in the rows of modes 2 and 3.
    const Case cases[] = {
        {0, 5, -0.5, 1, -0.498}, {0, 5, 0.3, 1, 0.3}, {2, 6, -0.5, 2, -0.496}, {2, 7, 0.3, 2, 0},
        {1, 1, -0.5, 3, -0.492}, {3, 9, 0.7, 3, 0},   {4, 9, -0.5, 7, -0.5},
    };
    for (const Case& c : cases) {
        Controller();
        SetGlobal("QZMode", c.mode);
        SetGlobal("medallevel", c.medallevel);
        // 7 is no result of modes 0 to 3, so a row that still reads 7 shows that the controller
        // did not write the threat level.
        SetGlobal("threatlevel", 7);
        SetGlobal("rank", c.rank);
        RunFrames(1);
        EXPECT_EQ(Global("threatlevel").real, c.threat) << "mode " << c.mode << " level " << c.medallevel;
        EXPECT_NEAR(Global("rank").real, c.rank_after, 1e-9) << "mode " << c.mode << " rank " << c.rank;
        TearDown();
    }
}

TEST_F(RunFlow, TheChainRunsOutAndTheMedalBonusIsCappedAndClearedWithTheTimer) {
    Controller();
    // Above the limit on purpose: one step brings 250 down to 180 and leaves the chain alone. Only
    // a countdown that reaches 0, as from 1 further down, ends the chain.
    SetGlobal("countdown", 250);
    SetGlobal("chain", 5);
    SetGlobal("medaltimer", 1);
    SetGlobal("medalbonus", 10010);
    RunFrames(1);
    EXPECT_EQ(Global("countdown").real, 180);
    EXPECT_EQ(Global("chain").real, 5);
    // The timer runs out in the same step in which the bonus is cut from 10010 to 10000. The bonus
    // itself is cleared one step later.
    EXPECT_EQ(Global("medaltimer").real, -1);
    EXPECT_EQ(Global("medalbonus").real, 10000);
    SetGlobal("countdown", 1);
    RunFrames(1);
    EXPECT_EQ(Global("countdown").real, 0);
    EXPECT_EQ(Global("chain").real, 0);
    EXPECT_EQ(Global("medalbonus").real, 0);
}

// A run whose lives are gone, as its in-game controller opens the continue screen at the end of
// the count; the screen faded in, with every input let go.
int ContinueScreen() {
    // The controller takes this over as the live count, so the run stands at no lives without a
    // death being played.
    SetGlobal("lives_stored", 0);
    CreateAt("obj_ctrl_game", 112, 224);
    // The controller spawns a ship when it is created, even with no lives. It is taken away here
    // as the last death would have done.
    DestroyAll("obj_player");
    const int screen = CreateAt("obj_ctrl_continue", 120, 240);
    RunFrames(21);
    EXPECT_NEAR(Real(screen, "alpha"), 1, 1e-4);
    EXPECT_EQ(Real(screen, "hook"), 0);
    return screen;
}

// SHOT held for a step on the screen's current choice.
void Press(const char* binding) {
    // Two frames down and two up, four in all. The release makes a second press of the same
    // binding a new press and not one long hold.
    Hold(binding, true);
    RunFrames(2);
    Hold(binding, false);
    RunFrames(2);
}

TEST_F(RunFlow, TheContinuePriceRisesWithEveryContinueUsed) {
    struct Case {
        double continues, price;
    };
    // 50 for the first continue, then 100 for each one used up to 1000 at ten, 1500 at eleven and
    // 9999 from twelve on. The value -1, outside the normal range, also gets 9999.
    const Case cases[] = {{0, 50},    {1, 100},   {2, 200},   {3, 300},   {9, 900},  {10, 1000},
                          {11, 1500}, {12, 9999}, {13, 9999}, {40, 9999}, {-1, 9999}};
    SetGlobal("unlimitedcontinues", 0);
    for (const Case& c : cases) {
        SetGlobal("continues", c.continues);
        // The price depends on the globals alone, so the screen is created without a controller or
        // a lost run.
        const int screen = CreateAt("obj_ctrl_continue", 120, 240);
        RunFrames(1);
        EXPECT_EQ(Real(screen, "contvalue"), c.price) << c.continues;
        TearDown();
    }
}

TEST_F(RunFlow, AContinueCostsItsPriceAndRestartsTheScoreAtTheContinuesUsed) {
    struct Case {
        double continues, coinrun;
        bool accepted;
        double score;
    };
    // Coins above the price buy the continue, coins equal to it do not; the score restarts at the
    // continues used, at most 9.
    const Case cases[] = {{0, 49, false, 0},   {0, 50, false, 0},    {0, 51, true, 1},
                          {8, 800, false, 0},  {8, 801, true, 9},    {11, 1500, false, 0},
                          {11, 1501, true, 9}, {12, 9999, false, 0}, {12, 10000, true, 9},
                          {3, 0, false, 0}};
    SetGlobal("unlimitedcontinues", 0);
    for (const Case& c : cases) {
        SetGlobal("continues", c.continues);
        SetGlobal("coinrun", c.coinrun);
        // Equal to none of the expected scores, so a score that was merely carried over would
        // show.
        SetGlobal("score_stored", 4321);
        const int screen = ContinueScreen();
        // Read before the press, because a bought continue removes the screen. With 8 continues
        // used and 801 coins the price is 800: the purchase leaves 1 coin, 9 continues and a score
        // of 9. With 11 used and 1501 coins the count becomes 12, but the score stops at 9.
        const double price = Real(screen, "contvalue");
        Press("keycode_button1");
        RunFrames(20);
        if (c.accepted) {
            EXPECT_FALSE(Alive(screen)) << c.continues << " " << c.coinrun;
            EXPECT_EQ(Global("continues").real, c.continues + 1);
            EXPECT_EQ(Global("myscore").real, c.score);
            EXPECT_EQ(Global("lives").real, 3);
            EXPECT_EQ(Global("coinrun").real, c.coinrun - price);
            EXPECT_EQ(Count("obj_player"), 1) << "the ship is back";
            // A lower bound, since frames have run between the purchase and this check.
            EXPECT_GT(Real(int(FirstInstance(ObjectIndex("obj_hitbox"))), "invincible"), 170);
        } else {
            EXPECT_TRUE(Alive(screen)) << c.continues << " " << c.coinrun;
            // A purchase that is turned down leaves the choice open, so the player can still pick
            // again.
            EXPECT_EQ(Real(screen, "has_chosen"), 0);
            EXPECT_EQ(Global("coinrun").real, c.coinrun);
        }
        TearDown();
    }
}

TEST_F(RunFlow, UnlimitedContinuesAreBoughtWithAnyCoinsNoneIncluded) {
    for (const double coins : {0.0, 1.0, 500.0}) {
        // Opening the screen in this mode sets the continues to 999 and the price to 0. No coins
        // at all are then enough, although a priced continue needs more coins than its price. The
        // 999 does not rise with a purchase, and the score restarts at its cap of 9.
        SetGlobal("unlimitedcontinues", 1);
        SetGlobal("continues", 3);
        SetGlobal("coinrun", coins);
        const int screen = ContinueScreen();
        EXPECT_EQ(Global("continues").real, 999);
        EXPECT_EQ(Real(screen, "contvalue"), 0);
        Press("keycode_button1");
        RunFrames(20);
        EXPECT_FALSE(Alive(screen)) << coins;
        EXPECT_EQ(Global("continues").real, 999);
        EXPECT_EQ(Global("myscore").real, 9);
        EXPECT_EQ(Global("lives").real, 3);
        EXPECT_EQ(Global("coinrun").real, coins);
        SetGlobal("unlimitedcontinues", 0);
        TearDown();
    }
}

TEST_F(RunFlow, RefusingTheContinueHandsTheRunToTheGameOver) {
    SetGlobal("unlimitedcontinues", 0);
    SetGlobal("continues", 0);
    // Far above the price of 50, so the unchanged coins below show a refusal and not a purchase
    // that failed.
    SetGlobal("coinrun", 500);
    const int screen = ContinueScreen();
    Press("keycode_down");
    EXPECT_EQ(Real(screen, "selection"), 2);
    Press("keycode_button1");
    // The game over already exists within the frames of the press, while the continue screen may
    // take up to 20 more to go. Both can be present for a while.
    EXPECT_EQ(Count("obj_ctrl_gameover"), 1);
    EXPECT_EQ(Global("coinrun").real, 500);
    EXPECT_EQ(Global("lives").real, 0);
    RunFrames(20);
    EXPECT_FALSE(Alive(screen));
}

TEST_F(RunFlow, TheStageClearPaysTheLivesMedalAndNoMissBonuses) {
    struct Case {
        double level, lives, counter, deaths;
        double lives_bonus, medal_bonus, nomiss_bonus;
    };
    // Lives pay 100000 times the level each, medals 1000 each, and a stage without a death 2000000
    // times the level. The first row gives 3 * 2 * 100000 = 600000, 25 * 1000 = 25000 and 3 *
    // 2000000 = 6000000, so a score of 1000 becomes 6626000.
    const Case cases[] = {{3, 2, 25, 0, 600000, 25000, 6000000},
                          {3, 2, 25, 1, 600000, 25000, 0},
                          {1, 3, 0, 0, 300000, 0, 2000000},
                          {5, 0, 7, 2, 0, 7000, 0}};
    for (const Case& c : cases) {
        SetGlobal("level", c.level);
        SetGlobal("lives", c.lives);
        SetGlobal("medalcounter", c.counter);
        SetGlobal("deathcount2", c.deaths);
        SetGlobal("myscore", 1000);
        // The bonuses are worked out and paid at creation: no frame runs before the checks.
        const int clear = CreateAt("obj_ctrl_clear", 112, 224);
        EXPECT_EQ(Real(clear, "lives_bonus"), c.lives_bonus);
        EXPECT_EQ(Real(clear, "medal_bonus"), c.medal_bonus);
        EXPECT_EQ(Real(clear, "nomiss_bonus"), c.nomiss_bonus);
        EXPECT_EQ(Global("myscore").real, 1000 + c.lives_bonus + c.medal_bonus + c.nomiss_bonus);
        TearDown();
    }
}

TEST_F(RunFlow, TheStageClearFliesTheShipOutShowsTheTallyAndGoesOn) {
    struct Case {
        double level, bossrush, threat, stageselect;
        const char* next;  // nullptr: the run ends in the game-complete screen
    };
    // Level 6 goes on to stage 7 at threat 3 and to the end room at threat 2. A boss rush or a
    // stage select run has no next room and ends in the game over object with gamecomplete set.
    const Case cases[] = {{1, 0, 1, 0, "rm_stage2"}, {5, 0, 2, 0, "rm_stage6"}, {6, 0, 3, 0, "rm_stage7"},
                          {6, 0, 2, 0, "rm_end"},    {9, 0, 3, 0, "rm_end"},    {9, 1, 3, 0, nullptr},
                          {6, 2, 3, 0, nullptr},     {2, 0, 1, 1, nullptr}};
    SetGlobal("skiponclear", 1);
    SetGlobal("spd_x", 0);  // the camera's scroll, which a play room sets
    SetGlobal("spd_y", 0);
    for (const Case& c : cases) {
        SetGlobal("level", c.level);
        SetGlobal("bossrush", c.bossrush);
        SetGlobal("threatlevel", c.threat);
        SetGlobal("stageselect", c.stageselect);
        SetGlobal("gamecomplete", 0);
        // No room has this value, so a match below means that the clear wrote it.
        SetGlobal("nextroom", -1);
        // Ship and hitbox are made by hand, since no controller runs here. The clear replaces both
        // with obj_player_clear as soon as it is created.
        CreateAt("obj_makoto", 120, 250);
        CreateAt("obj_hitbox", 120, 250);
        const int clear = CreateAt("obj_ctrl_clear", 112, 224);
        EXPECT_EQ(Count("obj_player"), 0);
        EXPECT_EQ(Count("obj_hitbox"), 0);
        EXPECT_EQ(Count("obj_player_clear"), 1);
        if (&c == cases) {
            // The tally's timing, once: row 1 in step 70, the stage left in step 280.
            RunFrames(69);
            EXPECT_EQ(Real(clear, "alr1"), 0);
            RunFrames(1);
            EXPECT_EQ(Real(clear, "alr1"), 1);
            EXPECT_EQ(Count("obj_explosion"), 3);
            // 70 steps have run, and these 209 bring it to 279, one before the stage is left.
            RunFrames(279 - 70);
        } else {
            // The other rows skip the tally and start one step before its end, so the single frame
            // below is the one that leaves the stage.
            Set(clear, "enabled", 1);
            Set(clear, "mode", 4);
            Set(clear, "timer", 119);
        }
        // Checked on both sides of one frame, which pins the exact step.
        EXPECT_EQ(Real(clear, "enabled"), 1);
        RunFrames(1);
        EXPECT_EQ(Real(clear, "enabled"), 0);
        if (c.next) {
            EXPECT_EQ(Global("nextroom").real, AssetIndex(c.next)) << c.level;
            EXPECT_EQ(Count("obj_trans"), 1);
            EXPECT_EQ(Count("obj_ctrl_gameover"), 0);
            DestroyAll("obj_trans");
        } else {
            EXPECT_EQ(Count("obj_ctrl_gameover"), 1) << c.level;
            EXPECT_EQ(Global("gamecomplete").real, 1);
        }
        // Going from level 6 straight to the end room sets the level to 8. The other rows keep
        // theirs, including level 9 on its way to the same room.
        EXPECT_EQ(Global("level").real,
                  c.level == 6 && c.next && std::string(c.next) == "rm_end" ? 8 : c.level);
        DestroyAll("obj_explosion");
        TearDown();
    }
    SetGlobal("stageselect", 0);
    SetGlobal("bossrush", 0);
}

// A game over with the given run; the input lock of its first 30 steps run out.
int GameOver(double score, double continues) {
    SetGlobal("gamecomplete", 0);
    SetGlobal("continues", continues);
    SetGlobal("myscore", score);
    // Created after the globals above, which the screen judges the run by.
    const int over = CreateAt("obj_ctrl_gameover", 120, 240);
    // Two steps more than the lock, so that a following press is taken.
    RunFrames(32);
    return over;
}

TEST_F(RunFlow, TheInitialsAreOfferedOnlyToAScoreThatEntersItsModesTable) {
    RunScript(pvl_Script_scr_hiscore_reset);
    struct Case {
        double mode, bossrush, score, continues, stageselect;
        bool entry;
    };
    // Fifth scores: standard 200000, expert 1250000, boss rushes 50000.
    const Case cases[] = {{0, 0, 200001, 0, 0, true},  {0, 0, 200000, 0, 0, false},
                          {0, 0, 900000, 1, 0, false}, {0, 0, 900000, 0, 1, false},
                          {1, 0, 900000, 0, 0, false}, {1, 0, 1250001, 0, 0, true},
                          {0, 1, 60000, 0, 0, true},   {0, 2, 50000, 0, 0, false}};
    for (const Case& c : cases) {
        SetGlobal("QZMode", c.mode);
        SetGlobal("bossrush", c.bossrush);
        SetGlobal("stageselect", c.stageselect);
        const int over = GameOver(c.score, c.continues);
        EXPECT_EQ(Real(over, "mode"), c.entry ? 1 : 2)
            << "mode " << c.mode << " bossrush " << c.bossrush << " score " << c.score;
        TearDown();
    }
    SetGlobal("QZMode", 0);
    // The last row leaves this at 2 and SetUp does not reset it, so later cases would run as a
    // boss rush.
    SetGlobal("bossrush", 0);
    SetGlobal("stageselect", 0);
}

// Element [row, column] of a hiscore table.
ScriptValue TableField(const char* table, int row, int column) {
    ScriptValue array = Global(table);
    ScriptValue element;
    // A two-dimensional array is addressed by one number, 32000 to a row, so element [3, 1] is
    // 96001.
    value_get_indexed(&element, &array, row * 32000 + column);
    return element;
}

TEST_F(RunFlow, TheInitialsAreEnteredAndFiledAndTheScoreFileWritten) {
    RunScript(pvl_Script_scr_hiscore_reset);
    SetGlobal("QZMode", 0);
    SetGlobal("bossrush", 0);
    SetGlobal("stageselect", 0);
    SetGlobal("level", 4);
    SetGlobal("shipselect", 2);
    // 65 is the character code of A, so one step up gives 64, the @, and two steps down give 67,
    // the C.
    for (const char* letter : {"hi_letter1", "hi_letter2", "hi_letter3"}) SetGlobal(letter, 65);
    // With the old file gone, finding one later proves that this entry wrote it.
    std::filesystem::remove(Saved("score.qzr"));
    const int over = GameOver(700000, 0);
    ASSERT_EQ(Real(over, "mode"), 1);
    // Up from A is @; down twice from A is C; BOMB steps back without losing a letter. SHOT and
    // BOMB lock the input for 20 steps, up and down for 8.
    const struct {
        const char* key;
        int wait;
    } presses[] = {{"keycode_up", 8},       {"keycode_button1", 20}, {"keycode_down", 8},
                   {"keycode_down", 8},     {"keycode_button2", 20}, {"keycode_button1", 20},
                   {"keycode_button1", 20}, {"keycode_button1", 0}};
    // Up and SHOT fix the @, two downs turn the second letter into C, and BOMB goes back to the
    // first. Three SHOTs then pass the first and second letters and confirm the third, still A,
    // which files the entry.
    for (const auto& press : presses) {
        Press(press.key);
        RunFrames(press.wait);
    }
    EXPECT_EQ(Real(over, "mode"), 4);
    EXPECT_EQ(Global("hi_letter1").real, 64);
    EXPECT_EQ(Global("hi_letter2").real, 67);
    EXPECT_EQ(Global("hi_letter3").real, 65);
    // The entry is in the file: read back over a reset table.
    ASSERT_TRUE(std::filesystem::exists(Saved("score.qzr")));
    RunScript(pvl_Script_scr_hiscore_reset);
    ASSERT_EQ(RunScript(pvl_Script_scr_hiscore_load, {"score.qzr"}).real, 0);
    // 700000 takes row 3, and 600000 follows in row 4. The columns hold the initials, the level,
    // the ship and the score.
    EXPECT_EQ(Text(TableField("hiscore", 3, 0)), "@CA");
    EXPECT_EQ(TableField("hiscore", 3, 1).real, 4);
    EXPECT_EQ(TableField("hiscore", 3, 2).real, 2);
    EXPECT_EQ(TableField("hiscore", 3, 3).real, 700000);
    EXPECT_EQ(TableField("hiscore", 4, 3).real, 600000);
}

// The whole road of a lost run: the last life goes, the continue screen opens and is refused, the
// game over takes the initials, and they are in the score file read back.
TEST_F(RunFlow, ALostRunIsRefusedItsContinueAndEntersItsInitials) {
    RunScript(pvl_Script_scr_hiscore_reset);
    SetGlobal("level", 2);
    SetGlobal("shipselect", 4);
    for (const char* letter : {"hi_letter1", "hi_letter2", "hi_letter3"}) SetGlobal(letter, 65);
    SetGlobal("lives_stored", 1);
    SetGlobal("score_stored", 850000);
    SetGlobal("coinrun", 10);
    Controller();
    RunScript(pvl_Script_playerhit_scr);
    // 120 steps of the count with no lives left, then the 21 in which the continue screen fades
    // in, as in ContinueScreen().
    RunFrames(120 + 21);
    ASSERT_EQ(Count("obj_ctrl_continue"), 1);
    Press("keycode_down");
    Press("keycode_button1");
    ASSERT_EQ(Count("obj_ctrl_gameover"), 1);
    const int over = int(FirstInstance(ObjectIndex("obj_ctrl_gameover")));
    EXPECT_EQ(Real(over, "mode"), 1);
    // Waits out the input lock of the new game over screen, since a press during it would be lost
    // and the initials would come out wrong.
    RunFrames(30);
    // One step down turns A into B, and the three confirmations leave the other letters as they
    // are, which gives BAA.
    for (const char* key : {"keycode_down", "keycode_button1", "keycode_button1", "keycode_button1"}) {
        Press(key);
        RunFrames(20);
    }
    EXPECT_EQ(Real(over, "mode"), 4);
    RunScript(pvl_Script_scr_hiscore_reset);
    ASSERT_EQ(RunScript(pvl_Script_scr_hiscore_load, {"score.qzr"}).real, 0);
    EXPECT_EQ(Text(TableField("hiscore", 2, 0)), "BAA");
    EXPECT_EQ(TableField("hiscore", 2, 3).real, 850000);
}

}  // namespace

namespace {

// A save file that cannot be written (a folder stands in its place): the game over says so, and
// the hiscore save reports the failure instead of success.
TEST_F(RunFlow, AGameOverWhoseSaveFilesCannotBeWrittenSaysSo) {
    RunScript(pvl_Script_scr_hiscore_reset);
    SetGlobal("level", 2);
    // Values no earlier copy of either file holds.
    SetGlobal("coins", 777.0);
    ScriptValue table = Global("hiscore");
    const ScriptValue fresh = 190001.0;
    // Row 5, column 3: the score of one entry.
    value_set_indexed(&table, &fresh, 5 * 32000 + 3);
    SetGlobal("hiscore", table);
    for (const char* file : {"unlock.qzr", "score.qzr"}) {
        // The file has to go first, because a directory cannot be created where a file of that
        // name exists.
        std::filesystem::remove(Saved(file));
        std::filesystem::create_directory(Saved(file));
    }
    EXPECT_EQ(RunScript(pvl_Script_scr_hiscore_save, {"score.qzr"}).real, -1);
    EXPECT_EQ(RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"}).real, -1);
    // A score of 10 enters no table, so the failed save has to be reported without any initials
    // being entered.
    const int over = GameOver(10, 0);
    EXPECT_EQ(Real(over, "save_failed"), 1);
    // std::filesystem::remove also deletes an empty directory, so this clears the folders and
    // makes the paths writable again.
    for (const char* file : {"unlock.qzr", "score.qzr"}) std::filesystem::remove(Saved(file));
    EXPECT_EQ(RunScript(pvl_Script_scr_hiscore_save, {"score.qzr"}).real, 0);
    // Takes the altered row out of the table, and the save after it takes the row out of the file,
    // so later cases do not load it.
    RunScript(pvl_Script_scr_hiscore_reset);
    EXPECT_EQ(RunScript(pvl_Script_scr_hiscore_save, {"score.qzr"}).real, 0);
    EXPECT_EQ(RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"}).real, 0);
    // Removes the first game over screen, so that the one created next is judged alone, now with
    // files that can be written.
    TearDown();
    EXPECT_EQ(Real(GameOver(10, 0), "save_failed"), 0);
    // SetUp does not reset the coins, so the case does it itself.
    SetGlobal("coins", 0.0);
}

}  // namespace

}  // namespace run_flow_test
}  // namespace
