/*
 * Runs the time line pass step by step and compares a shared event log with the moments expected,
 * forwards, backwards, at fractional speeds, looping and standing still. Start() sets up one
 * instance on a time line with moments at 0, 5 and 10, and the moment routines write the current
 * event or the instance id to the log.
 */
#include <gtest/gtest.h>

#include "engine/base/hot_counters.h"
#include "engine/timeline/timeline_table.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

using TimelineLog = std::vector<std::string>;

void Moment(CInstance*, CInstance*) {
    event_log().push_back("moment " + std::to_string(g_hot.code.current_event().type) + "/" +
                          std::to_string(g_hot.code.current_event().number) + "/" +
                          std::to_string(g_hot.code.current_event().object));
}

// Logs the instance id as well as the moment number, which shows that the script ran with the time
// line's instance as self.
ScriptValue& ScriptMoment(CInstance* self, CInstance*, ScriptValue& result, int, ScriptValue**) {
    event_log().push_back("script " + std::to_string(g_hot.code.current_event().number) + " on " +
                          std::to_string(self->id));
    return result;
}

class TimeLinePassTest : public RoomFlowTest {
protected:
    // A time line "tl_a" with moments at 0, 5 and 10, one instance of obj_a in a room.
    CInstance* Start(float position, float speed, bool loop) {
        object("obj_a");
        TimelineResource t;
        t.name = "tl_a";
        t.moments = {{0, -1}, {5, -1}, {10, -1}};
        project_.timelines.push_back(t);
        // The routine names join the time line's name and the step, so they must match the name
        // and the moments set above.
        for (const char* step : {"0", "5", "10"})
            routines_[std::string("pvl_Timeline_tl_a_") + step] = &Moment;
        project_.scripts = {{"scr_moment", -1}};
        room("rm");
        place(0, 0);
        Load();
        for (CompiledFunction& f : compiled_)
            if (std::string(f.name) == "pvl_Script_scr_moment") f.script = &ScriptMoment;
        CInstance* i = active()[0];
        i->set_timeline_index(0);
        i->set_timeline_running(true);
        i->set_timeline_position(position);
        i->set_timeline_speed(speed);
        i->set_timeline_loop(loop);
        return i;
    }
};

TEST_F(TimeLinePassTest, MomentsRunWithTheTimeLineAsTheCurrentEvent) {
    Start(0, 1, false);
    // A moment runs in the step that leaves its position: 0 runs while going from 0 to 1, and 10
    // while going from 10 to 11, so twelve steps cover all three.
    for (int step = 0; step < 12; ++step) run_timelines();
    EXPECT_EQ(event_log(), (TimelineLog{"moment 100000/0/0", "moment 100000/5/0", "moment 100000/10/0"}));
    // The pass puts the current event back once its moments have run.
    EXPECT_EQ(g_hot.code.current_event().type, 0);
}

TEST_F(TimeLinePassTest, RunningBackwardsRunsEachMomentOnceLatestFirst) {
    CInstance* i = Start(10, -1, false);
    for (int step = 0; step < 12; ++step) run_timelines();
    EXPECT_EQ(event_log(), (TimelineLog{"moment 100000/10/0", "moment 100000/5/0", "moment 100000/0/0"}));
    // Without looping the position runs on past the first moment: 10 - 12 = -2.
    EXPECT_FLOAT_EQ(i->timeline_position(), -2);
}

TEST_F(TimeLinePassTest, FractionalSpeedsRunEachMomentOnce) {
    Start(0, 0.4f, false);
    // Thirty steps of 0.4 reach about 12, past the last moment. The fifty steps of -0.3 below
    // cover about 15 and end below 0, so each direction crosses every moment once.
    for (int step = 0; step < 30; ++step) run_timelines();
    EXPECT_EQ(event_log().size(), 3u);
    event_log().clear();
    active()[0]->set_timeline_speed(-0.3f);
    for (int step = 0; step < 50; ++step) run_timelines();
    EXPECT_EQ(event_log(), (TimelineLog{"moment 100000/10/0", "moment 100000/5/0", "moment 100000/0/0"}));
}

TEST_F(TimeLinePassTest, LoopingWrapsPastTheLastMoment) {
    CInstance* i = Start(0, 5, true);
    // Landing exactly on 10 does not wrap; the third step runs moment 10 and only then wraps.
    for (int step = 0; step < 4; ++step) run_timelines();
    // 0 -> 5 -> 10 -> 15 wraps to 0 -> 5.
    EXPECT_EQ(event_log(), (TimelineLog{"moment 100000/0/0", "moment 100000/5/0", "moment 100000/10/0",
                                        "moment 100000/0/0"}));
    EXPECT_FLOAT_EQ(i->timeline_position(), 5);
    event_log().clear();
    i->set_timeline_position(3);
    i->set_timeline_speed(-5);
    run_timelines();  // runs 0, wraps to 10
    EXPECT_FLOAT_EQ(i->timeline_position(), 10);
    EXPECT_EQ(event_log(), (TimelineLog{"moment 100000/0/0"}));
}

TEST_F(TimeLinePassTest, ScriptMomentsRunTheScriptForTheInstance) {
    CInstance* i = Start(0, 1, false);
    CTimeLine* t = TimeLine_Get(0);
    t->set_moment_script(5, 0);
    // Step 5 already has a moment, whose routine gives way to the script, while step 2 gains a new
    // one. It is added last but runs between 0 and 5.
    t->add_moment_script(2, 0);
    for (int step = 0; step < 6; ++step) run_timelines();
    EXPECT_EQ(event_log(), (TimelineLog{"moment 100000/0/0", "script 2 on " + std::to_string(i->id),
                                        "script 5 on " + std::to_string(i->id)}));
}

TEST_F(TimeLinePassTest, StandingStillRunsFromThePreviousPosition) {
    CInstance* i = Start(0, 0, false);
    i->set_timeline_position_previous(0);
    i->set_timeline_position(6);  // a jump set by script
    run_timelines();
    // With speed 0 the span comes from the previous position: 0 to 6 covers the moments at 0 and 5
    // but not 10. The second pass finds no new movement, so the jump counts once.
    EXPECT_EQ(event_log(), (TimelineLog{"moment 100000/0/0", "moment 100000/5/0"}));
    event_log().clear();
    run_timelines();
    EXPECT_TRUE(event_log().empty());
}

}  // namespace
