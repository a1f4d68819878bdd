// "-unpaced": the run loop's passes follow each other without waiting for the room's frame rate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/event/game_run.h"
#include "engine/event/step_hooks.h"
#include "engine/run/main_loop.h"
#include "engine/run/pacing_clock.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

int64_t g_now = 0;
std::vector<int64_t> g_waits;
int64_t Now() {
    return g_now;
}
void Wait(int64_t us) {
    g_waits.push_back(us);
    if (us > 0) g_now += us;
}
constexpr PacingClock kClock{Now, Wait};

class UnpacedRunTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        g_now = 1000000;
        g_waits.clear();
        CommandLine_Options().headless = false;
        CommandLine_Options().alternate_sync_method = false;
        pacing_set_clock(&kClock);
    }
    void TearDown() override {
        CommandLine_Options().unpaced = false;
        CommandLine_Options().frame_rate = 0;
        pacing_set_clock(nullptr);
        game_running_set(0);
        RoomFlowTest::TearDown();
    }
};

TEST_F(UnpacedRunTest, PassesDoNotWaitForTheRoomSpeed) {
    object("obj_a");
    room("rm").speed = 30;
    place(0, 0);
    Load();
    game_running_set(1);
    main_loop_enter();
    for (const bool unpaced : {false, true}) {
        CommandLine_Options().unpaced = unpaced;
        g_waits.clear();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(run_main_tick(), 30);
        ASSERT_EQ(g_waits.size(), 5u);
        for (int64_t wait : g_waits) EXPECT_EQ(wait, unpaced ? 0 : 33333) << unpaced;
    }
}

// "-fps": the pacing aims at the rate given in place of the room's speed, and a step of a run that
// does not wait counts as one frame at that rate in the game's time.
TEST_F(UnpacedRunTest, AStepIsOneFrameAtTheRateOfTheGameTime) {
    object("obj_a");
    room("rm").speed = 30;
    place(0, 0);
    Load();
    game_running_set(1);
    main_loop_enter();
    struct Case {
        int32_t fps;
        bool unpaced;
        int64_t wait, delta;
    };
    const Case cases[] = {
        {0, true, 0, 33333}, {20, true, 0, 50000}, {36, true, 0, 27778}, {20, false, 50000, 50000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + (c.unpaced ? " unpaced" : " paced"));
        CommandLine_Options().frame_rate = c.fps;
        CommandLine_Options().unpaced = c.unpaced;
        for (int i = 0; i < 3; ++i) {
            g_waits.clear();
            run_main_tick();
            ASSERT_EQ(g_waits.size(), 1u);
            EXPECT_EQ(g_waits[0], c.wait);
            if (c.unpaced) {
                EXPECT_EQ(frame_step_counters().delta_time, c.delta);
            }
        }
    }
    CommandLine_Options().frame_rate = 0;
}

}  // namespace
