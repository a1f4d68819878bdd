// Events performed through the passes: every run with its own current event, nesting level, error
// flag and profiler marker, all put back after it (also when a fatal error unwinds it), the nesting
// limit, and what keeps a later instance of a pass from its event. The passes' cases run both
// through a compiled event's run entry and through its routine for each instance.
#include "engine/event/event_dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/code/game_descriptor.h"
#include "engine/debug/frame_profiler.h"
#include "engine/event/event_state.h"
#include "engine/function/function_object.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/motion/motion_pass.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_counters.h"
#include "engine/object/spatial_index.h"
#include "engine/room/instance_create.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {
namespace event_dispatch_test {
using namespace code;

namespace {

using Log = std::vector<std::string>;

// What a handler saw of the engine while it ran: also the head of the call-stack chain (its name
// and the record before it, read while it stands), and the instance of the compiled frame running,
// if any.
struct RunSeen {
    int32_t type, number, object, depth, code_runs;
    bool error_flag;
    const CompiledCallRecord* head;
    std::string head_name;
    const CompiledCallRecord* head_previous;
    const CInstance* frame_self;
};
std::vector<RunSeen>& seen() {
    static std::vector<RunSeen> runs;
    return runs;
}
void Observe(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    const CompiledCallRecord* head = g_hot.code.call_stack();
    seen().push_back({g_hot.code.current_event().type, g_hot.code.current_event().number,
                      g_hot.code.current_event().object, event_depth(), g_hot.code.code_run_depth(),
                      g_hot.code.error_occurred(), head, head != nullptr ? call_record_name(*head) : "",
                      head != nullptr ? head->previous : nullptr,
                      code::Frame::current() != nullptr ? code::Frame::current()->self : nullptr});
}

std::vector<std::string> g_reports;
void CaptureReport(const char* text, bool) {
    g_reports.push_back(text);
}

// A current event, call stack and error flag of some outer run, as a pass may find them.
const CurrentEvent kOuterEvent{EV_ALARM, 4, 1, 2, "outer", true};
CompiledCallRecord g_outerRecord{nullptr, "outer", -1};

class EventDispatchTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        seen().clear();
        g_reports.clear();
    }
    void TearDown() override {
        base_set_code_execution(true);
        code_restore_call_stack(nullptr);
        profiler_free();
        RoomFlowTest::TearDown();
    }
    static void enter_outer_run() {
        code_set_current_event(kOuterEvent);
        code_restore_call_stack(&g_outerRecord);
        code_set_error_occurred(true);
    }
    static void expect_outer_run_back() {
        EXPECT_EQ(g_hot.code.current_event().type, kOuterEvent.type);
        EXPECT_EQ(g_hot.code.current_event().number, kOuterEvent.number);
        EXPECT_EQ(g_hot.code.current_event().object, kOuterEvent.object);
        EXPECT_EQ(g_hot.code.current_event().action, kOuterEvent.action);
        EXPECT_EQ(g_hot.code.current_event().shader_name, kOuterEvent.shader_name);
        EXPECT_EQ(g_hot.code.current_event().shader_fragment, kOuterEvent.shader_fragment);
        EXPECT_EQ(g_hot.code.call_stack(), &g_outerRecord);
        EXPECT_EQ(event_depth(), 0);
        EXPECT_EQ(g_hot.code.code_run_depth(), 0);
        EXPECT_EQ(code::Frame::current(), nullptr);
    }
    // The code index of an object's handler.
    static int32_t code_index(int32_t object, int32_t type, int32_t subtype) {
        return Object_Get(object)->get_event(type, subtype)->code->index;
    }
};

// How a pass reaches a handler's compiled code: the routine for each instance (code without a run
// entry), or a compiled event's run entry.
enum class Through { EachInstance, RunEntry };

class EventPassTest : public EventDispatchTest, public ::testing::WithParamInterface<Through> {
protected:
    // The handler: a plain routine, or the compiled event whose body calls it and its run entry.
    void on_handler(size_t object, int32_t type, int32_t subtype, EventRoutine plain, EventRoutine compiled,
                    EventRunRoutine run) {
        if (GetParam() == Through::RunEntry)
            on(object, type, subtype, compiled, run);
        else
            on(object, type, subtype, plain);
    }
};

INSTANTIATE_TEST_SUITE_P(Passes, EventPassTest, ::testing::Values(Through::EachInstance, Through::RunEntry),
                         [](const ::testing::TestParamInfo<Through>& info) {
                             return info.param == Through::RunEntry ? "RunEntry" : "EachInstance";
                         });

GAME_EVENT(obj_observed, Step, 0) {
    Observe(self.get(), other.get());
}
GAME_EVENT(obj_observed, Step, 1) {
    Observe(self.get(), other.get());
}
GAME_EVENT(obj_observed, Step, 2) {
    Observe(self.get(), other.get());
}
const EventRoutine kObservedSteps[] = {&pvl_Object_obj_observed_Step_0, &pvl_Object_obj_observed_Step_1,
                                       &pvl_Object_obj_observed_Step_2};
const EventRunRoutine kObservedStepRuns[] = {&pvl_Object_obj_observed_Step_0_run,
                                             &pvl_Object_obj_observed_Step_1_run,
                                             &pvl_Object_obj_observed_Step_2_run};

// The step passes run the parent's handler for the parent's instance, then for the child's, each
// as the parent's event at nesting level one with the error flag cleared. A run entry's routine
// is the head of the call-stack chain for each instance, its frame's self that instance.
TEST_P(EventPassTest, EachRunOfAStepPassSeesItsOwnEventAndLeavesTheOuterRunAsItWas) {
    object("obj_base");
    object("obj_child", 0);
    for (int32_t kind : {0, 1, 2})
        on_handler(0, EV_STEP, kind, &Observe, kObservedSteps[kind], kObservedStepRuns[kind]);
    room("rm");
    place(0, 1);
    place(0, 0);
    place(0, 1);
    Load();
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        event_log().clear();
        seen().clear();
        enter_outer_run();
        HandleStep(kind);
        const std::string event = "3." + std::to_string(kind) + "@obj_base:";
        EXPECT_EQ(event_log(), (Log{event + "100001", event + "100000", event + "100002"}));
        ASSERT_EQ(seen().size(), 3u);
        const int32_t ids[] = {100001, 100000, 100002};
        for (size_t n = 0; n < 3; ++n) {
            const RunSeen& run = seen()[n];
            EXPECT_EQ(run.type, EV_STEP);
            EXPECT_EQ(run.number, kind);
            EXPECT_EQ(run.object, 0);
            EXPECT_EQ(run.depth, 1);
            EXPECT_EQ(run.code_runs, 1);
            EXPECT_FALSE(run.error_flag);
            if (GetParam() == Through::RunEntry) {
                EXPECT_NE(run.head, &g_outerRecord);
                EXPECT_EQ(run.head_name, "pvl_Object_obj_observed_Step_" + std::to_string(kind));
                EXPECT_EQ(run.head_previous, &g_outerRecord);
                EXPECT_EQ(run.frame_self, InstanceStore::find(ids[n]));
            } else {
                EXPECT_EQ(run.head, &g_outerRecord);
                EXPECT_EQ(run.frame_self, nullptr);
            }
        }
        expect_outer_run_back();
    }
}

void StepToRoomB(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    pending_room_set(1);
}
void StepWithFatalError(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    runtime_error("step failed");
    event_log().push_back("after the error");
}
void StepWithSilencedError(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    error_state().silenced = true;
    runtime_error("step failed");
    error_state().silenced = false;
}

void StepRunningItsUserEvent(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    perform_event_on_instance(self, self, EV_OTHER, EV_USER0);
}

// The first instance's step of the case below.
EventRoutine g_firstStep = nullptr;
void FirstStepOfTheCase(CInstance* self, CInstance* other) {
    if (self->id == 100000)
        g_firstStep(self, other);
    else
        Observe(self, other);
}

GAME_EVENT(obj_first, Step, 0) {
    FirstStepOfTheCase(self.get(), other.get());
}

// What the first of two instances' runs (or the command line) leaves decides whether the second
// one's step runs in the same pass; a run that does clears the error flag first.
TEST_P(EventPassTest, WhatTheFirstRunLeavesDecidesTheSecondInstancesStep) {
    struct Case {
        const char* name;
        EventRoutine first;
        bool code_runs;
        Log log;
        bool error_flag_after;
        const char* report;
    };
    const Case cases[] = {
        {"a plain run", &LogEvent, true, {"3.0@obj_a:100000", "3.0@obj_a:100001"}, false, nullptr},
        {"a room change asked", &StepToRoomB, true, {"3.0@obj_a:100000"}, false, nullptr},
        {"a fatal error ends the game",
         &StepWithFatalError,
         true,
         {"3.0@obj_a:100000"},
         false,
         "FATAL ERROR in\naction number 3\nof  Step Event0\nfor object obj_a:\n\n\nstep failed"},
        {"a silenced error",
         &StepWithSilencedError,
         true,
         {"3.0@obj_a:100000", "3.0@obj_a:100001"},
         false,
         nullptr},
        {"code execution off", &LogEvent, false, {}, true, nullptr},
        {"a handler run inside the step",
         &StepRunningItsUserEvent,
         true,
         {"3.0@obj_a:100000", "7.10@obj_a:100000", "3.0@obj_a:100001"},
         false,
         nullptr},
    };
    object("obj_a");
    on_handler(0, EV_STEP, 0, &FirstStepOfTheCase, &pvl_Object_obj_first_Step_0,
               &pvl_Object_obj_first_Step_0_run);
    on(0, EV_OTHER, EV_USER0, &LogEvent);
    room("rm_a");
    room("rm_b");
    place(0, 0);
    place(0, 0);
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_firstStep = c.first;
        event_log().clear();
        seen().clear();
        base_set_code_execution(c.code_runs);
        enter_outer_run();
        HandleStep(0);
        EXPECT_EQ(event_log(), c.log);
        // The second instance's step runs as the step, whatever ran inside the first one's.
        for (const RunSeen& run : seen()) {
            EXPECT_FALSE(run.error_flag);
            EXPECT_EQ(run.type, EV_STEP);
            EXPECT_EQ(run.number, 0);
            EXPECT_EQ(run.object, 0);
        }
        EXPECT_EQ(g_hot.code.error_occurred(), c.error_flag_after);
        if (c.report != nullptr)
            EXPECT_NE(std::string(error_last_text()).find(c.report), std::string::npos) << error_last_text();
        else
            EXPECT_STREQ(error_last_text(), "");
        expect_outer_run_back();
        base_set_code_execution(true);
        pending_room_set(ROOM_NONE);
        ErrorChannelState& e = error_state();
        if (e.last_text != nullptr) SharedText::Delete(e.last_text);
        e = ErrorChannelState{};
        code_clear_error_occurred();
        e.headless = true;
        clear_quit_requests();
    }
}

// The first instance's step makes enough instances of its own object to move the object's list in
// memory, and destroys the third placed one.
void StepMakingInstancesOfItsObject(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    if (self->id != 100000) return;
    for (int n = 0; n < 100; ++n) create_instance(0, 0, 0);
    destroy_instance(InstanceStore::find(100002));
}

GAME_EVENT(obj_maker, Step, 0) {
    StepMakingInstancesOfItsObject(self.get(), other.get());
}

// A run goes on along its object's list as the handler left it: the placed instances after the
// first step once each, the destroyed one and those made in the pass not at all; the next pass
// steps every live one.
TEST_P(EventPassTest, ARunGoesOnOverTheListAsAHandlerThatMakesAndDestroysInstancesLeftIt) {
    object("obj_maker");
    on_handler(0, EV_STEP, 0, &StepMakingInstancesOfItsObject, &pvl_Object_obj_maker_Step_0,
               &pvl_Object_obj_maker_Step_0_run);
    room("rm");
    for (int n = 0; n < 4; ++n) place(0, 0);
    Load();
    event_log().clear();
    HandleStep(0);
    EXPECT_EQ(event_log(), (Log{"3.0@obj_maker:100000", "3.0@obj_maker:100001", "3.0@obj_maker:100003"}));
    event_log().clear();
    HandleStep(0);
    ASSERT_EQ(event_log().size(), 103u);
    EXPECT_EQ(event_log()[2], "3.0@obj_maker:100003");
    EXPECT_EQ(event_log()[3], "3.0@obj_maker:100004");
}

// The first instance's step changes the second one's object (once).
void StepChangingTheSecondsObject(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    CInstance* second = InstanceStore::find(100001);
    if (self->id == 100000 && second->object_index == 0) second->change_object(1);
}

GAME_EVENT(obj_changer, Step, 0) {
    StepChangingTheSecondsObject(self.get(), other.get());
}

// An instance whose change of object is queued, in the pass or before it, takes no step of its old
// object; the others of the list take theirs.
TEST_P(EventPassTest, AnInstanceWhoseObjectChangeIsQueuedTakesNoStepOfItsOldObject) {
    object("obj_changer");
    object("obj_other");
    on_handler(0, EV_STEP, 0, &StepChangingTheSecondsObject, &pvl_Object_obj_changer_Step_0,
               &pvl_Object_obj_changer_Step_0_run);
    room("rm");
    for (int n = 0; n < 4; ++n) place(0, 0);
    Load();
    event_log().clear();
    HandleStep(0);
    EXPECT_EQ(event_log(),
              (Log{"3.0@obj_changer:100000", "3.0@obj_changer:100002", "3.0@obj_changer:100003"}));
    UpdateActiveLists();
    InstanceStore::find(100002)->change_object(1);
    event_log().clear();
    HandleStep(0);
    EXPECT_EQ(event_log(), (Log{"3.0@obj_changer:100000", "3.0@obj_changer:100003"}));
}

void StepMovingRight(CInstance* self, CInstance*) {
    self->set_x(self->x() + 1);
}
constexpr BuiltinVariableRecord kX{0, "x"};
GAME_EVENT(obj_mover, Step, 0) {
    self[kX] += 1;
}

// In the spatial-index collision mode every move a step makes is heard: the index computes each
// moved box again (a run entry's moves, which ask no one, serve only the other mode).
TEST_P(EventPassTest, EveryMoveOfAStepIsHeardInTheSpatialMode) {
    project_.options.flags |= uint64_t(1) << 26;
    // The box marks' listener, as start-up installs it with the motion's hooks.
    void (*const listener)(CInstance*) = g_hot.object.bbox_changed();
    motion_install_frame_hooks();
    object("obj_mover").sprite = sprite("spr_dot", 1);
    on_handler(0, EV_STEP, 0, &StepMovingRight, &pvl_Object_obj_mover_Step_0,
               &pvl_Object_obj_mover_Step_0_run);
    room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0, 10 * n, 0);
    Load();
    ASSERT_TRUE(spatial_collisions_enabled());
    rtree_flush_dirty();
    HandleStep(0);
    rtree_flush_dirty();
    for (int32_t id = 100000; id < 100003; ++id) {
        const CInstance* i = InstanceStore::find(id);
        EXPECT_EQ(i->x(), float(10 * (id - 100000) + 1)) << id;
        EXPECT_FALSE(i->bbox_dirty()) << id;
        EXPECT_EQ(i->bbox_left, 10 * (id - 100000) + 1) << id;
    }
    object_set_bbox_changed_hook(listener);
}

void UserEventAgain(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    event_pass(EV_OTHER, EV_USER0);
}

// Passes nested from a handler stop at 32 levels with the report; every level is put back.
TEST_F(EventDispatchTest, PassesNestedFromAHandlerStopAtThirtyTwoLevels) {
    object("obj_a");
    on(0, EV_OTHER, EV_USER0, &UserEventAgain);
    room("rm");
    place(0, 0);
    Load();
    event_log().clear();
    enter_outer_run();
    const ErrorReportHandler saved = error_set_report_handler(&CaptureReport);
    event_pass(EV_OTHER, EV_USER0);
    error_set_report_handler(saved);
    EXPECT_EQ(event_log(), Log(32, "7.10@obj_a:100000"));
    EXPECT_EQ(g_reports,
              (Log{"PerformEvent recursion depth failure - check for infinite loops, check objects "
                   "for parenting"}));
    expect_outer_run_back();
}

void StepRunningTheUserEvent(CInstance* self, CInstance* other) {
    Observe(self, other);
    event_pass(EV_OTHER, EV_USER0);
    event_log().push_back("after the user event");
}
void UserEventWithFatalError(CInstance* self, CInstance* other) {
    Observe(self, other);
    runtime_error("user event failed");
}

GAME_EVENT(obj_outer, Step, 0) {
    StepRunningTheUserEvent(self.get(), other.get());
}
GAME_EVENT(obj_inner, Other, 10) {
    UserEventWithFatalError(self.get(), other.get());
}

// A fatal error in a run nested in another unwinds both to the outer run's start: the rest of
// the outer handler is skipped and the outer run's state comes back.
TEST_P(EventPassTest, AFatalErrorInANestedRunUnwindsToTheOutermostRun) {
    object("obj_a");
    object("obj_b");
    on_handler(0, EV_STEP, 0, &StepRunningTheUserEvent, &pvl_Object_obj_outer_Step_0,
               &pvl_Object_obj_outer_Step_0_run);
    on_handler(1, EV_OTHER, EV_USER0, &UserEventWithFatalError, &pvl_Object_obj_inner_Other_10,
               &pvl_Object_obj_inner_Other_10_run);
    room("rm");
    place(0, 0);
    place(0, 1);
    Load();
    event_log().clear();
    enter_outer_run();
    HandleStep(0);
    EXPECT_EQ(event_log(), (Log{"3.0@obj_a:100000", "7.10@obj_b:100001"}));
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[1].depth, 2);
    EXPECT_EQ(seen()[1].code_runs, 2);
    EXPECT_NE(std::string(error_last_text()).find("for object obj_b:\n\n\nuser event failed"),
              std::string::npos);
    expect_outer_run_back();
    pending_room_set(ROOM_NONE);
}

// While a frame is profiled each run is a code marker of the handler's code under the pass's
// section.
TEST_F(EventDispatchTest, EachRunOfAProfiledStepIsAMarkerOfItsCode) {
    object("obj_a");
    object("obj_b");
    on(0, EV_STEP, 0, &Observe);
    on(1, EV_STEP, 0, &Observe);
    room("rm");
    place(0, 0);
    place(0, 1);
    place(0, 0);
    Load();
    profiler_init(nullptr, 0);
    profiler_enable(true);
    profiler_begin_frame();
    HandleStep(0);
    profiler_end_frame();
    const auto calls_of = [](uint32_t key) {
        for (const ProfileNode& n : profiler_nodes())
            if (n.key == key) return n.calls;
        return uint64_t(0);
    };
    const uint32_t code = uint32_t(kProfileGroupCode) << 28;
    EXPECT_EQ(calls_of(code | uint32_t(code_index(0, EV_STEP, 0))), 2u);
    EXPECT_EQ(calls_of(code | uint32_t(code_index(1, EV_STEP, 0))), 1u);
    EXPECT_EQ(calls_of((uint32_t(kProfileGroupSection) << 28) | kProfileHandleStep), 1u);
}

void AnimationEndGivingAParent(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    ScriptValue arguments[2] = {ScriptValue(0.0), ScriptValue(1.0)}, none;
    F_object_set_parent(none, self, other, 2, arguments);
}

// The animation end of a one-frame sprite comes every step. An object found without the handler
// gets its new parent's in the same pass once a handler gives it that parent.
TEST_F(EventDispatchTest, AnObjectFoundWithoutAnimationEndTakesItFromANewParentInTheSamePass) {
    sprite("spr_one", 1);
    object("obj_a").sprite = 0;
    object("obj_parent");
    object("obj_giver").sprite = 0;
    on(1, EV_OTHER, EV_ANIMATION_END);
    on(2, EV_OTHER, EV_ANIMATION_END, &AnimationEndGivingAParent);
    room("rm");
    place(0, 0);
    place(0, 2);
    place(0, 0);
    Load();
    event_log().clear();
    DoAStep();
    EXPECT_EQ(event_log(), (Log{"7.7@obj_giver:100001", "7.7@obj_parent:100002"}));
    event_log().clear();
    DoAStep();
    EXPECT_EQ(event_log(), (Log{"7.7@obj_parent:100000", "7.7@obj_giver:100001", "7.7@obj_parent:100002"}));
}

void SetParent(int32_t object, int32_t parent) {
    ScriptValue arguments[2] = {ScriptValue(double(object)), ScriptValue(double(parent))}, none;
    F_object_set_parent(none, nullptr, nullptr, 2, arguments);
}

// A search is kept with the object until the parents or handlers change. A collision handler for a
// parent answers for its children, and stops answering once the child leaves it. (3, 0) and (4, 1)
// share a kept slot: each search still gets its own handler.
TEST_F(EventDispatchTest, AFoundHandlerFollowsParentsThatChangeAndSearchesSharingASlotKeepTheirOwn) {
    object("obj_a");
    object("obj_parent");
    object("obj_b");
    on(0, EV_COLLISION, 1);
    on(0, EV_STEP, 0);
    room("rm");
    Load();
    int32_t holder = -1, number = -1;
    EXPECT_EQ(find_event_for_perform(0, EV_COLLISION, 2, &holder, &number), nullptr);
    SetParent(2, 1);
    CEvent* found = find_event_for_perform(0, EV_COLLISION, 2, &holder, &number);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, Object_Get(0)->get_event(EV_COLLISION, 1));
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(number, 1);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(find_event_for_perform(0, EV_STEP, 0, &holder, &number),
                  Object_Get(0)->get_event(EV_STEP, 0));
        EXPECT_EQ(number, 0);
        EXPECT_EQ(find_event_for_perform(0, EV_COLLISION, 1, &holder, &number), found);
        EXPECT_EQ(number, 1);
    }
    SetParent(2, -1);
    number = -1;
    EXPECT_EQ(find_event_for_perform(0, EV_COLLISION, 2, &holder, &number), nullptr);
    EXPECT_EQ(number, 2);
}

}  // namespace

}  // namespace event_dispatch_test
}  // namespace
