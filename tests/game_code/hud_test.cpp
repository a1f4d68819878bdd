// The heads-up display drawn by the in-game controller, the score board's pages and the ring
// gauge: each runs in a real Draw, and leaves the state its callers rely on.

#include <gtest/gtest.h>

#include <string>

#include "engine/code/script_value.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace hud_test {
using namespace game_test;
// The fixture's Global, not the code::Global that the game's headers bring in.
using game_test::Global;

namespace {

class Hud : public GameTest {
protected:
    void SetUp() override {
        EnterRoom(res::rm_stage1);
        RunFrames(2);
        SetGlobal("medalmax", 50);
        SetGlobal("timermax", 100);
    }
    void TearDown() override {
        SetGlobal("medalbonus", 0);
        SetGlobal("medalcounter", 0);
    }
};

// Where the ship is decides which elements turn see-through; without a ship none does.
TEST_F(Hud, ElementsUnderTheShipAreDrawnSeeThrough) {
    const double game = FirstInstance(res::obj_ctrl_game);
    const double ship = FirstInstance(res::obj_player);
    ASSERT_GE(ship, 0);
    const double xv = Global("xview").real, yv = Global("yview").real;
    struct Case {
        double x, y, lives, bombs, medal, chain;
    };
    const Case cases[] = {{30, 30, 0.25, 1, 1, 0.25},   {100, 30, 1, 1, 1, 0.25}, {30, 300, 1, 0.25, 1, 1},
                          {200, 300, 1, 1, 0.25, 1},    {100, 200, 1, 1, 1, 1},   {120, 300, 1, 1, 1, 1},
                          {239.9, 159.9, 1, 1, 1, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        SetInstanceVar(ship, "x", xv + c.x);
        SetInstanceVar(ship, "y", yv + c.y);
        RunScriptAs(game, pvl_Script_scr_hud_p1);
        EXPECT_EQ(InstanceVar(game, "a2").real, c.lives);
        EXPECT_EQ(InstanceVar(game, "a3").real, c.bombs);
        EXPECT_EQ(InstanceVar(game, "a4").real, c.medal);
        EXPECT_EQ(InstanceVar(game, "a5").real, c.chain);
    }
    RemoveInstance(ship);
    RunScriptAs(game, pvl_Script_scr_hud_p1);
    for (const char* alpha : {"a2", "a3", "a4", "a5"}) EXPECT_EQ(InstanceVar(game, alpha).real, 1) << alpha;
}

// The controller's Draw gives the HUD every frame: the gauges follow the coins and the timer, and
// the drawing state is left as the HUD's bonus text set it.
TEST_F(Hud, TheControllerDrawsTheHudEveryFrame) {
    const double game = FirstInstance(res::obj_ctrl_game);
    SetGlobal("medalcounter", 25);
    SetGlobal("medaltimer", 150);
    SetGlobal("medalbonus", 10);
    SetGlobal("myscore", 1234.5);
    SetGlobal("bombs", 7);
    RunFrames(1);
    EXPECT_EQ(InstanceVar(game, "medalpercent").real, 50);
    EXPECT_GT(InstanceVar(game, "chainpercent").real, 100);
    // One icon per life, 20 pixels apart.
    SetInstanceVar(game, "lives", 4.0);
    RunScriptAs(game, pvl_Script_scr_hud_p1);
    EXPECT_EQ(InstanceVar(game, "i").real, 4);
    EXPECT_EQ(InstanceVar(game, "k").real, 60);
    EXPECT_EQ(Call("draw_get_colour").real, 0);
    EXPECT_EQ(Call("draw_get_alpha").real, 1);
}

class ScoreBoard : public GameTest {
protected:
    static void SetField(const char* table, int row, int column, const ScriptValue& value) {
        ScriptValue array = Global(table);
        value_set_indexed(&array, &value, row * 32000 + column);
        SetGlobal(table, array);
    }
};

// The stage column: stages by number, the last three by name, anything else as its text.
TEST_F(ScoreBoard, TheStageColumnNamesTheLastStages) {
    Call("room_goto", {double(res::rm_menu)});
    RunFrames(2);
    RunScript(pvl_Script_scr_hiscore_reset);
    const double board = Call("instance_create", {0.0, 0.0, double(res::obj_ctrl_scoreboard)}).real;
    const struct {
        double stage;
        const char* text;
    } cases[] = {{1, "1"},   {6.5, "6"}, {7, "TLB"}, {8, "ALL"},
                 {9, "EXA"}, {0, "0"},   {60, "60"}, {10.5, "10.50"}};
    const ScriptRoutine pages[] = {pvl_Script_scr_hiscore_draw, pvl_Script_scr_hiscore_draw_expert,
                                   pvl_Script_scr_hiscore_draw_bossrush,
                                   pvl_Script_scr_hiscore_draw_bossrush2};
    const char* tables[] = {"hiscore", "hiscore2", "hiscore3", "hiscore4"};
    for (int page = 0; page < 4; ++page)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tables[page]) + " " + c.text);
            SetField(tables[page], 5, 1, c.stage);
            SetField(tables[page], 5, 2, 3.0);
            SetField(tables[page], 5, 3, 4321.0);
            RunScriptAs(board, pages[page]);
            EXPECT_EQ(Text(InstanceVar(board, "lvl")), c.text);
            EXPECT_EQ(Text(InstanceVar(board, "num")), "5");
            EXPECT_EQ(Text(InstanceVar(board, "txt2")), "4321");
            EXPECT_EQ(InstanceVar(board, "ship_used").real, 2);
            EXPECT_EQ(InstanceVar(board, "ii").real, 200);
        }
    // Every page draws in the board's own Draw.
    for (double mode = 1; mode <= 4; ++mode) {
        SetInstanceVar(board, "mode", mode);
        RunFrames(1);
    }
    RemoveInstance(board);
    RunScript(pvl_Script_scr_hiscore_reset);
}

// The arc runs a vertex pair every ten degrees up to the fill; the state goes back to white and
// normal blending.
TEST_F(ScoreBoard, TheRingGaugeStepsTenDegreesAndPutsTheStateBack) {
    Call("room_goto", {double(res::rm_menu)});
    RunFrames(2);
    const double thing = Call("instance_create", {0.0, 0.0, double(res::obj_en_dead)}).real;
    const struct {
        double start, end, direction, fill, last_i;
    } cases[] = {{0, 90, 1, 50, 5}, {0, 90, -1, 100, 27}, {0, 90, 1, 0, 1}, {90, 0, 1, 100, 27}};
    for (const auto& c : cases) {
        RunScriptAs(thing, pvl_Script_scr_draw_gauge,
                    {120.0, 160.0, 20.0, 10.0, c.start, c.end, c.direction, c.fill, 255.0, 65280.0});
        EXPECT_EQ(InstanceVar(thing, "forloopres").real, 10);
        EXPECT_EQ(InstanceVar(thing, "i").real, c.last_i) << c.start << " " << c.end << " " << c.direction;
        EXPECT_EQ(Call("draw_get_colour").real, 16777215);
    }
    SetInstanceVar(thing, "sprite_index", double(res::spr_lives));
    RunScriptAs(thing, pvl_Script_draw_self2);
    RemoveInstance(thing);
}

}  // namespace

}  // namespace hud_test
}  // namespace
