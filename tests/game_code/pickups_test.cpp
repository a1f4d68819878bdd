// Coins, medals and items collected by a ship in the real frame: the medal-level table, what each
// medal level pays, the item bonuses at a full stock, and the items that fall out of the view.

#include <gtest/gtest.h>

#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace pickups_test {
using namespace game_test;

namespace {

// The game set up once for the suite is shared by its tests, so SetUp puts the medal and score
// globals at known values and TearDown clears the objects a test left behind.
class Pickups : public GameTest {
protected:
    // A static function of this name hides the base one, so the base set-up is called by name, and
    // before the frames that need a running game.
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        RunFrames(3);
    }
    // Globals not set here, such as coins, lives and medaltotal, carry over between tests, so a
    // test sets them first or compares with a value read before.
    void SetUp() override {
        SetGlobal("xview", 0);
        SetGlobal("yview", 0);
        SetGlobal("rank", 0);
        SetGlobal("myscore", 0);
        SetGlobal("chain", 0);
        SetGlobal("countdown", 0);
        SetGlobal("medalbonus", 0);
        SetGlobal("medaltimer", 0);
        SetGlobal("medallevel", 1);
        SetGlobal("medalmax", 50);
        SetGlobal("medalcounter", 0);
        SetGlobal("threatlevel", 1);
        SetGlobal("tavmode", 0);
        SetGlobal("imageframe", 0);
    }
    // Loops also call this by hand between cases, so it has to work with nothing left to destroy.
    // It does not put globals back; the loops reset those they check.
    void TearDown() override {
        for (const char* object : {"obj_player", "obj_medalparent", "obj_medalb", "obj_bullettarget",
                                   "obj_bulletcancel", "obj_stock_bomb", "obj_powerup", "obj_stock_life",
                                   "obj_bombcircle", "obj_popup", "obj_circle", "fxtra_obj", "obj_explosion",
                                   "obj_player_shothit", "obj_medalgen", "obj_medalgenblink", "obj_aurashot"})
            DestroyAll(object);
    }
    // A ship at rest with a pickup on top of it; one frame collects it.
    static void Collect(const char* pickup) {
        // Ship and item share a point, so they overlap at once. The ship stays afterwards, which
        // is why loops call TearDown before collecting again.
        CreateAt("obj_makoto", 120, 200);
        const int item = CreateAt(pickup, 120, 200);
        RunFrames(1);
        EXPECT_FALSE(Alive(item)) << pickup << " was not collected";
    }
};

TEST_F(Pickups, ACoinPaysFiveHundredAndTheBonusAndRaisesTheLevelAtTheTableThreshold) {
    struct Case {
        double level, counter, max;
        double level_after, max_after, counter_after;
    };
    // The counter goes up by one and is then compared with the maximum. At level 1, 49 + 1 reaches
    // 50, so the level becomes 2, the maximum 75 and the counter 0; 10 + 1 = 11 leaves level and
    // maximum alone. Level 10 is the last, and its counter just runs on.
    const Case cases[] = {
        {1, 49, 50, 2, 75, 0},    {1, 10, 50, 1, 50, 11},       {2, 74, 75, 3, 100, 0},
        {5, 199, 200, 6, 250, 0}, {9, 499, 500, 10, 999999, 0}, {10, 5, 999999, 10, 999999, 6},
    };
    for (const Case& c : cases) {
        SetGlobal("medallevel", c.level);
        SetGlobal("medalcounter", c.counter);
        SetGlobal("medalmax", c.max);
        // A coin leaves the bonus at 10, so without this reset the second case would pay 520 in
        // place of 510.
        SetGlobal("medalbonus", 0);
        SetGlobal("myscore", 0);
        const double coins = Global("coins").real, coinrun = Global("coinrun").real;
        Collect("obj_coin");
        EXPECT_EQ(Global("medallevel").real, c.level_after) << "level " << c.level;
        EXPECT_EQ(Global("medalmax").real, c.max_after) << "level " << c.level;
        EXPECT_EQ(Global("medalcounter").real, c.counter_after) << "level " << c.level;
        EXPECT_EQ(Global("myscore").real, 510) << "level " << c.level;
        EXPECT_EQ(Global("medaltimer").real, 200);
        EXPECT_EQ(Global("coins").real, coins + 1);
        EXPECT_EQ(Global("coinrun").real, coinrun + 1);
        TearDown();
    }
}

TEST_F(Pickups, TwoCoinsInOneStepEachPayWithTheBonusTheOtherRaised) {
    CreateAt("obj_makoto", 120, 200);
    CreateAt("obj_coin", 120, 200);
    CreateAt("obj_coin", 121, 200);
    RunFrames(1);
    EXPECT_EQ(Count("obj_coin"), 0);
    // The first coin handled raises the bonus to 10 and pays 510, the second raises it to 20 and
    // pays 520. Paying before raising would give 500 + 510.
    EXPECT_EQ(Global("myscore").real, 510 + 520);
    EXPECT_EQ(Global("medalbonus").real, 20);
}

TEST_F(Pickups, AMedalPaysItsLevelsBaseByRankPlusTheRaisedBonus) {
    struct Case {
        const char* medal;
        double bonus, rank, gain, bonus_after;
    };
    // The medal raises the bonus by ten times its own level, then pays its base plus the new
    // bonus: for obj_medal6, 100 becomes 160 and the pay is 12500 + 160 = 12660. A rank above 1
    // adds nothing: obj_medal3 has a base of 3000 at rank 0.5 and 6000 at both 1 and 5.
    const Case cases[] = {
        {"obj_medal3", 0, 1, 6030, 30},          {"obj_medal3", 0, 0.5, 3030, 30},
        {"obj_medal3", 0, 5, 6030, 30},          {"obj_medal10", 9950, 2, 60050, 10050},
        {"obj_medal", 0, -0.5, 1010, 10},        {"obj_medal6", 100, 1, 12660, 160},
        {"obj_medal9", 0, 0.9999999, 25090, 90},  // one by the comparison's tolerance
    };
    for (const Case& c : cases) {
        SetGlobal("medalbonus", c.bonus);
        SetGlobal("rank", c.rank);
        SetGlobal("myscore", 0);
        SetGlobal("chain", 3);
        // No medal in the table is of level 4, so the timer check can tell the two levels apart.
        SetGlobal("medallevel", 4);
        const double total = Global("medaltotal").real;
        Collect(c.medal);
        EXPECT_EQ(Global("myscore").real, c.gain) << c.medal << " rank " << c.rank;
        EXPECT_EQ(Global("medalbonus").real, c.bonus_after) << c.medal;
        EXPECT_EQ(Global("medaltimer").real, 140) << "from the current medal level, not the medal's";
        EXPECT_EQ(Global("medaltotal").real, total + 1);
        EXPECT_EQ(Global("chain").real, 3);
        TearDown();
    }
}

TEST_F(Pickups, AMedalFarBelowTheViewIsRemovedWithoutScore) {
    SetGlobal("yview", 1000);
    // The limit lies between 470 and 481 pixels below the view's top; measured from the room's top
    // instead, both medals would be far past it.
    const int stays = CreateAt("obj_medal", 120, 1000 + 470);
    const int goes = CreateAt("obj_medal", 60, 1000 + 481);
    RunFrames(1);
    EXPECT_TRUE(Alive(stays));
    EXPECT_FALSE(Alive(goes));
    EXPECT_EQ(Global("myscore").real, 0);
}

TEST_F(Pickups, APiercingShotTurnsACoinIntoARisingMedalOfTheCurrentLevelAndPassesMedals) {
    SetGlobal("medallevel", 7);
    const int coin = CreateAt("obj_coin", 100, 150);
    const int medal = CreateAt("obj_medal2", 100, 150);
    CreateAt("obj_makotowave", 100, 150);
    RunFrames(1);
    EXPECT_FALSE(Alive(coin));
    EXPECT_TRUE(Alive(medal));
    ASSERT_EQ(Count("obj_medal7"), 1);
    const int made = int(FirstInstance(ObjectIndex("obj_medal7")));
    EXPECT_NEAR(Real(made, "speed"), 0.5, 1e-4);
    EXPECT_NEAR(Real(made, "direction"), 90, 1e-4);
    EXPECT_EQ(Count("obj_explosion"), 1);
}

TEST_F(Pickups, TheBombItemGivesABombBelowTheLimitAndABonusAtIt) {
    SetGlobal("max_bombs", 5);
    // One below, at and above the limit. Four becomes 5 without score, 5 stays and pays 50000, and
    // 6 stays but pays nothing, so the bonus needs a stock equal to the limit.
    for (const double bombs : {4.0, 5.0, 6.0}) {
        SetGlobal("bombs", bombs);
        SetGlobal("myscore", 0);
        for (int k = 0; k < 3; ++k) CreateAt("obj_bullet1", 20 + 30 * k, 40);
        Collect("obj_stock_bomb");
        EXPECT_EQ(Global("bombs").real, bombs == 4 ? 5 : bombs);
        EXPECT_EQ(Global("myscore").real, bombs == 5 ? 50000 : 0) << bombs;
        EXPECT_EQ(Count("obj_medal"), bombs == 5 ? 3 : 0) << bombs;
        EXPECT_EQ(Count("obj_bulletcancel"), bombs == 5 ? 0 : 3) << bombs;
        EXPECT_EQ(Count("obj_bombcircle"), 0) << "the ring goes with its item";
        if (bombs == 5) {
            ASSERT_EQ(Count("obj_popup"), 1);
            EXPECT_EQ(Text(InstanceVar(FirstInstance(ObjectIndex("obj_popup")), "msg")), "BONUS#+50000");
        } else {
            EXPECT_EQ(Count("obj_popup"), 0);
        }
        TearDown();
    }
}

TEST_F(Pickups, ThePowerItemRaisesThePowerToFourThenPaysABonus) {
    for (const double power : {3.0, 4.0}) {
        SetGlobal("poweruplevel", power);
        SetGlobal("myscore", 0);
        CreateAt("obj_bullet1", 30, 40);
        Collect("obj_powerup");
        EXPECT_EQ(Global("poweruplevel").real, 4);
        EXPECT_EQ(Global("myscore").real, power == 4 ? 1000 : 0);
        EXPECT_EQ(Count("obj_medal"), power == 4 ? 1 : 0);
        TearDown();
    }
}

TEST_F(Pickups, ItemsThatFallOutBelowTheViewAreRemoved) {
    // 320 plus the sprite's height below the view's top (the power item's sprite is 40 high).
    const int kept = CreateAt("obj_powerup", 120, 320 + 39);
    // With yview at 0 the limit is 320 + 40 = 360, so 361 is out while 359 is still in.
    const int power = CreateAt("obj_powerup", 60, 320 + 41);
    const int bomb = CreateAt("obj_stock_bomb", 180, 320 + 30);
    RunFrames(1);
    EXPECT_TRUE(Alive(kept));
    EXPECT_FALSE(Alive(power));
    EXPECT_FALSE(Alive(bomb));
    EXPECT_EQ(Count("obj_bombcircle"), 0);
}

TEST_F(Pickups, TheExtraLifeAddsALifeWithAnExtendPopup) {
    SetGlobal("lives", 7);
    Collect("obj_stock_life");
    EXPECT_EQ(Global("lives").real, 8);
    ASSERT_EQ(Count("obj_popup"), 1);
    EXPECT_EQ(Text(InstanceVar(FirstInstance(ObjectIndex("obj_popup")), "msg")), "EXTEND");
}

TEST_F(Pickups, TheFlatMedalPaysAThousandAndOneCoinTowardTheLevel) {
    SetGlobal("spd_y", 0);
    SetGlobal("medalbonus", 500);
    SetGlobal("rank", 2);
    // One more makes 50, the maximum from SetUp. A coin would raise the level here; this medal
    // leaves the counter at 50 and the level at 1.
    SetGlobal("medalcounter", 49);
    Collect("obj_medalb");
    EXPECT_EQ(Global("myscore").real, 1000);
    EXPECT_EQ(Global("medalcounter").real, 50);
    EXPECT_EQ(Global("medallevel").real, 1);
    EXPECT_EQ(Global("medalbonus").real, 500);
}

TEST_F(Pickups, AGeneratorInTheAuraReleasesAMedalEveryTenSteps) {
    SetGlobal("medallevel", 2);
    CreateAt("obj_medalgen", 60, 60);
    const int aura = CreateAt("obj_aurashot", 60, 60);
    for (int step = 0; step < 25; ++step) {
        // Held on the generator before each frame, so the aura covers it whatever its own step
        // does to its position.
        Set(aura, "x", 60);
        Set(aura, "y", 60);
        RunFrames(1);
    }
    // Three releases ten steps apart fit into 25 steps if the first comes by step 5, for example
    // at 1, 11 and 21.
    EXPECT_EQ(Count("obj_medal2"), 3);
}

}  // namespace

}  // namespace pickups_test
}  // namespace
