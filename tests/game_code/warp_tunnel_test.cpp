// The warp tunnel through the real game: the generator's rings and their lives, the backdrop's
// fade in its room and out in the next, and the generator's end with the room.

#include <gtest/gtest.h>

#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/field_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace {
namespace warp_tunnel_test {
using namespace game_test;

namespace {

class WarpTunnel : public FieldTest {
protected:
    WarpTunnel() { parts_ = {"obj_warp_gen", "obj_warp", "obj_warp_bkg"}; }
    int Generator() { return CreateAt("obj_warp_gen", xv_ + 120, yv_ + 160); }
};

TEST_F(WarpTunnel, RingsComeAtTheSeventhStepThenEverySixteenAndLiveFiftyTwoSteps) {
    const int generator = Generator();
    EXPECT_EQ(Count("obj_warp_bkg"), 1);
    NewInstances rings("obj_warp");
    std::vector<int> made;
    int first = -1;
    for (int s = 1; s <= 60; ++s) {
        RunFrames(1);
        for (const int ring : rings.Take()) {
            made.push_back(s);
            if (first < 0) first = ring;
            EXPECT_EQ(Real(ring, "sprite_index"), Real(generator, "v"));
            EXPECT_EQ(Real(ring, "scale"), 0);
        }
        if (first < 0 || !Alive(first)) continue;
        const int age = s - 7;  // the ring's own steps
        // Centred on the view from its first step, whatever its offset at creation.
        if (age >= 1) {
            EXPECT_EQ(Real(first, "x"), xv_ + 120) << age;
            EXPECT_EQ(Real(first, "y"), yv_ + 160) << age;
            EXPECT_NEAR(Real(first, "scale"), 0.05 * age, 1e-9) << age;
        }
        // The peak at 39 steps, kept at 40 (scale 2: neither way), the last sight at 51.
        if (age == 39 || age == 40 || age == 51) {
            EXPECT_NEAR(Real(first, "alpha"), age == 51 ? 0.035 : 0.585, 1e-9) << age;
        }
    }
    EXPECT_EQ(made, (std::vector<int>{7, 23, 39, 55}));
    // Gone in its 52nd step.
    EXPECT_FALSE(Alive(first));
}

TEST_F(WarpTunnel, TheBackdropFadesInThenHoldsBetweenFullAndNinetyNineHundredths) {
    Generator();
    const int backdrop = int(FirstInstance(ObjectIndex("obj_warp_bkg")));
    RunFrames(99);
    EXPECT_NEAR(Real(backdrop, "alpha"), 0.99, 1e-9);
    RunFrames(1);
    EXPECT_NEAR(Real(backdrop, "alpha"), 1, 1e-9);
    for (const double want : {0.99, 1.0, 0.99, 1.0}) {
        RunFrames(1);
        EXPECT_NEAR(Real(backdrop, "alpha"), want, 1e-9);
    }
}

TEST_F(WarpTunnel, LeavingTheRoomEndsTheGeneratorAndTheBackdropFadesOutInTheNext) {
    const int here = CurrentRoom();
    const int generator = Generator();
    const int backdrop = int(FirstInstance(ObjectIndex("obj_warp_bkg")));
    RunFrames(50);
    EnterRoom(here == res::rm_stage1 ? res::rm_stage2 : res::rm_stage1);
    EXPECT_FALSE(Alive(generator));
    EXPECT_TRUE(Truth(Call("audio_is_playing", {double(res::snd_warp_exit2)})));
    ASSERT_TRUE(Alive(backdrop));
    const double alpha = Real(backdrop, "alpha");
    int steps = 0;
    while (Alive(backdrop) && steps < 200) {
        RunFrames(1);
        ++steps;
    }
    // Down by a hundredth a step, then the step that finds it at 0.
    EXPECT_NEAR(steps, alpha / 0.01 + 1, 1.01);
    EnterRoom(here);
}

}  // namespace

}  // namespace warp_tunnel_test
}  // namespace
