// The in-game controller in the real frame: the run carried into a room, the ship spawned, the
// respawn count and the continue screen, the score extends, the chain, the medal timer, the threat
// level and rank.

#include <gtest/gtest.h>

#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {

using namespace game_test;

class RunFlow : public GameTest {
protected:
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        RunFrames(3);
    }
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
        SetGlobal("medallevel_stored", 1);
        SetGlobal("poweruplevel_stored", 1);
        SetGlobal("bombs_stored", 2);
        SetGlobal("lives_stored", 3);
        SetGlobal("score_stored", 0);
        SetGlobal("extend_number", 0);
        SetGlobal("init_bombs", 2);
        SetGlobal("medalmax", 50);
        SetGlobal("medalcounter", 0);
        SetGlobal("deathcount", 0);
        SetGlobal("deathcount2", 0);
    }
    void TearDown() override {
        for (const char* object : {"obj_ctrl_game", "obj_ctrl_continue", "obj_player", "obj_hitbox",
                                   "obj_popup", "obj_bullettarget", "obj_bulletcancel", "obj_medalparent",
                                   "obj_stock_bomb", "obj_powerup", "obj_player_dead", "obj_aurashot",
                                   "obj_medalmagnet", "fxtra_obj", "obj_explosion", "obj_player_shot"})
            DestroyAll(object);
    }
    // The controller of a play room, entered with the stored run.
    static int Controller() { return CreateAt("obj_ctrl_game", 112, 224); }
};

TEST_F(RunFlow, EnteringARoomRestoresTheRunAndSpawnsTheChosenShip) {
    SetGlobal("score_stored", 123456);
    SetGlobal("lives_stored", 4);
    SetGlobal("bombs_stored", 1);
    SetGlobal("medallevel_stored", 5);
    SetGlobal("poweruplevel_stored", 2);
    SetGlobal("shipselect", 3);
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
    EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_arashi"))), "x"), 112);
    EXPECT_EQ(Count("obj_hitbox"), 1);
}

TEST_F(RunFlow, AStageSelectRunPlaysAtFullPowerAndAnUnknownShipGivesOnlyAHitbox) {
    SetGlobal("stageselect", 1);
    SetGlobal("shipselect", 6);
    Controller();
    EXPECT_EQ(Global("poweruplevel").real, 4);
    EXPECT_EQ(Global("poweruplevel_stored").real, 4);
    EXPECT_EQ(Count("obj_player"), 0);
    EXPECT_EQ(Count("obj_hitbox"), 1);
}

TEST_F(RunFlow, ADeathWithLivesLeftRespawnsTheShipInTheSixtiethStep) {
    const int game = Controller();
    CreateAt("obj_bullet1", 40, 40);
    RunScript(pvl_Script_playerhit_scr);
    EXPECT_EQ(Count("obj_player"), 0);
    EXPECT_EQ(Global("lives").real, 2);
    RunFrames(1);
    EXPECT_EQ(Count("obj_bullettarget"), 0) << "no bullet survives a step of the count";
    RunFrames(58);
    EXPECT_EQ(Count("obj_player"), 0);
    RunFrames(1);
    EXPECT_EQ(Count("obj_player"), 1);
    EXPECT_EQ(Real(game, "respawntimer"), -1);
    EXPECT_EQ(Count("obj_ctrl_continue"), 0);
}

TEST_F(RunFlow, TheLastDeathOpensTheContinueScreenAfterAHundredAndTwentySteps) {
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
    for (const int half_steps : {1, 2, 3, 7}) {
        SetGlobal("lives_stored", 1);
        const int game = Controller();
        RunScript(pvl_Script_playerhit_scr);
        RunFrames(half_steps);  // 60 - 0.5 per step
        SetGlobal("lives", 1);
        int spawned_at = -1;
        for (int step = 1; step <= 80 && spawned_at < 0; ++step) {
            RunFrames(1);
            if (Count("obj_player") > 0) spawned_at = step;
        }
        EXPECT_GT(spawned_at, 0) << "after " << half_steps << " half steps";
        EXPECT_EQ(Real(game, "respawntimer"), -1);
        EXPECT_EQ(Count("obj_ctrl_continue"), 0);
        RunFrames(70);
        EXPECT_EQ(Count("obj_player"), 1);
        TearDown();
    }
}

TEST_F(RunFlow, TheExtendsComeAtTheirScoresAndSeveralInOneStep) {
    struct Case {
        double from, to;
        int extends;
    };
    const Case cases[] = {{0, 4999999, 0},          {0, 5000000, 1},          {0, 25000000, 3},
                          {5000000, 10000000, 1},   {20000000, 30000000, 1},  {30000000, 49999999, 0},
                          {50000000, 100000000, 2}, {100000000, 900000000, 0}};
    for (const Case& c : cases) {
        Controller();
        int given = 0;
        for (const double threshold :
             {5000000.0, 10000000.0, 20000000.0, 30000000.0, 50000000.0, 75000000.0, 100000000.0})
            given += c.from >= threshold;
        SetGlobal("extend_number", given);
        SetGlobal("myscore", c.from);
        RunFrames(1);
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
    const Case cases[] = {
        {0, 5, -0.5, 1, -0.498}, {0, 5, 0.3, 1, 0.3}, {2, 6, -0.5, 2, -0.496}, {2, 7, 0.3, 2, 0},
        {1, 1, -0.5, 3, -0.492}, {3, 9, 0.7, 3, 0},   {4, 9, -0.5, 7, -0.5},
    };
    for (const Case& c : cases) {
        Controller();
        SetGlobal("QZMode", c.mode);
        SetGlobal("medallevel", c.medallevel);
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
    SetGlobal("countdown", 250);
    SetGlobal("chain", 5);
    SetGlobal("medaltimer", 1);
    SetGlobal("medalbonus", 10010);
    RunFrames(1);
    EXPECT_EQ(Global("countdown").real, 180);
    EXPECT_EQ(Global("chain").real, 5);
    EXPECT_EQ(Global("medaltimer").real, -1);
    EXPECT_EQ(Global("medalbonus").real, 10000);
    SetGlobal("countdown", 1);
    RunFrames(1);
    EXPECT_EQ(Global("countdown").real, 0);
    EXPECT_EQ(Global("chain").real, 0);
    EXPECT_EQ(Global("medalbonus").real, 0);
}

}  // namespace
