// The combat core through the game's own scripts and events: shot damage by type, the view band,
// the cost of a death, bullets turned into coins, and the lifetimes of the effects.

#include <gtest/gtest.h>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace combat_test {
using namespace game_test;
// The fixture's Global, not the code::Global that the game's headers bring in.
using game_test::Global;

namespace {

// Fixture for tests that call the game's scripts directly or run whole frames on a few placed
// instances. Tests in a suite share one running game and count instances by absolute number, so an
// object kind left alive by one test would upset the counts of the next. A test that makes a new
// kind must see it destroyed, here or in its own body.
class Combat : public GameTest {
protected:
    // Hides the base function of the same name, so the base has to be called by hand. GoogleTest
    // runs this once per suite, not per test, and PlayerHit inherits it.
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        RunFrames(3);  // past the boot, into a room that stays
    }
    void SetUp() override {
        // A view corner at (0, 0) makes room coordinates equal to view coordinates. The value
        // holds until a frame is run, so tests that run frames and need the corner read it back
        // afterwards.
        SetGlobal("xview", 0);
        SetGlobal("yview", 0);
        // Zero rank leaves bullet speeds as given; a negative one would slow them, as the basic
        // shot test shows.
        SetGlobal("rank", 0);
        SetGlobal("drawshadow", 0);  // as the stage controllers set it
        // What the in-game controller sets when a stage starts: a shot-down enemy scores.
        SetGlobal("myscore", 0);
        SetGlobal("chain", 0);
        SetGlobal("countdown", 0);
    }
    // Must stay repeatable at any moment: the carrier test also calls it by hand between its
    // cases.
    void TearDown() override {
        for (const char* object :
             {"obj_en_parent",   "obj_bullettarget", "obj_coin",           "obj_bulletcancel",
              "obj_hitbox",      "obj_player",       "obj_player_shot",    "boom_gen_obj",
              "boom_obj",        "debris_obj",       "fxtra_obj",          "medcirclefx_obj",
              "obj_circle",      "obj_popup",        "obj_ctrl_game",      "obj_stock_bomb",
              "obj_powerup",     "obj_explosion",    "obj_player_shothit", "obj_g85_shotmark",
              "obj_medalmagnet", "obj_bombcircle"})
            DestroyAll(object);
    }
};

// Sets the maximum along with the current value, so the enemy starts at full health. The flash
// test later lowers enemyHP alone and keeps the maximum at 100.
int Enemy(double x, double y, double hp) {
    const int id = CreateAt("obj_en1", x, y);
    Set(id, "enemyHP", hp);
    Set(id, "enemyHP_max", hp);
    return id;
}

TEST_F(Combat, ShotDamageFollowsTheTypeTableAndThePowerLevel) {
    struct Case {
        int type;
        double power, damage;
    };
    // Type 2 is the one tried at several power levels: levels 1 to 4 give 2.5 plus half the level,
    // so level 3 does 4. Levels 0 and 5 lie outside its table and do no damage.
    const Case cases[] = {{1, 1, 2.8},  {2, 1, 3},    {2, 2, 3.5},  {2, 3, 4},    {2, 4, 4.5}, {2, 5, 0},
                          {2, 0, 0},    {3, 1, 1},    {4, 1, 1},    {5, 1, 4},    {6, 1, 2},   {7, 1, 4},
                          {8, 1, 2.35}, {9, 1, 3.5},  {10, 1, 4},   {11, 1, 4.5}, {12, 1, 5},  {13, 1, 3.5},
                          {14, 1, 6},   {15, 1, 1.7}, {16, 1, 1.7}, {17, 1, 0},   {0, 1, 0}};
    const int enemy = Enemy(120, 100, 100);
    for (const Case& c : cases) {
        SetGlobal("poweruplevel", c.power);
        // One enemy serves the whole table, so health and blink mark are put back before each hit;
        // otherwise damage would add up and an old mark would pass for a new one.
        Set(enemy, "enemyHP", 100);
        Set(enemy, "blink_ok", 0);
        RunScriptAs(enemy, pvl_Script_enhit_scr, {c.type});
        EXPECT_NEAR(Real(enemy, "enemyHP"), 100 - c.damage, 1e-9)
            << "type " << c.type << " power " << c.power;
        // The mark is expected even where the damage is 0, as with type 17: a hit that passes the
        // position checks blinks whether or not it costs health.
        EXPECT_EQ(Real(enemy, "blink_ok"), 1) << "type " << c.type;
    }
}

TEST_F(Combat, ShotDamageNeedsTheEnemyLowEnoughAndOnTheShootableLayer) {
    SetGlobal("yview", 1000);
    struct Case {
        double y, z, hp_after;
    };
    // yminimum is 24: the enemy must stand at yview + 24 or lower.
    for (const Case c : {Case{1023.5, 128, 100}, Case{1024, 128, 96.5}, Case{1100, 128, 96.5},
                         Case{1100, 127, 100}, Case{1100, 0, 100}}) {
        const int enemy = Enemy(120, c.y, 100);
        Set(enemy, "z", c.z);
        // Type 13 does 3.5, hence 96.5 after an accepted hit. A refused hit must leave both the
        // health and the blink mark alone.
        RunScriptAs(enemy, pvl_Script_enhit_scr, {13});
        EXPECT_NEAR(Real(enemy, "enemyHP"), c.hp_after, 1e-9) << c.y << " " << c.z;
        EXPECT_EQ(Real(enemy, "blink_ok"), c.hp_after < 100 ? 1 : 0);
        DestroyAll("obj_en1");
    }
}

TEST_F(Combat, OnScreenBandIsOpenAndTheBordersTestClosedOnEveryEdge) {
    // A 12 x 12 bullet: half a side is 6; the band is (xv - 6, xv + 366) x (yv - 6, yv + 486), and
    // the borders test (half the width on every side) counts its edges as inside.
    for (const double xv : {0.0, 100.0}) {
        SetGlobal("xview", xv);
        // The two axes get different offsets so that a mix-up between them shows. With xv at 100
        // the band runs from 94 to 466 across and from 194 to 686 down.
        SetGlobal("yview", 2 * xv);
        const double yv = 2 * xv;
        struct Case {
            double x, y;
            int inside, outside;
        };
        // Exactly on an edge both scripts answer 0, so neither is the negation of the other. At xv
        // - 6.5 the bullet is outside, at xv - 6 it is neither, at xv - 5.5 it is inside.
        for (const Case c :
             {Case{xv - 6.5, yv + 100, 0, 1}, Case{xv - 6, yv + 100, 0, 0}, Case{xv - 5.5, yv + 100, 1, 0},
              Case{xv + 365.5, yv + 100, 1, 0}, Case{xv + 366, yv + 100, 0, 0},
              Case{xv + 366.5, yv + 100, 0, 1}, Case{xv + 100, yv - 6.5, 0, 1}, Case{xv + 100, yv - 6, 0, 0},
              Case{xv + 100, yv - 5.5, 1, 0}, Case{xv + 100, yv + 485.5, 1, 0},
              Case{xv + 100, yv + 486, 0, 0}, Case{xv + 100, yv + 486.5, 0, 1}}) {
            const int bullet = CreateAt("obj_bullet1", c.x, c.y);
            EXPECT_EQ(RunScriptAs(bullet, pvl_Script_scr_isonscreen).real, c.inside) << c.x << ", " << c.y;
            EXPECT_EQ(RunScriptAs(bullet, pvl_Script_scr_checkborders).real, c.outside) << c.x << ", " << c.y;
            DestroyAll("obj_bullet1");
        }
    }
    // The edges compare as values do, equal within the game's comparison epsilon (0.0001): a view
    // half of it to the left still leaves the bullet on the band's edge, neither in nor out.
    SetGlobal("xview", -0.00005);
    SetGlobal("yview", 0.0);
    const int bullet = CreateAt("obj_bullet1", -6, 100);
    // The left edge is now at -6.00005, which puts the bullet 0.00005 inside it. That is less than
    // the epsilon, so the two count as equal and the open band still refuses the bullet. An exact
    // comparison would return 1 here.
    EXPECT_EQ(RunScriptAs(bullet, pvl_Script_scr_isonscreen).real, 0);
    EXPECT_EQ(RunScriptAs(bullet, pvl_Script_scr_checkborders).real, 0);
    DestroyAll("obj_bullet1");
}

TEST_F(Combat, TurningTakesTheShortWayAndLandsOnTheTarget) {
    struct Case {
        double from, target, step, after;
    };
    // From 10 to 350 the short way is 20 degrees back through zero, so a step of 5 gives 5, not
    // 15. When less than a step remains, as from 90 to 93 or from 358 to 2, the angle stops on the
    // target instead of swinging past it. A negative step turns away from the target: 90 becomes
    // 85 with the target at 100.
    for (const Case c :
         {Case{10, 350, 5, 5}, Case{350, 10, 5, 355}, Case{90, 100, 5, 95}, Case{90, 80, 5, 85},
          Case{90, 93, 5, 93}, Case{358, 2, 5, 2}, Case{90, 100, -5, 85}}) {
        const int bullet = CreateAt("obj_bullet1", 100, 100);
        Set(bullet, "image_angle", c.from);
        RunScriptAs(bullet, pvl_Script_scr_turntoimageangle, {c.target, c.step});
        EXPECT_NEAR(Real(bullet, "image_angle"), c.after, 1e-4) << c.from << " -> " << c.target;
        DestroyAll("obj_bullet1");
    }
}

TEST_F(Combat, ScoreCountsPointsOnceOrTimesTheGrownChain) {
    SetGlobal("myscore", 1000);
    SetGlobal("chain", 3);
    SetGlobal("countdown", 10);
    // With the last argument 0 the points are added as they are, and neither the chain nor the
    // countdown moves.
    RunScript(pvl_Script_scr_addscore, {500, 60, 0});
    EXPECT_EQ(Global("myscore").real, 1500);
    EXPECT_EQ(Global("chain").real, 3);
    EXPECT_EQ(Global("countdown").real, 10);
    // The chain grows before it multiplies: 3 becomes 4, and 100 points add 400 to 1500.
    // Multiplying first would give 1800. The second argument is added to the countdown, 10 + 60,
    // and does not replace it.
    RunScript(pvl_Script_scr_addscore, {100, 60, 1});
    EXPECT_EQ(Global("chain").real, 4);
    EXPECT_EQ(Global("myscore").real, 1900);
    EXPECT_EQ(Global("countdown").real, 70);
    // A call worth no points still extends the countdown, here from 70 to 75.
    RunScript(pvl_Script_scr_addscore, {0, 5, 1});
    EXPECT_EQ(Global("myscore").real, 1900);
    EXPECT_EQ(Global("countdown").real, 75);
}

TEST_F(Combat, BasicShotSlowsByNegativeRankOnlyWhenMoving) {
    // The direction is kept within a turn; the image angle as given.
    struct Case {
        double rank, speed, expected, given = 270, direction = 270;
    };
    // A negative rank is added to the speed, so 3 becomes 2.5. A shot with speed 0 is left alone,
    // since -0.5 would send it off backwards. A positive rank adds nothing. The angle 633 is 360 +
    // 273, which the direction wraps and the image angle keeps.
    for (const Case c : {Case{-0.5, 3, 2.5}, Case{-0.5, 0, 0}, Case{0.5, 3, 3}, Case{0, 3, 3},
                         Case{-0.5, 3, 2.5, 633, 273}}) {
        SetGlobal("rank", c.rank);
        const int shot =
            RunScript(pvl_Script_scr_basicshot, {100, 100, ObjectIndex("obj_bullet3"), c.speed, c.given})
                .real;
        EXPECT_NEAR(Real(shot, "speed"), c.expected, 1e-6);
        EXPECT_NEAR(Real(shot, "direction"), c.direction, 1e-6);
        EXPECT_NEAR(Real(shot, "image_angle"), c.given, 1e-6);
    }
    // Without the angle: the object's own Create decides it (bullet 2 stands upright).
    SetGlobal("rank", -0.5);
    const int shot =
        RunScript(pvl_Script_scr_basicshot_nia, {100, 100, ObjectIndex("obj_bullet2"), 3, 200}).real;
    // This variant ignores the rank as well: the speed stays 3 although the rank is -0.5.
    EXPECT_NEAR(Real(shot, "speed"), 3, 1e-6);
    EXPECT_NEAR(Real(shot, "image_angle"), 0, 1e-6);
}

TEST_F(Combat, ClearingBulletsTurnsEachIntoACoinThatKeepsItsMotion) {
    int bullets[4];
    const char* kinds[4] = {"obj_bullet1", "obj_bullet2", "obj_bullet3", "obj_bullet4"};
    for (int k = 0; k < 4; ++k) {
        bullets[k] = CreateAt(kinds[k], 50 + 30 * k, 100);
        // Speed and direction differ from bullet to bullet, so a coin that took its motion from
        // the wrong one would be noticed.
        Set(bullets[k], "speed", 1 + k);
        Set(bullets[k], "direction", 200 + 10 * k);
    }
    EXPECT_EQ(RunScript(pvl_Script_scr_clearbullets2).real, 0);
    for (int k = 0; k < 4; ++k) {
        // The bullet's own id is read again: the instance is changed in place, not destroyed and
        // replaced, so ids held elsewhere now refer to a coin.
        EXPECT_EQ(Real(bullets[k], "object_index"), ObjectIndex("obj_coin"));
        EXPECT_NEAR(Real(bullets[k], "x"), 50 + 30 * k, 1e-6);
        EXPECT_NEAR(Real(bullets[k], "speed"), 1 + k, 1e-6);
        EXPECT_NEAR(Real(bullets[k], "direction"), 200 + 10 * k, 1e-4);
    }
    RunFrames(1);  // the object lists take the change at the end of the step
    EXPECT_EQ(Count("obj_bullettarget"), 0);
    EXPECT_EQ(Count("obj_coin"), 4);
    const int last = CreateAt("obj_bullet1", 10, 10);
    // The other clearing script makes a bullet into obj_bulletcancel, not a coin, so the two are
    // not interchangeable.
    RunScript(pvl_Script_scr_clearbullets);
    EXPECT_EQ(Real(last, "object_index"), ObjectIndex("obj_bulletcancel"));
}

// The cost of a death, from the hitbox.
class PlayerHit : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        SetGlobal("rank", 1);
        SetGlobal("medalcounter", 7);
        SetGlobal("chain", 12);
        SetGlobal("bombs", 0);
        BeginStage();
        SetGlobal("medalcounter", 7);
        SetGlobal("wasmedalrank", 1);
        // The in-game controller takes the run over from the stored values as a room starts; the
        // hitbox and ship are placed here, so it spawns neither.
        SetGlobal("lives_stored", 3);
        SetGlobal("bombs_stored", 0);
        SetGlobal("score_stored", 0);
        SetGlobal("poweruplevel_stored", 1);
        SetGlobal("medallevel_stored", 1);
        SetGlobal("stageselect", 0);
        SetGlobal("shipselect", 0);
        hitbox_ = CreateAt("obj_hitbox", 120, 250);
        controller_ = CreateAt("obj_ctrl_game", 120, 280);
        CreateAt("obj_makoto", 120, 250);
        // Repeated after the controller has been created, so that a death has a chain and a medal
        // rank to lose whatever the start of the stage did to them.
        SetGlobal("chain", 12);
        SetGlobal("wasmedalrank", 1);
    }
    int controller_ = -1, hitbox_ = -1;
};

TEST_F(PlayerHit, ADeathCostsALifePowerMedalsChainAndTheShip) {
    struct Case {
        double medallevel, power;
        double level_after, medalmax_after, power_after;
    };
    // Medal levels of 3 and up drop by two (5 to 3, 10 to 8), and medalmax follows the new level.
    // Level 2 stays, and medalmax then keeps the -1 written before the hit, which shows that it
    // was not touched. Power drops by one but not below 1.
    for (const Case c :
         {Case{5, 3, 3, 100, 2}, Case{3, 1, 1, 50, 1}, Case{2, 4, 2, -1, 3}, Case{10, 2, 8, 400, 1}}) {
        SetGlobal("medallevel", c.medallevel);
        SetGlobal("medalmax", -1);
        SetGlobal("poweruplevel", c.power);
        SetGlobal("medalcounter", 7);
        SetGlobal("lives", 3);
        // The previous case destroyed the ship but kept the hitbox, so a new ship is needed while
        // hitbox_ stays valid.
        if (Count("obj_player") == 0) CreateAt("obj_makoto", 120, 250);
        // From the second case on the hitbox still has the 240 invincible frames of the death
        // before, and the script takes a life all the same. The script does not check
        // invincibility; whoever calls it has to.
        RunScriptAs(hitbox_, pvl_Script_playerhit_scr);
        EXPECT_EQ(Global("lives").real, 2);
        // Rank and bombs are not reset between the cases, yet they end at -0.5 and 2 each time: a
        // death sets them and does not add to them.
        EXPECT_EQ(Global("rank").real, -0.5);
        EXPECT_EQ(Global("medallevel").real, c.level_after);
        EXPECT_EQ(Global("medalmax").real, c.medalmax_after);
        EXPECT_EQ(Global("poweruplevel").real, c.power_after);
        EXPECT_EQ(Global("medalcounter").real, 0);
        EXPECT_EQ(Global("wasmedalrank").real, 0);
        EXPECT_EQ(Global("chain").real, 0);
        EXPECT_EQ(Global("bombs").real, 2);
        EXPECT_EQ(Real(controller_, "respawntimer"), 60);
        EXPECT_EQ(Count("obj_player"), 0);
        EXPECT_EQ(Count("obj_aurashot"), 0);
        EXPECT_TRUE(Alive(hitbox_));
        EXPECT_EQ(Real(hitbox_, "visible"), 0);
        EXPECT_EQ(Real(hitbox_, "invincible"), 240);
    }
    EXPECT_EQ(Global("deathcount").real, 4);
    EXPECT_EQ(Global("deathcount2").real, 4);
    // Each death left a ring of the 7 medals collected, a bomb and two power items.
    EXPECT_EQ(Count("medcirclefx_obj"), 4);
    // Nothing is removed between the four cases, so these are totals: one bomb and two power items
    // per death.
    EXPECT_EQ(Count("obj_stock_bomb"), 4);
    EXPECT_EQ(Count("obj_powerup"), 8);
}

TEST_F(PlayerHit, NoMedalsCollectedMeansNoRing) {
    SetGlobal("medalcounter", 0);
    RunScriptAs(hitbox_, pvl_Script_playerhit_scr);
    EXPECT_EQ(Count("medcirclefx_obj"), 0);
    // Even 40 medals make a single ring; the number collected does not multiply the effect.
    SetGlobal("medalcounter", 40);
    CreateAt("obj_makoto", 120, 250);
    RunScriptAs(hitbox_, pvl_Script_playerhit_scr);
    ASSERT_EQ(Count("medcirclefx_obj"), 1);
}

TEST_F(PlayerHit, ABulletOnTheHitboxKillsOnlyAShipThatCanBeHurt) {
    Set(hitbox_, "invincible", 0);
    CreateAt("obj_bullet1", 120, 250);
    RunFrames(1);
    EXPECT_EQ(Global("lives").real, 2);
    EXPECT_EQ(Count("obj_player"), 0);
    // Invincible, and later with no ship at all: the bullets pass.
    CreateAt("obj_bullet1", Real(hitbox_, "x"), Real(hitbox_, "y"));
    // The death above left the hitbox invincible, so the bullet placed on it costs nothing.
    RunFrames(2);
    EXPECT_EQ(Global("lives").real, 2);
    // Invincibility is taken away again while no ship exists; the respawn timer of 60 has not run
    // out after these few frames. With no lives left the count must not fall below 0, and the
    // hitbox ends at -1000.
    Set(hitbox_, "invincible", 0);
    SetGlobal("lives", 0);
    RunFrames(2);
    EXPECT_EQ(Global("lives").real, 0);
    EXPECT_EQ(Real(hitbox_, "invincible"), -1000);
}

TEST_F(PlayerHit, RammingCostsTheEnemyAHundredAndTheShipALife) {
    Set(hitbox_, "invincible", 0);
    // The enemy needs more than 100 health to survive the ramming and be measured: 150 leaves 50.
    const int enemy = Enemy(120, 250, 150);
    RunFrames(1);
    EXPECT_NEAR(Real(enemy, "enemyHP"), 50, 1e-9);
    EXPECT_EQ(Global("lives").real, 2);
    // A ground enemy does not hurt by touch.
    DestroyAll("obj_en1");
    // Ramming destroyed the ship and made the hitbox invincible. Both are undone here, or the tank
    // would pass the test for the wrong reason.
    CreateAt("obj_makoto", 120, 250);
    Set(hitbox_, "invincible", 0);
    const int tank = CreateAt("obj_tank", 120, 250);
    Set(tank, "enemyHP", 150);
    Set(tank, "enemyHP_max", 150);
    RunFrames(1);
    EXPECT_EQ(Global("lives").real, 2);
    EXPECT_NEAR(Real(tank, "enemyHP"), 150, 1e-9);
}

TEST_F(Combat, ADeadEnemyLeavesAGeneratorOfThreeExplosions) {
    const int enemy = Enemy(120, 100, 1);
    Set(enemy, "enemyHP", 0);
    RunFrames(1);  // End Step: the generator, then every end step while the HP stay at 0
    // Health goes back above 0 at once, because each further end step at 0 would add another
    // generator and spoil the counts below.
    Set(enemy, "enemyHP", 1);
    ASSERT_EQ(Count("boom_gen_obj"), 1);
    // The explosions come on steps 3, 6 and 9, and the generator is gone with the third.
    const int booms_after[9] = {0, 0, 1, 1, 1, 2, 2, 2, 3};
    for (int step = 1; step <= 9; ++step) {
        RunFrames(1);
        EXPECT_EQ(Count("boom_obj"), booms_after[step - 1]) << "step " << step;
    }
    EXPECT_EQ(Count("boom_gen_obj"), 0);
    EXPECT_EQ(Count("debris_obj"), 1);
}

TEST_F(Combat, EffectsLiveTheirCountedFrames) {
    struct Case {
        const char* object;
        int frames;
    };
    for (const Case c : {Case{"obj_circle", 95}, Case{"obj_popup", 79}, Case{"debris_obj", 100}}) {
        const int id = CreateAt(c.object, 120, 160);
        if (std::string(c.object) == "obj_popup") Set(id, "msg", "BONUS#+1000");
        // Checking one frame before the end and again at the end pins the lifetime exactly; a
        // frame more or less fails.
        RunFrames(c.frames - 1);
        EXPECT_TRUE(Alive(id)) << c.object;
        RunFrames(1);
        EXPECT_FALSE(Alive(id)) << c.object;
    }
    RunScript(pvl_Script_fxtra_scr, {0, 120, 160, 0, 0, 0});
    ASSERT_EQ(Count("fxtra_obj"), 1);
    RunFrames(19);
    EXPECT_EQ(Count("fxtra_obj"), 1);
    RunFrames(1);
    EXPECT_EQ(Count("fxtra_obj"), 0);
}

TEST_F(Combat, PopUpRisesAFifthOfAPixelPerDrawnFrame) {
    const int id = CreateAt("obj_popup", 120, 160);
    Set(id, "msg", 500);
    RunFrames(78);
    // 78 frames at 0.2 pixels make 15.6. The frame after that removes the pop-up, in line with its
    // 79 frames in the lifetime test.
    EXPECT_NEAR(Real(id, "y"), 160 - 15.6, 1e-3);
    EXPECT_NEAR(Real(id, "image_alpha"), 0.05, 1e-4);
    RunFrames(1);
    EXPECT_FALSE(Alive(id));
}

TEST_F(Combat, ACarrierShotDownLeavesItsItemCoinsAndAWreck) {
    struct Case {
        const char *carrier, *item;
    };
    for (const Case c : {Case{"obj_enpowerup", "obj_powerup"}, Case{"obj_enbomb", "obj_stock_bomb"}}) {
        // Taken anew for each carrier, since TearDown does not name obj_en1fried and the first
        // wreck may still be there.
        const int wrecks = Count("obj_en1fried");
        const int carrier = CreateAt(c.carrier, 120, 100);
        EXPECT_EQ(Real(carrier, "enemyHP_max"), 10);
        EXPECT_EQ(Real(carrier, "speed"), 2);
        // Three hits of 3.5 make 10.5 against 10 health; two would leave the carrier alive with 3.
        for (int k = 0; k < 3; ++k) RunScriptAs(carrier, pvl_Script_enhit_scr, {13});
        RunFrames(1);
        EXPECT_FALSE(Alive(carrier)) << c.carrier;
        EXPECT_EQ(Count(c.item), 1);
        EXPECT_EQ(Count("obj_coin"), 3);
        EXPECT_EQ(Count("obj_en1fried"), wrecks + 1);
        EXPECT_GE(Count("obj_en_thr"), 1);
        // Clears the coins and the item, so that the exact counts hold for the second carrier too.
        TearDown();
    }
}

TEST_F(Combat, AMarkedCraterLaunchesACoinEverySeventeenSteps) {
    const int crater = CreateAt("obj_groundcrater", 120, 100);
    Set(crater, "drop", 1);
    // The first coin comes on step 16 and the second on step 33, 17 steps later. The frame counts
    // check the step before each launch as well as the launch.
    RunFrames(15);
    EXPECT_EQ(Count("obj_coin"), 0);
    RunFrames(1);
    EXPECT_EQ(Count("obj_coin"), 1);
    RunFrames(16);
    EXPECT_EQ(Count("obj_coin"), 1);
    RunFrames(1);
    EXPECT_EQ(Count("obj_coin"), 2);
    // Below the view it is gone.
    Set(crater, "y", 340);
    RunFrames(1);
    EXPECT_FALSE(Alive(crater));
}

TEST_F(Combat, AGroundEnemyMarkedToDropDropsOneCoinAtItsFirstHit) {
    const int tank = CreateAt("obj_tank", 120, 100);
    Set(tank, "enemyHP", 50);
    Set(tank, "enemyHP_max", 50);
    Set(tank, "dropcoin", 1);
    SetGlobal("imageframe", 0);
    for (int k = 0; k < 3; ++k) {
        // The shot starts 40 pixels below the tank and flies up, 90 degrees, at 8 pixels a step.
        // Eight frames cover 64 pixels, enough to reach the tank before the next shot is made.
        RunScript(pvl_Script_scr_basicshot, {120, 140, ObjectIndex("obj_makotoshot"), 8, 90});
        RunFrames(8);
    }
    EXPECT_NEAR(Real(tank, "enemyHP"), 50 - 3 * 3.5, 1e-9);
    EXPECT_EQ(Count("obj_coin"), 1);
    // Unmarked: none.
    const int other = CreateAt("obj_tank", 60, 100);
    Set(other, "enemyHP", 50);
    Set(other, "enemyHP_max", 50);
    RunScript(pvl_Script_scr_basicshot, {60, 140, ObjectIndex("obj_makotoshot"), 8, 90});
    RunFrames(8);
    // The one coin is still that of the first tank; the unmarked tank has added none.
    EXPECT_EQ(Count("obj_coin"), 1);
}

TEST_F(Combat, ABossGetsItsHealthBarOnceItReachesTheView) {
    const int boss = CreateAt("obj_en_boss_air", 120, -100);
    // The sprite is read from an ordinary enemy made just for this and destroyed on the next line,
    // so that it takes no part in the test.
    Set(boss, "sprite_index", Real(CreateAt("obj_en1", 0, 0), "sprite_index"));
    DestroyAll("obj_en1");
    Set(boss, "enemyHP", 500);
    Set(boss, "enemyHP_max", 500);
    RunFrames(1);
    EXPECT_EQ(Count("obj_ctrl_healthbar"), 0);
    Set(boss, "y", 0);
    RunFrames(1);
    ASSERT_EQ(Count("obj_ctrl_healthbar"), 1);
    EXPECT_EQ(Real(boss, "healthbarmade"), 1);
    // A second boss while the bar exists gets none; the bar keeps its boss.
    const int second = CreateAt("obj_en1", 60, 60);
    EXPECT_EQ(RunScriptAs(second, pvl_Script_scr_bosshealthbar).real, 0);
    EXPECT_EQ(Count("obj_ctrl_healthbar"), 1);
}

TEST_F(Combat, ShipRosterFillsAvailableShipsAndPlaceholders) {
    SetGlobal("axelunlocked", 1);
    SetGlobal("raijinunlocked", 0);
    struct Case {
        double ship;
        double ratings[3];
        bool available;
    };
    for (const Case c : {Case{1, {6, 4, 4}, true}, Case{2, {6, 2, 3}, true}, Case{3, {0, 0, 0}, false},
                         Case{6, {0, 0, 0}, false}}) {
        // Cleared before each call so that the 5 checked below must come from this call, also for
        // a slot that is not available.
        SetGlobal("max_ships", 0);
        RunScript(pvl_Script_scr_getshipinfo, {c.ship});
        ScriptValue info = Global("ship_info");
        for (int r = 0; r < 3; ++r) {
            ScriptValue element;
            // Layout of the ship_info array as read here: 0 is the picture, 2 the name, 3 to 5 the
            // ratings, 8 the description.
            value_get_indexed(&element, &info, 3 + r);
            EXPECT_EQ(element.real, c.ratings[r]) << c.ship;
        }
        ScriptValue name, picture, description;
        value_get_indexed(&name, &info, 2);
        value_get_indexed(&picture, &info, 0);
        value_get_indexed(&description, &info, 8);
        if (!c.available) {
            EXPECT_EQ(Text(name), "NOPE.GIF");
            EXPECT_EQ(Text(description), "This ship slot is not in use,#or is otherwise not available.");
            // Ship 6 lies beyond the 5 slots and has no picture at all; for ship 3 the picture is
            // left unchecked.
            if (c.ship == 6) {
                EXPECT_EQ(picture.real, -1);
            }
        } else {
            EXPECT_EQ(Text(description).find("\r"), std::string::npos);
        }
        EXPECT_EQ(Global("max_ships").real, 5);
    }
    EXPECT_EQ(Global("init_bombs").real, 2);
    EXPECT_EQ(Global("max_bombs").real, 5);
}

TEST_F(Combat, TheClearedShipFliesOutAtOnePixelPerStep) {
    // The renderer keeps yview at the view's corner.
    RunFrames(1);
    const double yview = Global("yview").real;
    const int ship = CreateAt("obj_player_clear", 120, yview + 230);
    Set(ship, "sprite_index", Real(CreateAt("obj_en1", 0, 0), "sprite_index"));
    DestroyAll("obj_en1");
    Set(ship, "image_index", 0);
    Set(ship, "image_speed", 0);
    // Toward (xview + 120, yview + 280).
    RunFrames(10);
    EXPECT_NEAR(Real(ship, "y"), yview + 240, 1e-3);
    // The picture advances by 0.2 a step although image_speed is 0, so the ship's own code drives
    // the animation.
    EXPECT_NEAR(Real(ship, "image_index"), 2, 1e-3);
    // 40 pixels remain and 50 steps are run: the ship must stop at the target and not fly on.
    RunFrames(50);
    EXPECT_NEAR(Real(ship, "y"), yview + 280, 1e-3);
    EXPECT_NEAR(Real(ship, "x"), 120, 1e-3);
}

TEST_F(Combat, AnEnemyLowOnHitPointsFlashesAndAHitBlinksForFourSteps) {
    struct Case {
        double hp;
        bool flashes;
    };
    for (const Case c : {Case{25, true}, Case{10, true}, Case{26, false}}) {
        const int enemy = Enemy(120, 100, 100);
        Set(enemy, "enemyHP", c.hp);
        // An arbitrary colour that the flash does not use. If it is still there later, the enemy
        // never flashed.
        Set(enemy, "image_blend", 0x123456);
        RunFrames(2);
        // 25 of 100 health still flashes and 26 does not, so the limit itself is included. The
        // colour is white after two frames and red, 255 in the engine's colour order, after eight.
        EXPECT_EQ(Real(enemy, "image_blend"), c.flashes ? 16777215 : 0x123456) << c.hp;
        RunFrames(6);
        EXPECT_EQ(Real(enemy, "image_blend"), c.flashes ? 255 : 0x123456) << c.hp;
        EXPECT_EQ(Real(enemy, "flash"), 0);
        DestroyAll("obj_en1");
    }
    const int enemy = Enemy(120, 100, 100);
    RunScriptAs(enemy, pvl_Script_enhit_scr, {13});
    EXPECT_EQ(Real(enemy, "blink_ok"), 1);
    RunFrames(1);  // drawn once in white, then counted down
    // The mark goes from 1 to -1 once the white copy is drawn, then the timer counts end steps. It
    // reads 3 after three more frames, and the fourth puts both back to 0, ready for the next hit.
    EXPECT_EQ(Real(enemy, "blink_ok"), -1);
    RunFrames(3);
    EXPECT_EQ(Real(enemy, "blink_timer"), 3);
    RunFrames(1);  // the fourth end step after the white copy
    EXPECT_EQ(Real(enemy, "blink_ok"), 0);
    EXPECT_EQ(Real(enemy, "blink_timer"), 0);
}

}  // namespace

}  // namespace combat_test
}  // namespace
