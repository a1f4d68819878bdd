// The five ships played through the keyboard, as the real program gets its keys: they move at
// their speeds, shoot, focus (slower, the magnet ring, the piercing shot), bomb, and die to a
// bullet; and the shots bring an enemy of known hit points down in the expected number of hits.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace ships_test {
using namespace game_test;

namespace {

class Ships : public GameTest {
protected:
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        RunFrames(3);
    }
    void SetUp() override {
        SetGlobal("xview", 0);
        SetGlobal("yview", 0);
        SetGlobal("rank", 0);
        SetGlobal("lives", 3);
        SetGlobal("bombs", 2);
        SetGlobal("poweruplevel", 1);
        BeginStage();
        // What the in-game controller sets when a stage starts.
        SetGlobal("imageframe", 0);
        SetGlobal("chain", 0);
        SetGlobal("medallevel", 1);
        SetGlobal("medalmax", 50);
        SetGlobal("myscore", 0);
        SetGlobal("countdown", 0);
        SetGlobal("medalbonus", 0);
        SetGlobal("timermedals", 0);
    }
    void TearDown() override {
        ReleaseAll();
        RunFrames(1);
        for (const char* object :
             {"obj_en_parent", "obj_bullettarget", "obj_hitbox", "obj_player", "obj_player_shot",
              "obj_bombcircle", "obj_medalmagnet", "obj_player_shothit", "obj_g85_shotmark", "boom_gen_obj",
              "boom_obj", "debris_obj", "obj_stock_bomb", "obj_powerup", "obj_explosion", "obj_bulletcancel",
              "obj_player_bomb"})
            DestroyAll(object);
    }
};

struct ShipCase {
    const char* ship;
    const char* shot;
    const char* pierce;
    double speed;
    int bomb_rating;
};

const ShipCase kShips[] = {
    {"obj_makoto", "obj_makotoshot", "obj_makotowave", 3, 4},
    {"obj_axel", "obj_axelshot", "obj_axelshot3", 3, 3},
    {"obj_arashi", "obj_raijinstar", "obj_bigstar", 2.5, 8},
    {"obj_karin", "obj_lance", "obj_weaklance", 4, 6},
    {"obj_amelia", "obj_ameliashot", "obj_ameliashot2", 3.5, 4},
};

TEST_F(Ships, EachShipMovesShootsFocusesBombsAndDies) {
    for (const ShipCase& c : kShips) {
        SCOPED_TRACE(c.ship);
        SetGlobal("bombs", 2);
        SetGlobal("lives", 3);
        const int hitbox = CreateAt("obj_hitbox", 120, 250);
        const int ship = CreateAt(c.ship, 120, 250);
        RunFrames(1);

        // Up at full speed.
        Hold("keycode_up", true);
        RunFrames(2);
        const double y0 = Real(ship, "y");
        RunFrames(10);
        EXPECT_NEAR(y0 - Real(ship, "y"), 10 * c.speed, 1e-3);
        EXPECT_NEAR(Real(hitbox, "y"), Real(ship, "y"), 1e-3);
        Hold("keycode_up", false);

        // FOCUS: half speed to the left, with the magnet ring following.
        Hold("keycode_button3", true);
        Hold("keycode_left", true);
        RunFrames(2);
        const double x0 = Real(ship, "x");
        RunFrames(10);
        EXPECT_NEAR(x0 - Real(ship, "x"), 10 * c.speed / 2, 1e-3);
        EXPECT_EQ(Count("obj_medalmagnet"), 1);
        EXPECT_LT(Real(ship, "image_index"), 2);  // banked left
        Hold("keycode_left", false);

        // SHOT with FOCUS: the main volley, the piercing shot and the aura.
        Hold("keycode_button1", true);
        RunFrames(3);
        EXPECT_GT(Count(c.shot), 0);
        EXPECT_EQ(Count(c.pierce), 1);
        EXPECT_EQ(Count("obj_aurashot"), 1);
        Hold("keycode_button1", false);
        Hold("keycode_button3", false);
        RunFrames(2);
        EXPECT_EQ(Count("obj_aurashot"), 0);

        // BOMB: one bomb of the stock, its blast rings, invincibility.
        Hold("keycode_button2", true);
        RunFrames(2);
        Hold("keycode_button2", false);
        EXPECT_EQ(Global("bombs").real, 1);
        EXPECT_EQ(Count("obj_bombcircle"), 4 * c.bomb_rating);
        EXPECT_NEAR(Real(hitbox, "invincible"), 120 + 15 * c.bomb_rating - 1, 1e-9);
        RunFrames(45);
        EXPECT_EQ(Count("obj_bombcircle"), 0);

        // A bullet on the hitbox.
        Set(hitbox, "invincible", 0);
        CreateAt("obj_bullet1", Real(hitbox, "x"), Real(hitbox, "y"));
        RunFrames(1);
        EXPECT_FALSE(Alive(ship));
        EXPECT_EQ(Global("lives").real, 2);
        EXPECT_TRUE(Alive(hitbox));
        DestroyAll("obj_hitbox");
        DestroyAll("obj_player_shot");
        DestroyAll("obj_medalmagnet");
        // The items the death leaves would be collected by the next ship.
        DestroyAll("obj_stock_bomb");
        DestroyAll("obj_powerup");
    }
}

TEST_F(Ships, ShotsBringAnEnemyDownInTheExpectedNumberOfHits) {
    struct Case {
        const char* shot;
        int hits;  // of 12 hit points
    };
    for (const Case c : {Case{"obj_makotoshot", 4}, Case{"obj_axelshot", 8}, Case{"obj_axelshot2", 8},
                         Case{"obj_raijinstar", 2}, Case{"obj_lance", 3}, Case{"obj_ameliashot", 3}}) {
        SCOPED_TRACE(c.shot);
        const int enemy = CreateAt("obj_en1", 120, 80);
        Set(enemy, "enemyHP", 12);
        Set(enemy, "enemyHP_max", 12);
        for (int n = 1; n <= c.hits; ++n) {
            const int shot =
                RunScript(pvl_Script_scr_basicshot, {120, 200, ObjectIndex(c.shot), 12, 90}).real;
            for (int frame = 0; frame < 30 && Alive(shot); ++frame) RunFrames(1);
            EXPECT_FALSE(Alive(shot));
            if (n < c.hits) {
                EXPECT_GT(Real(enemy, "enemyHP"), 0) << "after hit " << n;
            }
        }
        EXPECT_LE(Real(enemy, "enemyHP"), 0);
        EXPECT_GE(Count("boom_gen_obj"), 1);
        DestroyAll("obj_en1");
        DestroyAll("boom_gen_obj");
    }
}

TEST_F(Ships, APiercingShotFliesOnThroughTheEnemy) {
    const int enemy = CreateAt("obj_en1", 120, 80);
    Set(enemy, "enemyHP", 100);
    Set(enemy, "enemyHP_max", 100);
    const int wave =
        RunScript(pvl_Script_scr_basicshot, {120, 200, ObjectIndex("obj_makotowave"), 8, 90}).real;
    RunFrames(20);  // through the enemy and past it
    EXPECT_TRUE(Alive(wave));
    EXPECT_LT(Real(wave, "y"), 50);
    // Every step of overlap costs the wave's 6.
    const double lost = 100 - Real(enemy, "enemyHP");
    EXPECT_GT(lost, 6);
    EXPECT_NEAR(std::fmod(lost, 6), 0, 1e-9);
}

// The extra ships are never put into play, but work when made.
TEST_F(Ships, ExtraShipsMoveShootAndBombWhenMade) {
    struct Case {
        const char *ship, *shot, *focused_shot;
        double speed, focused_speed;
        double invincible;
        int volley_one;  // shots of a power-1 volley without FOCUS
    };
    for (const Case c : {Case{"obj_xop", "obj_xopshot", "obj_xopshot", 2, 3, 240, 1},
                         Case{"obj_arv", "obj_arvshot", "obj_arvshot", 4, 5, 300, 3},
                         Case{"obj_g85", "obj_g85_shot", "obj_g85_plasma", 4, 3, 240, 2},
                         Case{"obj_faship", "obj_blshot1", "obj_fashot1", 4, 5, 300, 5}}) {
        SCOPED_TRACE(c.ship);
        SetGlobal("bombs", 1);
        const int hitbox = CreateAt("obj_hitbox", 120, 250);
        const int ship = CreateAt(c.ship, 120, 250);
        Hold("keycode_right", true);
        RunFrames(2);
        double x0 = Real(ship, "x");
        RunFrames(4);
        EXPECT_NEAR(Real(ship, "x") - x0, 4 * c.speed, 1e-3);
        Hold("keycode_button3", true);
        RunFrames(2);
        x0 = Real(ship, "x");
        RunFrames(4);
        EXPECT_NEAR(Real(ship, "x") - x0, 4 * c.focused_speed, 1e-3);
        Hold("keycode_right", false);
        Hold("keycode_button3", false);
        RunFrames(2);

        // One volley: the first step that sees SHOT fires it.
        Hold("keycode_button1", true);
        RunFrames(2);
        Hold("keycode_button1", false);
        EXPECT_EQ(Count(c.shot), c.volley_one);
        DestroyAll("obj_player_shot");
        Hold("keycode_button3", true);
        Hold("keycode_button1", true);
        RunFrames(9);  // past the volley timer of the slowest
        EXPECT_GT(Count(c.focused_shot), 0);
        Hold("keycode_button1", false);
        Hold("keycode_button3", false);

        // The bomb: a ring of 24 pieces and invincibility given outright; the stock runs out.
        Hold("keycode_button2", true);
        RunFrames(2);
        EXPECT_EQ(Count("obj_player_bomb"), 24);
        EXPECT_NEAR(Real(hitbox, "invincible"), c.invincible - 1, 1e-9);
        EXPECT_EQ(Global("bombs").real, 0);
        RunFrames(40);
        EXPECT_EQ(Global("bombs").real, 0);
        Hold("keycode_button2", false);
        RunFrames(2);
        TearDown();
    }
}

TEST_F(Ships, BombPiecesTurnBulletsIntoCancelSparks) {
    const int bullet = CreateAt("obj_bullet1", 100, 100);
    SetGlobal("medalcounter", 100);
    RunScript(pvl_Script_scr_circleshot02, {15, 100, 100, 0, ObjectIndex("obj_player_bomb"), 6, 0});
    EXPECT_EQ(Count("obj_player_bomb"), 24);
    RunFrames(1);
    EXPECT_EQ(Real(bullet, "object_index"), ObjectIndex("obj_bulletcancel"));
}

TEST_F(Ships, ShotsStartAtTheSharedFrameAndWrapItPastFive) {
    struct Case {
        double frame, index_after, frame_after;
    };
    for (const Case c : {Case{3, 3, 3}, Case{5, 5, 5}, Case{6, 0, 0}}) {
        SetGlobal("imageframe", c.frame);
        const int shot = CreateAt("obj_xopshot", 120, 200);
        EXPECT_EQ(Real(shot, "image_index"), c.index_after) << c.frame;
        EXPECT_EQ(Global("imageframe").real, c.frame_after) << c.frame;
        EXPECT_EQ(Real(shot, "alarm", 0), 10);
    }
    // The Arv's shot does not animate and leaves the shared frame alone.
    SetGlobal("imageframe", 6);
    const int still = CreateAt("obj_arvshot", 120, 200);
    EXPECT_EQ(Real(still, "image_speed"), 0);
    EXPECT_EQ(Global("imageframe").real, 6);
}

TEST_F(Ships, AShotLeavingTheViewLeavesAMarkThatPlaysSeventeenSteps) {
    struct Case {
        const char* shot;
        int marks;
    };
    for (const Case c : {Case{"obj_xopshot", 1}, Case{"obj_g85_plasma", 0}, Case{"obj_makotoshot", 1}}) {
        const int shot = CreateAt(c.shot, 120, -40);  // above the view by more than its margin
        RunFrames(10);                                // the first view check
        EXPECT_FALSE(Alive(shot)) << c.shot;
        EXPECT_EQ(Count("obj_g85_shotmark"), c.marks) << c.shot;
        if (c.marks == 1) {
            RunFrames(16);
            EXPECT_EQ(Count("obj_g85_shotmark"), 1);
            RunFrames(1);
            EXPECT_EQ(Count("obj_g85_shotmark"), 0);
        }
    }
}

TEST_F(Ships, AShotFliesThroughAnEnemyOffTheShootableLayer) {
    const int enemy = CreateAt("obj_en1", 120, 100);
    Set(enemy, "enemyHP", 50);
    Set(enemy, "enemyHP_max", 50);
    Set(enemy, "z", 64);
    const int shot = RunScript(pvl_Script_scr_basicshot, {120, 130, ObjectIndex("obj_xopshot"), 4, 90}).real;
    RunFrames(9);
    EXPECT_TRUE(Alive(shot));
    EXPECT_EQ(Count("obj_player_shothit"), 0);
    EXPECT_EQ(Real(enemy, "enemyHP"), 50);
    // On the layer, it ends with a spark flying on along its path, and the enemy loses 5.
    Set(enemy, "z", 128);
    Set(shot, "y", 110);
    RunFrames(1);
    EXPECT_FALSE(Alive(shot));
    EXPECT_EQ(Count("obj_g85_shotmark"), 1);
    EXPECT_EQ(Count("obj_player_shothit"), 2);  // the spark, and the mark that descends from it
    EXPECT_EQ(Real(enemy, "enemyHP"), 45);
}

}  // namespace

}  // namespace ships_test
}  // namespace
