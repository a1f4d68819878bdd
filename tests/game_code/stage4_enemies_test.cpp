// The regular enemies of stages 4 to 6 through the real game: the saucers' and the little mecha's
// volleys by threat level and their timing, the locked aims, the large saucers' ticks and coin
// clusters, the heavy tanks, the scenery saucer, what each leaves when it dies (with the order of
// its random draws), and the falling wrecks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/field_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace {
namespace stage4_enemies_test {
using namespace game_test;

namespace {

// One launched bullet as Volleys saw it or as a test expects it. ExpectBullets compares such
// records field by field and in order, so the position in a Volley stands for the launch order.
struct Bullet {
    std::string object;
    double speed, direction, dx = 0, dy = 0;  // the launch offset from the shooter
};
using Volley = std::vector<Bullet>;

// Brings an angle to the 0 to 360 range. fmod keeps the sign of its argument, so -90 stays -90 and
// needs the added 360 to become 270, while 450 gives 90 at once.
double Wrapped(double degrees) {
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

class StageFourEnemies : public FieldTest {
protected:
    StageFourEnemies() {
        // Set in the constructor because gtest runs it before SetUp, so the list is in place when
        // FieldTest::SetUp begins.
        parts_ = {"obj_en5_thr", "obj_groundcrater", "obj_ufofake", "debris_obj", "fxtra_obj", "obj_medal"};
    }
    // Zeroes the score globals before the base fixture starts. This runs once per test, not once
    // per case: loops that call TearDown between cases put back by hand whatever score state the
    // next case relies on.
    void SetUp() override {
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        SetGlobal("countdown", 0);
        FieldTest::SetUp();
    }

    // Steps (1-based) on which the shooter launched bullets, with the bullets of each, placed
    // back where the step launched them from.
    std::vector<std::pair<int, Volley>> Volleys(int shooter, int steps) {
        // Made before the first step, so bullets already in flight are not counted. It watches
        // obj_bullettarget, yet the instances it hands back have their own objects, which is why
        // the name is read from object_index below.
        NewInstances bullets("obj_bullettarget");
        std::vector<std::pair<int, Volley>> volleys;
        // The count starts at 1 on each call, not at the shooter's creation. A second call on the
        // same shooter goes on from where the game stands but numbers its steps from 1 again.
        for (int s = 1; s <= steps; ++s) {
            RunFrames(1);
            Volley fresh;
            for (const int id : bullets.Take()) {
                // When RunFrames returns, the shooter and the bullet have both made their move for
                // the step, so each one's speed is taken off again. A shooter launching at y 60
                // while falling by 2 reads 62, and its bullet with vspeed 5 reads 65: (65 - 5) -
                // (62 - 2) is an offset of 0. If the shooter has died, its position counts as 0
                // and the offsets become room coordinates.
                const double at_x = Alive(shooter) ? Real(shooter, "x") - Real(shooter, "hspeed") : 0;
                const double at_y = Alive(shooter) ? Real(shooter, "y") - Real(shooter, "vspeed") : 0;
                fresh.push_back({Text(Call("object_get_name", {Real(id, "object_index")})), Real(id, "speed"),
                                 Real(id, "direction"), Real(id, "x") - Real(id, "hspeed") - at_x,
                                 Real(id, "y") - Real(id, "vspeed") - at_y});
            }
            // Steps without a bullet are left out, so the size of the result is the number of
            // volleys and the step number has to travel with each one.
            if (!fresh.empty()) volleys.push_back({s, fresh});
        }
        return volleys;
    }

    // Compares two volleys bullet by bullet in launch order. The size assertion returns from this
    // helper only, not from the calling test; it keeps the loop from reading past a shorter
    // volley.
    static void ExpectBullets(const Volley& got, const Volley& want, const std::string& label) {
        ASSERT_EQ(got.size(), want.size()) << label;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].object, want[i].object) << label << " #" << i;
            EXPECT_NEAR(got[i].speed, want[i].speed, 1e-5) << label << " #" << i;
            // Compares directions around the circle. The difference is shifted by 180 before
            // wrapping, so 359.9995 against 0 gives 179.9995, close to 180, where a plain
            // subtraction would report almost a full turn.
            EXPECT_NEAR(Wrapped(got[i].direction - want[i].direction + 180), 180, 1e-3) << label << " #" << i;
            EXPECT_NEAR(got[i].dx, want[i].dx, 1e-3) << label << " #" << i;
            EXPECT_NEAR(got[i].dy, want[i].dy, 1e-3) << label << " #" << i;
        }
    }

    // A target straight below the shooter's column, far down the view: every aim is 270.
    void TargetBelow(double dx) { CreateAt("obj_hitbox", xv_ + dx, yv_ + 300); }
};

// One object and speed along a list of directions.
Volley Along(const char* object, double speed, std::initializer_list<double> directions, double dx = 0) {
    // The dx given is shared by the whole run and dy is 0. A volley from several muzzles is built
    // by joining runs, as obj_smallufo's offsets of -3 and 3 are.
    Volley v;
    for (const double d : directions) v.push_back({object, speed, d, dx, 0});
    return v;
}
// Joins two volleys with a's bullets first. The order of the operands matters, since ExpectBullets
// matches by position. The left one is taken by value, so a named volley such as mid2 can be
// reused unchanged.
Volley operator+(Volley a, const Volley& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Follows each kind of wreck from rest until it vanishes, collecting its puffs on the way because
// the wreck's own values can be read only while it lives.
TEST_F(StageFourEnemies, TheWrecksEndInTheir150thStepWithFifteenPuffsThenOneBlink) {
    struct Case {
        const char* wreck;
        double width;  // the scaled sprite bounds the off-screen test: none of these leaves early
    };
    for (const Case c :
         {Case{"obj_popufofried", 32}, Case{"obj_smallufofried", 48}, Case{"obj_midufofried", 89},
          Case{"obj_largeufofried", 100}, Case{"obj_littlemechafried", 53}, Case{"obj_bossufofried", 208},
          Case{"obj_bfo2topfried", 68}, Case{"obj_bfo2bottomfried", 96}, Case{"obj_musashifried", 42}}) {
        const double x0 = xv_ + 120, y0 = yv_ + 60;
        const int wreck = CreateAt(c.wreck, x0, y0);  // at rest, as the boss forms leave theirs
        EXPECT_EQ(Real(wreck, "image_angle"), 0) << c.wreck;
        EXPECT_NEAR(Real(wreck, "sprite_width"), c.width, 1e-6) << c.wreck;
        NewInstances puffs("obj_emitsmokesmall"), blinks("obj_medalgenblink");
        std::vector<int> puff_ids;
        std::vector<double> puff_scales, puff_headings;
        int step = 0;
        // The limit of 400 ends the loop for a wreck that never goes away; the check for exactly
        // 150 steps then fails instead of the test hanging.
        while (Alive(wreck) && step < 400) {
            RunFrames(1);
            ++step;
            for (const int puff : puffs.Take()) {
                puff_ids.push_back(puff);
                puff_scales.push_back(Real(puff, "image_xscale"));
                puff_headings.push_back(Real(puff, "direction"));
                EXPECT_EQ(Real(puff, "image_alpha"), Real(puff, "image_xscale"));
            }
            // The wreck is gone after its last step, so the shrink of 0.005 and the gain of 0.01
            // are checked on the steps it survives. After step 100, for example, the scale is 0.5
            // and the vspeed 1.
            if (Alive(wreck)) {
                EXPECT_NEAR(Real(wreck, "image_xscale"), 1 - 0.005 * step, 1e-6) << c.wreck;
                EXPECT_NEAR(Real(wreck, "vspeed"), 0.01 * step, 1e-5) << c.wreck;
                EXPECT_EQ(Real(wreck, "hspeed"), 0) << c.wreck;
            }
        }
        EXPECT_EQ(step, 150) << c.wreck;
        ASSERT_EQ(puff_scales.size(), 15u) << c.wreck;
        for (size_t k = 0; k < 15; ++k) {
            // Puff 0 has scale 0.955, which is the wreck's scale after 9 steps, and puff 14 has
            // 0.255, the scale after 149. The puffs thus lie ten steps of shrinking apart, each
            // carrying the scale from before its own step's shrink.
            EXPECT_NEAR(puff_scales[k], 1.005 - 0.05 * double(k + 1), 1e-6) << c.wreck << " puff " << k;
            EXPECT_GE(puff_headings[k], 80 - 1e-3) << c.wreck;  // straight up give or take 10
            EXPECT_LE(puff_headings[k], 100 + 1e-3) << c.wreck;
        }
        const std::vector<int> blink = blinks.Take();
        ASSERT_EQ(blink.size(), 1u) << c.wreck;
        // Instance ids rise in order of creation, so the larger id shows which of two instances
        // was made later, even when both appear in one step. The size check above ensures that
        // there is a last puff.
        EXPECT_GT(blink[0], puff_ids.back()) << c.wreck;  // the last puff, then the blink
        // Fallen straight down by 0.01 n in each of the 149 moves before the last step.
        EXPECT_NEAR(Real(blink[0], "x"), x0, 1e-3) << c.wreck;
        // The sum 0.01 * (1 + 2 + ... + 149) is 0.01 * 11175, or 111.75.
        EXPECT_NEAR(Real(blink[0], "y") - y0, 111.75, 0.01) << c.wreck;
        TearDown();
    }
}

// Throws the wrecks to the right, at right angles to a fall, so that a gain along the heading and
// a gain straight down show up in different variables.
TEST_F(StageFourEnemies, AThrownWreckGainsAlongItsHeadingOrStraightDown) {
    struct Case {
        const char* wreck;
        bool downward;
    };
    for (const Case c :
         {Case{"obj_popufofried", false}, Case{"obj_littlemechafried", false},
          Case{"obj_smallufofried", true}, Case{"obj_midufofried", true}, Case{"obj_largeufofried", true}}) {
        const int wreck = CreateAt(c.wreck, xv_ + 60, yv_ + 100);
        Set(wreck, "speed", 0.3);
        Set(wreck, "direction", 0);  // thrown to the right
        RunFrames(10);
        // Ten steps add 10 * 0.01 = 0.1. A downward wreck keeps its hspeed of 0.3 and gets the 0.1
        // as vspeed; the others go from speed 0.3 to 0.4 with the heading unchanged.
        if (c.downward) {
            EXPECT_NEAR(Real(wreck, "hspeed"), 0.3, 1e-6) << c.wreck;
            EXPECT_NEAR(Real(wreck, "vspeed"), 0.1, 1e-6) << c.wreck;
        } else {
            EXPECT_NEAR(Real(wreck, "speed"), 0.4, 1e-6) << c.wreck;
            EXPECT_NEAR(Real(wreck, "direction"), 0, 1e-6) << c.wreck;
        }
        EXPECT_EQ(Real(wreck, "image_angle"), 0) << c.wreck;
        TearDown();
    }
}

TEST_F(StageFourEnemies, TheSmallAirDeathScoresThrowsTwoCoinsAndAWreckDrawingInItsOrder) {
    struct Case {
        const char* enemy;
        const char* wreck;
    };
    // The seed is used twice: first to record the generator's sequence, then just before each kill
    // to replay it, so the values the game drew can be looked up in the recording.
    constexpr uint32_t kSeed = 4004;
    // The generator's draws as random(1) sees them: each draw of random_range and choose is one.
    std::vector<double> draws;
    Call("random_set_seed", {double(kSeed)});
    for (int k = 0; k < 200; ++k) draws.push_back(Call("random", {1.0}).real);
    for (const Case c : {Case{"obj_popufo", "obj_popufofried"}, Case{"obj_popufo2", "obj_popufofried"},
                         Case{"obj_popufo3", "obj_popufofried"}, Case{"obj_popufo4", "obj_popufofried"},
                         Case{"obj_popufo5", "obj_popufofried"}, Case{"obj_smallufo", "obj_smallufofried"},
                         Case{"obj_littlemecha", "obj_littlemechafried"}}) {
        // Silences what the previous case left playing, which could otherwise satisfy the sound
        // check below.
        RunScript(pvl_Script_scr_stopallsnd);
        // Starts from values other than zero so that the kill's effect on a running chain shows:
        // the chain goes from 2 to 3 and the score is 100 times the new chain, 300.
        SetGlobal("chain", 2);
        SetGlobal("myscore", 0);
        SetGlobal("countdown", 10);
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + 100);
        // Read now because the enemy is gone after the step, and the wreck's turn is measured from
        // this heading.
        const double heading = Real(enemy, "direction");
        NewInstances coins("obj_coin"), explosions("obj_explosion"), wrecks(c.wreck);
        // Seeded after the enemy is created, so that draws made during its creation do not shift
        // the replayed sequence.
        Call("random_set_seed", {double(kSeed)});
        Set(enemy, "enemyHP", 0);  // shot down
        RunFrames(1);
        EXPECT_FALSE(Alive(enemy)) << c.enemy;
        EXPECT_EQ(Global("chain").real, 3) << c.enemy;
        EXPECT_EQ(Global("myscore").real, 300) << c.enemy;
        EXPECT_EQ(Global("countdown").real, 190) << c.enemy;
        EXPECT_EQ(explosions.Take().size(), 1u) << c.enemy;
        const std::vector<int> coin = coins.Take();
        ASSERT_EQ(coin.size(), 2u) << c.enemy;
        // The first coin falls without drift and takes no part in the search below; the second
        // coin's drift is the value looked up.
        EXPECT_EQ(Real(coin[0], "hspeed"), 0) << c.enemy;
        const std::vector<int> wreck = wrecks.Take();
        ASSERT_EQ(wreck.size(), 1u) << c.enemy;
        // The coin's drift, the sound, the wreck's speed, the wreck's turn: four draws in a row.
        const double drift = Real(coin[1], "hspeed");
        // Other draws of the same step may come before the death, so the place is searched for
        // instead of assumed. The drift is a draw minus 0.5: a drift of -0.2 means a draw of 0.3.
        // Stopping at i + 3 leaves room for the three draws read after it.
        size_t i = 0;
        while (i + 3 < draws.size() && std::fabs(draws[i] - 0.5 - drift) > 1e-6) ++i;
        ASSERT_LT(i + 3, draws.size()) << c.enemy;
        // choose picks by the whole 32-bit number behind the draw, so the fraction is scaled back
        // by 2 to the 32nd and its parity selects one of the two sounds. A draw of 0.5 becomes
        // 2147483648, which is even and means the first.
        const bool first_sound = uint64_t(draws[i + 1] * 4294967296.0) % 2 == 0;
        EXPECT_TRUE(Truth(
            Call("audio_is_playing", {double(first_sound ? res::snd_en_airdeath : res::snd_en_airdeath2)})))
            << c.enemy;
        // The speed lies between 0.1 and 0.5; a draw of 0.25 gives 0.2.
        EXPECT_NEAR(Real(wreck[0], "speed"), 0.1 + 0.4 * draws[i + 2], 1e-6) << c.enemy;
        // The wrapping turns the difference of the headings into a signed angle: a wreck at 267
        // from a heading of 270 gives 177 - 180 = -3, which fits a draw of 0.2.
        EXPECT_NEAR(Wrapped(Real(wreck[0], "direction") - heading + 180) - 180, -5 + 10 * draws[i + 3], 1e-4)
            << c.enemy;
        TearDown();
    }
    RunScript(pvl_Script_scr_stopallsnd);
}

// The volleys of the small saucers and the little mecha by threat level, every aim 270; the
// counted steps begin at the first, since each starts below its top band.
TEST_F(StageFourEnemies, TheSmallSaucersAndTheMechaFireTheirVolleysByThreatLevel) {
    const char *b1 = "obj_bullet1", *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";
    struct Case {
        const char* enemy;
        double threat;
        std::vector<int> steps;
        Volley first;
        size_t each;  // bullets in every volley
    };
    // The first volley is written out bullet by bullet, while later ones are held only to their
    // step and size. Rows with no steps expect silence at that threat level, though the shots must
    // still be counted down.
    const std::vector<Case> cases = {
        {"obj_popufo",
         1,
         {5, 10, 15, 20, 25},
         Along(b1, 2, {268, 358, 88, 178, 272, 2, 92, 182}) + Along(b2, 3, {270, 0, 90, 180}),
         12},
        {"obj_popufo",
         2,
         {5, 10, 15, 20, 25},
         Along(b1, 2, {268, 359, 89, 179, 272, 1, 91, 181, 268, 329, 59, 149, 272, 31, 121, 211}) +
             Along(b2, 3, {270, 0, 90, 180}),
         20},
        {"obj_popufo",
         3,
         {5, 10, 15, 20, 25},
         Along(b1, 2, {268, 359, 89, 179, 272, 1, 91, 181, 268, 339, 69, 159, 272, 21, 111, 201}) +
             Along(b2, 3, {270, 0, 90, 180}),
         20},
        {"obj_popufo", 0, {}, {}, 0},
        {"obj_popufo2", 2, {5, 10, 15, 20, 25, 30}, Along(b2, 4, {270, 315, 0, 45, 90, 125, 180, 225}), 8},
        {"obj_popufo3", 1, {5, 10, 15}, Along(b3, 5, {270, 303, 237}), 3},
        {"obj_popufo3", 2, {5, 10, 15}, Along(b3, 5, {270, 292, 248}), 3},
        {"obj_popufo3", 3, {5, 10, 15}, Along(b3, 5, {270, 292, 248, 315, 225}), 5},
        {"obj_popufo4", 1, {5, 10}, Along(b3, 4, {270}), 1},
        {"obj_popufo4", 2, {5, 10}, Along(b3, 4, {269, 271}), 2},
        {"obj_popufo4", 3, {5, 10}, Along(b3, 4, {268, 270, 272}), 3},
        {"obj_popufo5", 1, {5, 10}, Along(b1, 3, {270}), 1},
        {"obj_popufo5", 3, {5, 10}, Along(b1, 5, {270}), 1},
        {"obj_popufo5", 0, {5, 10}, Along(b1, 2, {270}), 1},
        {"obj_smallufo",
         2,
         {5, 10, 15, 20, 25, 30, 35, 40},
         Along(b1, 5, {225}, -3) + Along(b4, 5, {270}, -3) + Along(b4, 5, {270}, 3) + Along(b1, 5, {315}, 3),
         4},
        {"obj_littlemecha",
         1,
         {5, 10, 15, 20},
         Along(b4, 3, {270, 269.5, 270.5}) + Along(b2, 1, {270, 270}),
         5},
        {"obj_littlemecha",
         2,
         {5, 10, 15, 20},
         Along(b4, 4, {270, 269.5, 270.5}) + Along(b2, 2, {270, 270}),
         5},
        {"obj_littlemecha",
         3,
         {5, 10, 15, 20},
         Along(b4, 5, {270, 269.5, 270.5}) + Along(b2, 4, {270, 270}),
         5},
        {"obj_littlemecha", 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.enemy) + " at " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        TargetBelow(120);
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + 60);
        // Fifty steps reach past the latest expected volley, obj_smallufo's at step 40, so a
        // volley too many would also show up in the list of steps.
        const auto volleys = Volleys(enemy, 50);
        std::vector<int> steps;
        for (const auto& [step, volley] : volleys) {
            steps.push_back(step);
            EXPECT_EQ(volley.size(), c.each) << label << " step " << step;
        }
        EXPECT_EQ(steps, c.steps) << label;
        // Skips the silent cases and keeps volleys[0] from being read when nothing was fired; a
        // missing volley has already failed the comparison of steps.
        if (!c.first.empty() && !volleys.empty()) ExpectBullets(volleys[0].second, c.first, label);
        // The volleys are counted even where none fires a bullet.
        EXPECT_EQ(Real(enemy, "mode"), 2) << label;
        EXPECT_EQ(Real(enemy, "num_of_shots"), 0) << label;
        TearDown();
    }
}

// No obj_hitbox is made here, so the aim comes from the fallback and not from a target. The ring
// is uneven because 125 stands between 90 and 180, leaving gaps of 35 and 55 where the others are
// 45.
TEST_F(StageFourEnemies, WithNoHitboxTheSecondSaucerFiresSixUnevenRingsStraightDown) {
    SetGlobal("threatlevel", 3);
    const int saucer = CreateAt("obj_popufo2", xv_ + 120, yv_ + 40);
    Set(saucer, "movement", 4);  // a curving saucer keeps its rings about the locked aim
    // Six rings take 30 steps; the ten steps after them would reveal a seventh.
    const auto volleys = Volleys(saucer, 40);
    ASSERT_EQ(volleys.size(), 6u);
    for (size_t r = 0; r < 6; ++r) {
        EXPECT_EQ(volleys[r].first, 5 * int(r + 1));
        // The same directions are expected of each ring, although the saucer itself turns between
        // them.
        ExpectBullets(volleys[r].second, Along("obj_bullet2", 4, {270, 315, 0, 45, 90, 125, 180, 225}),
                      "ring " + std::to_string(r));
    }
    EXPECT_EQ(Real(saucer, "made"), 270);
    EXPECT_EQ(Real(saucer, "tar"), 0);
}

TEST_F(StageFourEnemies, TheLockingEnemiesKeepTheAimOfTheirFirstVolleyAndTheOthersAimAnew) {
    struct Case {
        const char* enemy;
        bool locks;
    };
    for (const Case c : {Case{"obj_popufo2", true}, Case{"obj_popufo3", true}, Case{"obj_littlemecha", true},
                         Case{"obj_midufo", true}, Case{"obj_bigufo", true}, Case{"obj_popufo4", false},
                         Case{"obj_popufo5", false}}) {
        const int target = CreateAt("obj_hitbox", xv_ + 120, yv_ + 300);
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + 60);
        // Five steps hold exactly the first volley, so the target can be moved between the first
        // and the second.
        auto volleys = Volleys(enemy, 5);
        ASSERT_EQ(volleys.size(), 1u) << c.enemy;
        // Bullet 0 has to be the one flying along the aim. By the table of the test above, that
        // holds for obj_popufo4 at threat level 1 but not at 2 or 3, so this check leans on the
        // level in force, which the test does not set itself.
        EXPECT_NEAR(volleys[0].second[0].direction, 270, 1e-4) << c.enemy;
        Set(target, "x", xv_ + 400);  // the player moves far to the right
        volleys = Volleys(enemy, 5);
        ASSERT_EQ(volleys.size(), 1u) << c.enemy;
        if (c.locks) {
            EXPECT_NEAR(volleys[0].second[0].direction, 270, 1e-4) << c.enemy;
        } else {
            // An enemy that aims anew must fire along its current aim, and that aim must really
            // have moved. From its starting place the target is now 280 to the right and 240
            // below, a direction of about 319, well beyond the 280 asked for.
            EXPECT_NEAR(volleys[0].second[0].direction, Real(enemy, "aim"), 1e-3) << c.enemy;
            EXPECT_GT(Real(enemy, "aim"), 280) << c.enemy;
        }
        TearDown();
    }
}

TEST_F(StageFourEnemies, TheLargeSaucersFireTheirVolleysAndTurnTheSpray) {
    const char *b2 = "obj_bullet2", *b4 = "obj_bullet4";
    struct Case {
        const char* enemy;
        double threat;
        Volley first;
        double turn;  // of the large saucer's spray per volley
    };
    // A wedge: the lead bullet on the aim is the fastest, with slower pairs 3 and 6 degrees to the
    // sides. Level 3 adds one more pair, 24 degrees out, at 246 and 294.
    const Volley mid2 = Volley{{b2, 4, 270}, {b2, 3.5, 267}, {b2, 3.5, 273}, {b2, 3, 264}, {b2, 3, 276}};
    const std::vector<Case> cases = {
        {"obj_midufo", 1, {{b2, 4, 270}, {b2, 3.5, 268}, {b2, 3.5, 272}, {b2, 3, 266}, {b2, 3, 274}}, 0},
        {"obj_midufo", 2, mid2, 0},
        {"obj_midufo", 3, mid2 + Volley{{b2, 3, 246}, {b2, 3, 294}}, 0},
        {"obj_bigufo", 1, Along(b4, 4, {270, 268, 272}) + Along(b2, 3, {315, 90, 225}), 30},
        {"obj_bigufo", 2, Along(b4, 4, {270, 269, 271, 266, 274}) + Along(b2, 3, {315, 90, 225}), 20},
        {"obj_bigufo", 3, Along(b4, 4, {270, 269, 271, 266, 274, 263, 277}) + Along(b2, 3, {315, 90, 225}),
         10},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.enemy) + " at " + std::to_string(int(c.threat));
        SetGlobal("threatlevel", c.threat);
        TargetBelow(120);
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ + 60);
        // Read before the first step, because the counter runs down as the saucer fires. Taking
        // the total from the enemy spares the table a column for it.
        const double volleys_due = Real(enemy, "num_of_shots");
        const auto volleys = Volleys(enemy, 90);
        ASSERT_EQ(double(volleys.size()), volleys_due) << label;
        for (size_t v = 0; v < volleys.size(); ++v) {
            EXPECT_EQ(volleys[v].first, 5 * int(v + 1)) << label;
            ASSERT_EQ(volleys[v].second.size(), c.first.size()) << label;
        }
        ExpectBullets(volleys[0].second, c.first, label);
        if (c.turn > 0) {
            // The spray's last bullet starts at 225 and shows the turn directly: at level 1 it
            // flies at 255 in the second volley.
            const Volley& second = volleys[1].second;
            EXPECT_NEAR(Wrapped(second.back().direction), 225 + c.turn, 1e-3) << label;
            // The first volley goes out unturned and the turn is added after each one, the last
            // included, so the sum holds as many turns as there were volleys.
            EXPECT_NEAR(Real(enemy, "atk_angle"), c.turn * volleys_due, 1e-9) << label;
        }
        // The exit run: straight down, faster by 0.02 a step.
        ASSERT_EQ(Real(enemy, "mode"), 2) << label;
        const double vspeed = Real(enemy, "vspeed");
        RunFrames(1);
        EXPECT_NEAR(Real(enemy, "vspeed"), vspeed + 0.02, 1e-6) << label;
        TearDown();
    }
}

TEST_F(StageFourEnemies, ALargeSaucersTickPassesSilentlyWithoutATargetOrOneTooNear) {
    // The near target stands 40 pixels below the saucer. The same silence is expected as with no
    // target at all.
    for (const bool near : {false, true}) {
        if (near) CreateAt("obj_hitbox", xv_ + 120, yv_ + 100);
        const int saucer = CreateAt("obj_midufo", xv_ + 120, yv_ + 60);
        EXPECT_TRUE(Volleys(saucer, 20).empty()) << near;
        // Twenty steps would be time for four volleys. The counter still at 8 shows that a silent
        // tick uses up no shot, so the saucer stays in its firing mode.
        EXPECT_EQ(Real(saucer, "num_of_shots"), 8) << near;
        EXPECT_EQ(Real(saucer, "mode"), 1) << near;
        // The first tick took the aim of its step: straight down without a target.
        EXPECT_EQ(Real(saucer, "lock"), 1) << near;
        if (!near) {
            EXPECT_EQ(Real(saucer, "made"), 270);
        }
        TearDown();
    }
    // At a threat level outside 1 to 3 no tick comes: the clock runs on past 5.
    SetGlobal("threatlevel", 0);
    // A target at a good distance is present here, which leaves the threat level as the only
    // reason for silence.
    TargetBelow(120);
    const int saucer = CreateAt("obj_bigufo", xv_ + 120, yv_ + 60);
    EXPECT_TRUE(Volleys(saucer, 12).empty());
    // A tick would have restarted the timer, so 12 after 12 steps means that none came.
    EXPECT_EQ(Real(saucer, "shot_timer"), 12);
}

TEST_F(StageFourEnemies, AShotDownLargeSaucerLeavesItsCoinClusterAndWreck) {
    struct Case {
        const char* enemy;
        const char* wreck;
        int passes;
    };
    // Offsets in the order the coins are made: a three by three block spaced by 16, then four tips
    // 32 out, 13 in all.
    const double kBlock[13][2] = {{0, -16}, {0, 0},   {0, 16}, {-16, -16}, {-16, 0}, {-16, 16}, {16, -16},
                                  {16, 0},  {16, 16}, {32, 0}, {-32, 0},   {0, 32},  {0, -32}};
    for (const Case c :
         {Case{"obj_midufo", "obj_midufofried", 1}, Case{"obj_bigufo", "obj_largeufofried", 2}}) {
        const int saucer = CreateAt(c.enemy, xv_ + 120, yv_ + 100);
        NewInstances coins("obj_coin"), wrecks(c.wreck), explosions("obj_explosion");
        Set(saucer, "enemyHP", 0);
        RunFrames(1);
        // Found spent at its step, it dies where it stands, before any move.
        const std::vector<int> coin = coins.Take();
        ASSERT_EQ(int(coin.size()), 13 * c.passes) << c.enemy;
        // The coins of one pass follow each other, so coin k of a pass is at 13 * pass + k. The
        // second pass repeats the shape 8 pixels higher, which gives obj_bigufo 26 coins.
        for (int pass = 0; pass < c.passes; ++pass)
            for (int k = 0; k < 13; ++k) {
                const int id = coin[size_t(13 * pass + k)];
                EXPECT_NEAR(Real(id, "x"), xv_ + 120 + kBlock[k][0], 1e-3)
                    << c.enemy << " " << pass << " " << k;
                EXPECT_NEAR(Real(id, "y"), yv_ + 100 + kBlock[k][1] - 8 * pass, 1e-3)
                    << c.enemy << " " << pass << " " << k;
            }
        EXPECT_EQ(wrecks.Take().size(), 1u) << c.enemy;
        EXPECT_EQ(explosions.Take().size(), 1u) << c.enemy;
        EXPECT_EQ(Global("myscore").real, 100) << c.enemy;
        // Without this the second saucer would start with the first one's chain and score, and 100
        // would no longer be the expected total.
        SetGlobal("chain", 0);
        SetGlobal("myscore", 0);
        TearDown();
    }
}

TEST_F(StageFourEnemies, ALargeSaucerFoundSpentAtItsStepDiesThenDriftsAndFiresInThatStep) {
    for (const char* object : {"obj_midufo", "obj_bigufo"}) {
        TargetBelow(140);
        const int saucer = CreateAt(object, xv_ + 120, yv_ + 60);
        Set(saucer, "movement", 4);  // drifting right by 0.5 a step, as the stage script may set it
        RunFrames(4);
        ASSERT_EQ(Real(saucer, "shot_timer"), 4) << object;  // the next step's tick fires
        // The place where the fatal step begins. The order within that step is read from
        // positions: what is made before the drift starts from x, what is made after it from x +
        // 0.5.
        const double x = Real(saucer, "x");
        NewInstances bullets("obj_bullettarget"), wrecks("obj_en_dead"), generators("boom_gen_obj");
        // Hit points spent outside the collision pass, after the last end step.
        Set(saucer, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(saucer)) << object;
        const std::vector<int> wreck = wrecks.Take();
        ASSERT_EQ(wreck.size(), 1u) << object;
        // The death comes first: the wreck leaves from where the step began...
        EXPECT_NEAR(Real(wreck[0], "x") - Real(wreck[0], "hspeed"), x, 1e-4) << object;
        // ...and the rest of the step still drifts the saucer and fires its volley from there.
        const std::vector<int> volley = bullets.Take();
        // An empty volley would let the loop below pass without checking a thing.
        ASSERT_FALSE(volley.empty()) << object;
        for (const int bullet : volley)
            EXPECT_NEAR(Real(bullet, "x") - Real(bullet, "hspeed"), x + 0.5, 1e-4) << object;
        // The base's end step, which makes the explosion generator, never ran for it.
        EXPECT_TRUE(generators.Take().empty()) << object;
        TearDown();
    }
}

TEST_F(StageFourEnemies, ASaucerFromAboveStaysUntilInsideAndOneBelowGoesSilently) {
    TargetBelow(120);
    const int above = CreateAt("obj_popufo4", xv_ + 120, yv_ - 32);
    const int below = CreateAt("obj_popufo3", xv_ + 120, yv_ + 520);
    NewInstances puffs("obj_en5_thr");
    RunFrames(5);
    EXPECT_FALSE(Alive(below));
    // No wreck and no score: the saucer below was removed, not killed.
    EXPECT_EQ(Count("obj_en_dead"), 0);
    EXPECT_EQ(Global("myscore").real, 0);
    ASSERT_TRUE(Alive(above));
    EXPECT_EQ(Real(above, "shot_timer"), 0);  // not counting until past yview + 32
    EXPECT_EQ(puffs.Take().size(), 1u);       // its exhaust runs from the first step
    RunFrames(20);
    EXPECT_GT(Real(above, "shot_timer"), 0);
}

TEST_F(StageFourEnemies, MovementTurnsOrDriftsBySaucer) {
    struct Case {
        const char* enemy;
        double movement;
        double turn, drift;  // per step, on direction or on x
    };
    // obj_popufo with 5 and obj_midufo with -1 stand for settings that leave the course alone. The
    // same number can mean different things: 3 turns obj_littlemecha, but makes obj_smallufo drift
    // left and obj_bigufo drift right.
    for (const Case c :
         {Case{"obj_popufo3", 1, -0.5, 0}, Case{"obj_popufo2", 4.5, 1, 0}, Case{"obj_littlemecha", 3, -1, 0},
          Case{"obj_popufo", 5, 0, 0}, Case{"obj_smallufo", 3, 0, -1}, Case{"obj_midufo", 2, 0, -0.5},
          Case{"obj_bigufo", 3, 0, 0.25}, Case{"obj_midufo", -1, 0, 0}}) {
        const std::string label = std::string(c.enemy) + " " + std::to_string(c.movement);
        const int enemy = CreateAt(c.enemy, xv_ + 120, yv_ - 20);
        Set(enemy, "movement", c.movement);  // as the stage script sets it
        RunFrames(10);
        // Ten steps at -0.5 take the heading from 270 to 265. The sprite is one step behind, so
        // its angle has made only nine of those turns and stands at 355.5.
        EXPECT_NEAR(Real(enemy, "direction"), 270 + 10 * c.turn, 1e-6) << label;
        // The sprite takes the heading at the start of each step.
        EXPECT_NEAR(Wrapped(Real(enemy, "image_angle")), Wrapped(360 + 9 * c.turn), 1e-4) << label;
        // A turning enemy follows a curve, so its x is compared only where the heading stays
        // fixed.
        if (c.turn == 0) {
            EXPECT_NEAR(Real(enemy, "x") - (xv_ + 120), 10 * c.drift, 1e-3) << label;
        }
        TearDown();
    }
}

TEST_F(StageFourEnemies, TheSmallSaucerDivesAfterItsLastVolley) {
    const int saucer = CreateAt("obj_smallufo", xv_ + 120, yv_ + 60);
    // Eight volleys at five steps each end in step 40. That step only switches the mode; the dive
    // shows in the next one.
    RunFrames(40);
    ASSERT_EQ(Real(saucer, "mode"), 2);
    RunFrames(1);
    EXPECT_NEAR(Real(saucer, "vspeed"), 2.53, 1e-6);
    EXPECT_NEAR(Real(saucer, "direction"), 270, 1e-6);
}

TEST_F(StageFourEnemies, TheMechasSlowPairOpensTwelveDegreesWiderEachVolley) {
    SetGlobal("threatlevel", 2);
    TargetBelow(120);
    const int mecha = CreateAt("obj_littlemecha", xv_ + 120, yv_ + 60);
    const auto volleys = Volleys(mecha, 20);
    ASSERT_EQ(volleys.size(), 4u);
    for (size_t v = 0; v < 4; ++v) {
        const Volley& volley = volleys[v].second;
        ASSERT_EQ(volley.size(), 5u);
        // Bullets 3 and 4 are the slow pair behind the three fast ones. They coincide at 270 in
        // the first volley and fly at 306 and 234 in the fourth.
        EXPECT_NEAR(volley[3].direction, 270 + 12.0 * double(v), 1e-4) << v;
        EXPECT_NEAR(volley[4].direction, 270 - 12.0 * double(v), 1e-4) << v;
    }
    // Four volleys of 12 degrees each: the angle also advances after the last one, though nothing
    // more is fired with it.
    EXPECT_EQ(Real(mecha, "atk_angle"), 48);
}

TEST_F(StageFourEnemies, TheSceneryBossLiftsOffOnceInTheViewAndGrowsToFullWidth) {
    // Two of them at different depths: 60 pixels into the view is short of the lift-off point at
    // 80, while 100 is past it.
    const int resting = CreateAt("obj_ufofake", xv_ + 120, yv_ + 60);
    const int saucer = CreateAt("obj_ufofake", xv_ + 120, yv_ + 100);
    const double y0 = Real(saucer, "y");
    EXPECT_EQ(Real(saucer, "image_xscale"), 0.25);
    for (int k = 1; k <= 150; ++k) {
        RunFrames(1);
        // The climb gains 0.3 a step, so after 20 steps it has covered 0.3 * (1 + ... + 20) = 0.3
        // * 210 = 63.
        if (k == 20) {
            EXPECT_NEAR(y0 - Real(saucer, "y"), 63, 0.01);
        }
    }
    // The same sum over 150 steps: 0.3 * 150 * 151 / 2 = 3397.5.
    EXPECT_NEAR(y0 - Real(saucer, "y"), 0.15 * 150 * 151, 0.5);
    // Growing from 0.25 to 1 in 150 steps is 0.005 a step. The height ends one such step behind
    // the width.
    EXPECT_NEAR(Real(saucer, "image_xscale"), 1, 1e-4);
    EXPECT_NEAR(Real(saucer, "image_yscale"), 0.995, 1e-4);
    RunFrames(30);  // off the screen: the growth has stopped, the climb goes on
    EXPECT_NEAR(Real(saucer, "image_xscale"), 1, 1e-4);
    EXPECT_NEAR(Real(saucer, "image_yscale"), 0.995, 1e-4);
    EXPECT_NEAR(Real(saucer, "vspeed"), -0.3 * 180, 1e-3);
    // The other rests, not yet 80 pixels into the view.
    EXPECT_EQ(Real(resting, "go"), 0);
    EXPECT_EQ(Real(resting, "y"), yv_ + 60);
    EXPECT_EQ(Real(resting, "image_xscale"), 0.25);
}

TEST_F(StageFourEnemies, TheHeavyTanksFireTheirVolleysOnTheirTimerValues) {
    const char *b2 = "obj_bullet2", *b3 = "obj_bullet3";
    struct Case {
        const char* tank;
        double threat;
        std::vector<int> steps;  // counted from the first, the step it wakes in
        Volley first;
        bool sound;
    };
    // The tank wakes in step 1 and counts from step 2, so a volley in step 16 belongs to timer
    // value 15. obj_bigtank4 fires a burst of five and repeats it 81 steps later, with side fans
    // 33 degrees out at level 1 and 23 at level 3.
    const std::vector<Case> cases = {
        {"obj_bigtank3", 1, {16, 21, 26, 31, 36, 41}, Along(b3, 5, {270, 269, 271}), true},
        {"obj_bigtank3", 2, {16, 21, 26, 31, 36, 41}, Along(b3, 5, {270, 268, 272}), false},
        {"obj_bigtank3", 3, {16, 21, 26, 31, 36, 41}, Along(b3, 5, {270, 269, 271, 267, 273}), false},
        {"obj_bigtank4",
         1,
         {16, 21, 26, 29, 32, 97, 102, 107, 110, 113},
         Along(b2, 4, {270, 269, 271, 303, 302, 304, 237, 236, 238}),
         true},
        {"obj_bigtank4",
         3,
         {16, 21, 26, 29, 32, 97, 102, 107, 110, 113},
         Along(b2, 5, {270, 269, 271, 293, 292, 294, 247, 246, 248}),
         false},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.tank) + " at " + std::to_string(int(c.threat));
        RunScript(pvl_Script_scr_stopallsnd);
        SetGlobal("threatlevel", c.threat);
        TargetBelow(120);
        const int tank = CreateAt(c.tank, xv_ + 120, yv_ + 60);
        EXPECT_NEAR(Real(tank, "sprite_width"), 52.8, 1e-4) << label;
        const auto volleys = Volleys(tank, 200);
        std::vector<int> steps;
        for (const auto& [step, volley] : volleys) {
            steps.push_back(step);
            EXPECT_EQ(volley.size(), c.first.size()) << label;
        }
        EXPECT_EQ(steps, c.steps) << label;
        if (!volleys.empty()) ExpectBullets(volleys[0].second, c.first, label);
        EXPECT_EQ(Real(tank, "num_of_shots"), 0) << label;
        TearDown();
        // The volley's sound, at threat level 1 only.
        RunScript(pvl_Script_scr_stopallsnd);
        TargetBelow(120);
        CreateAt(c.tank, xv_ + 120, yv_ + 60);
        RunFrames(16);
        const int32_t sound = std::string(c.tank) == "obj_bigtank3" ? res::snd_en_shot2 : res::snd_en_shot1;
        EXPECT_EQ(Truth(Call("audio_is_playing", {double(sound)})), c.sound) << label;
        TearDown();
    }
    RunScript(pvl_Script_scr_stopallsnd);
}

TEST_F(StageFourEnemies, EveryHeavyTankOfTheFirstKindRunsItsLogicOncePerLiveTankOfThatKind) {
    TargetBelow(120);
    std::vector<int> tanks;
    // Twenty-two tanks in two rows of eleven. Since each tank's step runs the logic for all of
    // them, every tank is run 22 times in a single step.
    for (int k = 0; k < 22; ++k)
        tanks.push_back(CreateAt("obj_bigtank3", xv_ + 10 + 10 * (k % 11), yv_ + 60 + 40 * (k / 11)));
    NewInstances bullets("obj_bullettarget");
    RunFrames(1);
    // Each wakes in its first run of the step and counts in the other 21, firing at 15 and 20.
    for (const int tank : tanks) {
        EXPECT_EQ(Real(tank, "timer"), 21);
        EXPECT_EQ(Real(tank, "num_of_shots"), 4);
    }
    // Two volleys of three bullets from each of 22 tanks make 132, and each counter drops from 6
    // to 4.
    EXPECT_EQ(bullets.Take().size(), 22u * 2 * 3);
    RunFrames(1);
    for (const int tank : tanks) {
        // 21 + 22 = 43. On the way the timer passes 25, 30, 35 and 40, which uses up the remaining
        // four volleys, 264 bullets in all.
        EXPECT_EQ(Real(tank, "timer"), 43);
        EXPECT_EQ(Real(tank, "num_of_shots"), 0);
    }
    EXPECT_EQ(bullets.Take().size(), 22u * 4 * 3);
}

TEST_F(StageFourEnemies, AHeavyTanksTreadsRunBackwardsAndItStopsFiringPastTwoHundred) {
    TargetBelow(120);
    const int tank = CreateAt("obj_bigtank4", xv_ + 120, yv_ + 60);
    std::vector<double> frames;
    for (int k = 0; k < 5; ++k) {
        RunFrames(1);
        frames.push_back(Real(tank, "image_index"));
    }
    // The index goes back by 0.5 a step and wraps by 2: 0.125 - 0.5 is -0.375, which becomes
    // 1.625.
    const std::vector<double> expected = {0.125, 1.625, 1.125, 0.625, 0.125};
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(frames[k], expected[k], 1e-6) << k;
    // A tank already past yview + 200 wakes, counts nothing and turns to leaving.
    const int low = CreateAt("obj_bigtank4", xv_ + 60, yv_ + 210);
    RunFrames(3);
    EXPECT_EQ(Real(low, "mode"), 2);
    EXPECT_EQ(Real(low, "timer"), 0);
    // This tank stands 60 pixels left of the target's column, so an aim taken at the target would
    // differ from 270.
    EXPECT_EQ(Real(low, "aim"), 270);
}

TEST_F(StageFourEnemies, AShotDownHeavyTankLeavesSevenCoinsAndACoinLaunchingCrater) {
    for (const char* kind : {"obj_bigtank3", "obj_bigtank4"}) {
        SetGlobal("chain", 1);
        const int tank = CreateAt(kind, xv_ + 120, yv_ + 100);
        NewInstances coins("obj_coin"), craters("obj_groundcrater");
        Set(tank, "enemyHP", 0);
        RunFrames(1);
        EXPECT_FALSE(Alive(tank)) << kind;
        // The chain goes from 1 to 2 with this kill, and the score is 1000 times that.
        EXPECT_EQ(Global("myscore").real, 2000) << kind;
        const std::vector<int> coin = coins.Take();
        ASSERT_EQ(coin.size(), 7u) << kind;
        EXPECT_EQ(Real(coin[0], "hspeed"), 0) << kind;
        // The largest sideways speed of each coin after the first. The generator is not seeded
        // here, so only the limits are checked, not the drawn values.
        const double reach[6] = {0.5, 0.7, 1, 0.5, 0.7, 1};
        for (size_t k = 1; k < 7; ++k) EXPECT_LE(std::fabs(Real(coin[k], "hspeed")), reach[k - 1]) << kind;
        const std::vector<int> crater = craters.Take();
        ASSERT_EQ(crater.size(), 1u) << kind;
        EXPECT_EQ(Real(crater[0], "image_xscale"), 1.5) << kind;
        EXPECT_EQ(Real(crater[0], "drop"), 1) << kind;
        SetGlobal("myscore", 0);
        TearDown();
    }
}

}  // namespace

}  // namespace stage4_enemies_test
}  // namespace
