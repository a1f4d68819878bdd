/*
 * Runs the main loop's pacing against a fake clock, so the length of each wait can be checked
 * exactly and no test really sleeps. A wait is recorded and moves the fake time on; a test adds to
 * that time itself to stand for a slow step. Time, waits and step count are globals, since the
 * clock and the step handler are plain functions, so the fixture resets them before each test and
 * installs the clock before the loop is entered.
 */
#include <gtest/gtest.h>

#include "engine/base/command_line.h"
#include "engine/base/frame_timer.h"
#include "engine/event/step_hooks.h"
#include "engine/run/main_loop.h"
#include "engine/run/pacing_clock.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

// A clock that only moves when the pacing waits (and when a test moves it).
int64_t g_fakeNow = 0;
std::vector<int64_t> g_pacing_waits;
int64_t FakeNow() {
    return g_fakeNow;
}
void FakeSleep(int64_t us) {
    g_pacing_waits.push_back(us);
    // A wait of zero is still recorded, but time moves only for a positive one and so never runs
    // backwards.
    if (us > 0) g_fakeNow += us;
}
constexpr PacingClock kFakeClock{FakeNow, FakeSleep};

int g_steps = 0;
void CountStep(CInstance*, CInstance*) {
    ++g_steps;
}

class FramePacingTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        g_fakeNow = 5000000;
        g_pacing_waits.clear();
        g_steps = 0;
        // Both options are reset here too, because a failed ASSERT leaves a test before its own
        // last line restores them.
        CommandLine_Options().headless = false;
        CommandLine_Options().alternate_sync_method = false;
        pacing_set_clock(&kFakeClock);
    }
    void TearDown() override {
        pacing_set_clock(nullptr);
        Timer_SetFps(0);
        game_running_set(0);
        RoomFlowTest::TearDown();
    }

    // A room of the speed with one instance that counts its steps; the loop entered at the fake now.
    void StartRoom(int32_t speed) {
        object("obj_a");
        on(0, EV_STEP, 0, &CountStep);
        room("rm").speed = speed;
        place(0, 0);
        Load();
        game_running_set(1);
        main_loop_enter();
    }
};

TEST_F(FramePacingTest, ARoomOfSpeedThirtyRunsThirtyStepsASecond) {
    StartRoom(30);
    const int64_t start = g_fakeNow;
    int passes = 0;
    // Every pass waits the frame's 33,333 microseconds; 30 passes fit in one second.
    while (g_fakeNow + 33333 <= start + 1000000) {
        EXPECT_EQ(run_main_tick(), 30);
        ++passes;
    }
    // 30 waits of 33,333 come to 999,990; a 31st would end at 1,033,323, past the second.
    EXPECT_EQ(passes, 30);
    EXPECT_EQ(g_steps, 30);
    for (int64_t wait : g_pacing_waits) EXPECT_EQ(wait, 33333);
    // Another two seconds: the second whole second of the clock counted 30 passes.
    for (int i = 0; i < 60; ++i) run_main_tick();
    EXPECT_EQ(g_steps, 90);
    EXPECT_EQ(main_loop_pacing().frames_per_second, 30);
    EXPECT_EQ(main_loop_pacing().target_rate, 30);
}

TEST_F(FramePacingTest, ARoomOfSpeedZeroCountsAsOne) {
    StartRoom(0);
    const int64_t start = g_fakeNow;
    EXPECT_EQ(run_main_tick(), 1);
    // The room's own speed is rewritten, not just the rate used for the wait.
    EXPECT_EQ(Run_Room->speed, 1);
    EXPECT_EQ(g_fakeNow - start, 1000000);
    EXPECT_EQ(g_steps, 1);
    for (int i = 0; i < 4; ++i) run_main_tick();
    EXPECT_EQ(g_steps, 5);
    EXPECT_EQ(g_fakeNow - start, 5000000);
    EXPECT_EQ(main_loop_pacing().frames_per_second, 1);
}

TEST_F(FramePacingTest, ASlowStepShortensTheNextWaitAndAnOverrunSkipsIt) {
    StartRoom(60);
    run_main_tick();
    g_fakeNow += 10000;  // a step of 10 ms
    run_main_tick();
    g_fakeNow += 20000;  // a step of 20 ms: no wait at all
    run_main_tick();
    ASSERT_EQ(g_pacing_waits.size(), 3u);
    EXPECT_EQ(g_pacing_waits[0], 16666);
    // The 10,000 already spent comes off the frame: 16,666 - 10,000 = 6,666. The 20,000 of the
    // next step exceeds the frame, so that wait is 0, not negative.
    EXPECT_EQ(g_pacing_waits[1], 6666);
    EXPECT_EQ(g_pacing_waits[2], 0);
}

TEST_F(FramePacingTest, TheAlternateSyncMethodNeverWaits) {
    StartRoom(30);
    // Set after the loop was entered, so the option has to take effect on a running loop.
    CommandLine_Options().alternate_sync_method = true;
    for (int i = 0; i < 10; ++i) run_main_tick();
    EXPECT_EQ(g_steps, 10);
    for (int64_t wait : g_pacing_waits) EXPECT_EQ(wait, 0);
    CommandLine_Options().alternate_sync_method = false;
}

TEST_F(FramePacingTest, AHeadlessRunWaitsLikeAWindowedOne) {
    StartRoom(30);
    CommandLine_Options().headless = true;
    for (int i = 0; i < 10; ++i) run_main_tick();
    EXPECT_EQ(g_steps, 10);
    // Checked first, as the loop below would pass on an empty list.
    ASSERT_EQ(g_pacing_waits.size(), 10u);
    for (int64_t wait : g_pacing_waits) EXPECT_EQ(wait, 33333);
    CommandLine_Options().headless = false;
}

TEST(FrameTimerTest, FixedStepsWithATargetRateAndTheClockWithout) {
    pacing_set_clock(&kFakeClock);
    Timer_SetClock(pacing_now_us);
    g_fakeNow = 1000;
    Timer_SetFps(50);
    EXPECT_EQ(Timer_GetFps(), 50);
    Timer_Tick();
    Timer_Tick();
    // 1,000,000 / 50 = 20,000 per tick, although the fake clock stood still between the two.
    EXPECT_EQ(Timer_LastDelta(), 20000);
    EXPECT_EQ(Timer_Accumulated(), 40000);
    Timer_SetPaused(true);
    Timer_Tick();
    EXPECT_EQ(Timer_Accumulated(), 40000);

    Timer_SetFps(0);
    EXPECT_EQ(Timer_GetFps(), 30);  // no delta yet
    g_fakeNow = 1000000;
    // This tick gives the next one its starting time; the 25,000 between them make 1,000,000 /
    // 25,000 = 40.
    Timer_Tick();
    g_fakeNow += 25000;
    Timer_Tick();
    EXPECT_EQ(Timer_LastDelta(), 25000);
    EXPECT_EQ(Timer_GetFps(), 40);
    Timer_SetFps(0);
    pacing_set_clock(nullptr);
}

}  // namespace
