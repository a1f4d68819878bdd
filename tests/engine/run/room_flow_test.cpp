/*
 * Runs small packed games through the real loader and checks room changes, event dispatch, the
 * frame step and the end of the game by what the handlers wrote down. A test declares its objects,
 * events and rooms in the fixture's project, calls Load, which by default also starts the game,
 * and then steps it or calls engine functions. The handlers push text to the shared event_log, so
 * an expected Log states both which events ran and their order. Placed instances take ids from
 * 100000 in the order of the place calls. Tests that change process-wide options put them back
 * themselves, as the fixture does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/data/game_options.h"
#include "engine/event/collision_pair.h"
#include "engine/event/step_hooks.h"
#include "engine/font/graphics_text.h"
#include "engine/function/function_instance.h"
#include "engine/function/function_object.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/window_control.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/motion/motion_pass.h"
#include "engine/object/room_in_play.h"
#include "engine/room/instance_create.h"
#include "engine/room/room_life.h"
#include "engine/run/main_loop.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {
namespace room_flow_test {
using namespace code;

namespace {

using Log = std::vector<std::string>;

void RoomCode(CInstance*, CInstance*) {
    event_log().push_back("room code");
}
void CreationCode(CInstance* self, CInstance*) {
    event_log().push_back("code:" + std::to_string(self->id));
}

// Two orders meet here. Creation follows placing, with PreCreate, Create and creation code
// finished for one instance before the next begins, so obj_a comes first. The broadcast events
// follow the active list, where depth -10 puts obj_b first. Room code falls between the two
// broadcasts.
TEST_F(RoomFlowTest, RoomStartRunsCreationInOrderThenGameStartRoomCodeAndRoomStart) {
    object("obj_a");
    object("obj_b");
    for (size_t o : {0u, 1u}) {
        on(o, EV_CREATE, 0);
        on(o, EV_PRECREATE, 0);
        on(o, EV_OTHER, EV_GAME_START);
        on(o, EV_OTHER, EV_ROOM_START);
    }
    project_.objects[1].depth = -10;  // first in the active list
    RoomResource& r = room("rm_one");
    r.hasCreationCode = true;
    // The fixture has helpers that bind events and instance creation code, but none for room code.
    // It is entered here under the name its code entry will have; Load looks that name up, so this
    // must come before it.
    routines_["pvl_Room_rm_one_Create"] = &RoomCode;
    place(0, 0, 0, 0, &CreationCode);
    place(0, 1, 0, 0, &CreationCode);
    place(0, -1);  // no instance
    Load();
    EXPECT_EQ(event_log(), (Log{"14.0@obj_a:100000", "0.0@obj_a:100000", "code:100000", "14.0@obj_b:100001",
                                "0.0@obj_b:100001", "code:100001", "7.2@obj_b:100001", "7.2@obj_a:100000",
                                "room code", "7.4@obj_b:100001", "7.4@obj_a:100000"}));
    EXPECT_EQ(active().size(), 2u);
    EXPECT_EQ(room_current_index(), 0);
    EXPECT_TRUE(active()[0]->created);
    // Starting the room uses up its creation order, which is empty once the creation events have
    // run.
    EXPECT_EQ(Run_Room->creation_order.size(), 0u);
}

// The log names the object that owns the handler, not the instance's own: instance 100000 is an
// obj_grandchild, yet its Step is logged under obj_base and its Alarm under obj_child, the nearest
// ancestors that have them.
TEST_F(RoomFlowTest, ChildInstancesRunTheParentsHandlerWithTheParentAsEventObject) {
    object("obj_base");
    object("obj_child", 0);
    object("obj_grandchild", 1);
    on(0, EV_STEP, 0);
    on(1, EV_ALARM, 2);
    room("rm");
    place(0, 2);
    Load();
    CInstance* g = active()[0];
    const int32_t before = g_hot.code.current_event().object;
    PerformEvent(g, g, g->object_index, EV_STEP, 0);
    PerformEvent(g, g, g->object_index, EV_ALARM, 2);
    EXPECT_EQ(event_log(), (Log{"3.0@obj_base:100000", "2.2@obj_child:100000"}));
    EXPECT_EQ(g_hot.code.current_event().object, before);  // restored
    // The list for an event holds the objects that inherit it as well as the one that defines it,
    // so a pass over the list reaches instances of all three.
    EXPECT_EQ(object_list_for(EV_STEP, 0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(Object_Get(2)->has_ancestor(0));
    EXPECT_FALSE(Object_Get(0)->has_ancestor(2));
    // The grandchild's instance is on three all-instances lists and one own list.
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).size(), 1u);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 0u);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(2)).size(), 1u);
}

// Codes above the letter keys, up to 255, must have lists too. Lists are kept apart by event type:
// key 160 is registered for EV_KEYBOARD, so the EV_KEYPRESS list for the same key stays empty.
TEST_F(RoomFlowTest, KeyEventListsHoldEveryKeyCode) {
    object("obj_keys");
    const struct {
        int32_t type, key;
    } keys[] = {{EV_KEYBOARD, 65}, {EV_KEYBOARD, 160}, {EV_KEYPRESS, 188}, {EV_KEYRELEASE, 255}};
    for (const auto& k : keys) on(0, k.type, k.key);
    room("rm");
    Load();
    for (const auto& k : keys)
        EXPECT_EQ(object_list_for(k.type, k.key), (std::vector<int32_t>{0})) << k.type << "." << k.key;
    EXPECT_TRUE(object_list_for(EV_KEYPRESS, 160).empty());
}

// The event is asked for with obj_b (2) as the other object, for which obj_a has no handler. The
// search goes on to obj_b's parent, finds the handler for 1, and runs it with 1 as the event
// number, hence 4.1 and not 4.2.
TEST_F(RoomFlowTest, ACollisionHandlerForTheOthersParentRunsWithThatParentAsNumber) {
    object("obj_a");
    object("obj_p");
    object("obj_b", 1);
    on(0, EV_COLLISION, 1);
    room("rm");
    place(0, 0);
    Load();
    CInstance* a = active()[0];
    PerformEvent(a, a, 0, EV_COLLISION, 2);
    EXPECT_EQ(event_log(), (Log{"4.1@obj_a:100000"}));
    // Pairs with the parent and with its child.
    ASSERT_EQ(collision_pairs().size(), 2u);
    EXPECT_EQ(collision_pairs()[1].b, 2);
    EXPECT_NE(Object_Get(0)->flags & OBJECT_COLLISIONS, 0u);
}

void SetAlarm3(CInstance* self, CInstance*) {
    self->set_alarm(0, 3);
    self->set_alarm(5, 2);  // no handler: never counts down
}

// Alarm 0 goes 3, 2, 1 over the first two steps and reaches 0 in the third, where it fires. Alarm
// 5 has no handler on the object and so keeps its 2 through all four steps.
TEST_F(RoomFlowTest, AnAlarmFiresInTheThirdAlarmPassAndCountsOnlyWithAHandler) {
    object("obj_a");
    on(0, EV_CREATE, 0, &SetAlarm3);
    on(0, EV_ALARM, 0);
    room("rm");
    place(0, 0);
    Load();
    CInstance* a = active()[0];
    DoAStep();
    DoAStep();
    EXPECT_TRUE(event_log().empty());
    EXPECT_EQ(a->get_alarm(0), 1);
    DoAStep();
    EXPECT_EQ(event_log(), (Log{"2.0@obj_a:100000"}));
    EXPECT_EQ(a->get_alarm(0), 0);
    // One more pass takes the alarm from 0 to -1 without firing it again, which the log size of 1
    // confirms.
    DoAStep();
    EXPECT_EQ(a->get_alarm(0), -1);
    EXPECT_EQ(a->get_alarm(5), 2);
    EXPECT_EQ(a->get_alarm(12), -1);
    EXPECT_EQ(event_log().size(), 1u);
}

void SetAlarmById(CInstance* self, CInstance*) {
    self->set_alarm(0, self->id == 100000 ? 3 : self->id == 100001 ? 1 : 5);
}
// The second instance's firing sets the alarms of the one after it and the one before it to 1.
void SetNeighboursAlarms(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    // Other instances fire this handler as well. Without the check, 100002 firing in the same pass
    // would set its own alarm back to 1, and the values expected after the step would not hold.
    if (self->id != 100001) return;
    instance_find_by_id(100002)->set_alarm(0, 1);
    instance_find_by_id(100000)->set_alarm(0, 1);
}

TEST_F(RoomFlowTest, AnAlarmPassCountsEachInstanceDownOnceInListOrder) {
    object("obj_a");
    on(0, EV_CREATE, 0, &SetAlarmById);
    on(0, EV_ALARM, 0, &SetNeighboursAlarms);
    room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0);
    Load();
    CInstance* first = instance_find_by_id(100000);
    CInstance* second = instance_find_by_id(100001);
    CInstance* third = instance_find_by_id(100002);
    DoAStep();
    // The second fires at 1; the third, set to 1 by it and not yet reached, fires in the same
    // pass; the first, already counted down, waits for the next.
    EXPECT_EQ(event_log(), (Log{"2.0@obj_a:100001", "2.0@obj_a:100002"}));
    EXPECT_EQ(first->get_alarm(0), 1);
    EXPECT_EQ(second->get_alarm(0), 0);
    EXPECT_EQ(third->get_alarm(0), 0);
    event_log().clear();
    // Second pass: the first instance goes from the 1 it was given to 0 and fires, while the other
    // two go from 0 to -1 silently.
    DoAStep();
    EXPECT_EQ(event_log(), (Log{"2.0@obj_a:100000"}));
    EXPECT_EQ(first->get_alarm(0), 0);
    EXPECT_EQ(second->get_alarm(0), -1);
    EXPECT_EQ(third->get_alarm(0), -1);
}

// Handlers bound to events get only self and other, so the flag has to live outside them. It
// outlasts a test, and the test clears it before Load so that the spawn happens again on a
// repeated run.
bool g_spawned = false;
void SpawnOnce(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    if (!g_spawned) create_instance(1, 0, 0);
    g_spawned = true;
}

// The new instance's Create runs at once, inside the spawner's Step. The Step pass under way does
// not visit it, but the End Step pass later in the same frame does, so 3.2 appears in the first
// log and 3.0 only in the second.
TEST_F(RoomFlowTest, AnInstanceMadeDuringAPassSkipsThatPassButGetsTheNext) {
    object("obj_spawner");
    object("obj_new");
    g_spawned = false;
    on(0, EV_STEP, 0, &SpawnOnce);
    on(1, EV_CREATE, 0);
    on(1, EV_STEP, 0);
    on(1, EV_STEP, 2);
    room("rm");
    place(0, 0);
    Load();
    DoAStep();
    // Ids made at run time follow the header's last instance id.
    EXPECT_EQ(event_log(), (Log{"3.0@obj_spawner:100000", "0.0@obj_new:100001", "3.2@obj_new:100001"}));
    event_log().clear();
    DoAStep();
    EXPECT_EQ(event_log(), (Log{"3.0@obj_spawner:100000", "3.0@obj_new:100001", "3.2@obj_new:100001"}));
    EXPECT_EQ(frame_step_counters().frame_counter, 2);
}

// Only Create writes this value. Finding 42 after a room switch that logs no Create therefore
// means the variable was carried along with the instance.
void Remember(CInstance* self, CInstance*) {
    *self->get_slot(0) = 42.0;
}

TEST_F(RoomFlowTest, ARoomSwitchCarriesPersistentInstancesWithoutCreationEvents) {
    project_.instanceVariables = {"kept"};
    object("obj_keeper").persistent = true;
    object("obj_local");
    on(0, EV_CREATE, 0, &Remember);
    on(0, EV_OTHER, EV_ROOM_START);
    on(0, EV_OTHER, EV_ROOM_END);
    on(1, EV_OTHER, EV_ROOM_END);
    room("rm_a");
    room("rm_b");
    place(0, 0, 5, 6);
    place(0, 1);
    place(1, 1);
    Load();
    CInstance* keeper = InstanceStore::find(100000);
    ASSERT_NE(keeper, nullptr);
    // A value the room data does not hold: a keeper made afresh from its record would stand at 5.
    keeper->x() = 77;
    event_log().clear();
    switch_room(1);
    EXPECT_EQ(event_log(), (Log{"7.5@obj_keeper:100000", "7.5@obj_local:100001", "7.4@obj_keeper:100000"}));
    EXPECT_EQ(room_current_index(), 1);
    // Looked up by id again, so the checks do not rest on the pointer from before the switch.
    keeper = InstanceStore::find(100000);
    ASSERT_NE(keeper, nullptr);
    EXPECT_FLOAT_EQ(keeper->x(), 77);
    EXPECT_EQ(keeper->get_slot(0)->real, 42.0);
    EXPECT_TRUE(keeper->carried_over);  // only the creation order of a room clears it
    EXPECT_EQ(InstanceStore::find(100001), nullptr);
    // The carried keeper and the obj_local placed in rm_b.
    EXPECT_EQ(active().size(), 2u);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 1u);
    EXPECT_EQ(carried_instance_count(), 0);
}

// Unlike the test before, the keeper returns to the very room that places it, so it is in that
// room's creation order. Going through that order skips its Create and clears carried_over, which
// is why the flag ends false here.
TEST_F(RoomFlowTest, AKeptPlacedPersistentInstanceSkipsItsCreationEventsOnReturn) {
    object("obj_keeper").persistent = true;
    on(0, EV_CREATE, 0);
    room("rm_a");
    room("rm_b");
    place(0, 0);
    Load();
    switch_room(1);
    switch_room(0);
    // Made again from the room's data, then overwritten by the carried copy: one Create only.
    EXPECT_EQ(event_log(), (Log{"0.0@obj_keeper:100000"}));
    EXPECT_EQ(active().size(), 1u);
    EXPECT_FALSE(active()[0]->carried_over);
}

// While rm_b is played, the kept instance is off both the id map and its object's list, so nothing
// finds it by either way. Returning puts the same state back: x is still 12, not the placed 0, and
// Room Start runs a second time without another Create.
TEST_F(RoomFlowTest, APersistentRoomKeepsItsInstancesAndRunsNoCreationAgain) {
    object("obj_a");
    on(0, EV_CREATE, 0);
    on(0, EV_OTHER, EV_ROOM_START);
    room("rm_a").persistent = true;
    room("rm_b");
    place(0, 0);
    Load();
    active()[0]->x() = 12;
    switch_room(1);
    EXPECT_EQ(InstanceStore::find(100000), nullptr);
    EXPECT_TRUE(InstanceStore::of_object(Object_Get(0)).empty());
    switch_room(0);
    EXPECT_EQ(event_log(), (Log{"0.0@obj_a:100000", "7.4@obj_a:100000", "7.4@obj_a:100000"}));
    ASSERT_NE(InstanceStore::find(100000), nullptr);
    EXPECT_FLOAT_EQ(InstanceStore::find(100000)->x(), 12);
}

// Destroying runs the events and marks the instance, but the active list still counts it until the
// purge. A second destroy of a marked instance runs no events and leaves the deletion count at 1.
TEST_F(RoomFlowTest, DestroyedInstancesStayInTheListUntilThePurge) {
    object("obj_a");
    on(0, EV_DESTROY, 0);
    on(0, EV_CLEANUP, 0);
    on(0, EV_STEP, 0);
    room("rm");
    place(0, 0);
    place(0, 0);
    Load();
    CInstance* first = active()[0];
    destroy_instance(first);
    destroy_instance(first);  // once only
    EXPECT_EQ(event_log(), (Log{"1.0@obj_a:100000", "12.0@obj_a:100000"}));
    EXPECT_EQ(active().size(), 2u);
    EXPECT_EQ(instance_deletion_count(), 1);
    event_log().clear();
    HandleStep(0);  // the marked instance gets no event
    EXPECT_EQ(event_log(), (Log{"3.0@obj_a:100001"}));
    purge_deleted_instances(Run_Room);
    EXPECT_EQ(active().size(), 1u);
    EXPECT_EQ(InstanceStore::find(100000), nullptr);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 1u);
}

// Past 250 deletions the purge takes the instances off their objects' lists in one pass per
// object: what stays keeps its order, on its own object's list and its ancestors'.
TEST_F(RoomFlowTest, AMassPurgeLeavesTheSurvivorsOnEveryListInOrder) {
    object("obj_parent");
    object("obj_child", 0);
    room("rm");
    for (int n = 0; n < 600; ++n) place(0, n % 3 == 0 ? 0 : 1);
    Load();
    std::vector<CInstance*> parents, children;
    int n = 0;
    for (CInstance* i : active()) {
        // One in four stays: of 600 instances, 150 survive and 450 are marked, well past the 250
        // at which the purge changes its way of working. The steps of 3 and 4 do not line up, so
        // both objects lose and keep instances.
        if (n++ % 4 != 0) {
            destroy_instance(i);
        } else {
            (i->object_index == 0 ? parents : children).push_back(i);
        }
    }
    ASSERT_GT(instance_deletion_count(), 250);
    purge_deleted_instances(Run_Room);
    EXPECT_EQ(active().size(), parents.size() + children.size());
    // The object lists are expected in id order, which is the order of creation here. The sort
    // matters most for everyone, where all parents are put ahead of all children although their
    // ids interleave.
    const auto by_id = [](std::vector<CInstance*> list) {
        std::sort(list.begin(), list.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
        return list;
    };
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).instances(), by_id(parents));
    EXPECT_EQ(InstanceStore::of_object(Object_Get(1)).instances(), by_id(children));
    std::vector<CInstance*> everyone = parents;
    everyone.insert(everyone.end(), children.begin(), children.end());
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).instances(), by_id(everyone));
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(1)).instances(), by_id(children));
    for (CInstance* i : active()) EXPECT_FALSE(i->off_object_lists);
}

std::vector<std::string> g_reports;
// Takes the place of the report handler so a test can read the text of a report. The list is
// shared by several tests, and each clears it before installing this.
void CaptureReport(const char* text, bool) {
    g_reports.push_back(text);
}

// Logs before creating, so that each level that does run leaves one entry even though the levels
// nest.
void CreateAnother(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    create_instance(0, 0, 0);
}

// The first Create makes the second instance, whose Create makes the third, and so on. Create
// number 33 is refused with a single report, but its instance already exists by then: 32 log
// entries, 33 active instances. The depth must be back at 0 afterwards, or later events would
// start partway to the limit.
TEST_F(RoomFlowTest, ACreateEventThatCreatesItsOwnObjectStopsAtThirtyTwoLevels) {
    object("obj_loop");
    on(0, EV_CREATE, 0, &CreateAnother);
    room("rm");
    Load();
    g_reports.clear();
    ErrorReportHandler saved = error_set_report_handler(&CaptureReport);
    create_instance(0, 0, 0);
    error_set_report_handler(saved);
    EXPECT_EQ(event_log().size(), 32u);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(
        g_reports[0].find("PerformEvent recursion depth failure - check for infinite loops, check objects "
                          "for parenting"),
        std::string::npos);
    EXPECT_EQ(event_depth(), 0);
    EXPECT_EQ(active().size(), 33u);
}

TEST_F(RoomFlowTest, OnlySomeEventsRunWhileARoomChangeIsPending) {
    object("obj_a");
    object("obj_p").persistent = true;
    for (size_t o : {0u, 1u}) {
        on(o, EV_STEP, 0);
        on(o, EV_ALARM, 1);
    }
    room("rm");
    place(0, 0);
    place(0, 1);
    Load();
    // Room 0 is the room already being played; a pending change filters events even when it leads
    // to the same room.
    pending_room_set(0);
    for (CInstance* i : active()) {
        perform_event_on_instance(i, i, EV_STEP, 0);
        perform_event_on_instance(i, i, EV_ALARM, 1);
    }
    perform_event_all(EV_ALARM, 1);
    pending_room_set(ROOM_NONE);
    // Step is refused to both instances, and Alarm is refused to the one that is not persistent.
    // Alarm is asked for twice, directly and by a broadcast, yet the persistent instance logs it
    // only once.
    EXPECT_EQ(event_log(), (Log{"2.1@obj_p:100001"}));
}

void StepToRoomB(CInstance*, CInstance*) {
    pending_room_set(1);
}

// Begin Step asks for rm_b, so the Step handler never logs and the frame is not counted. DoAStep
// leaves the request pending: carrying it out is the work of its caller, as the main loop tests
// below show.
TEST_F(RoomFlowTest, ARoomChangeInBeginStepStopsTheStep) {
    object("obj_a");
    on(0, EV_STEP, 1, &StepToRoomB);
    on(0, EV_STEP, 0);
    room("rm_a");
    room("rm_b");
    place(0, 0);
    Load();
    DoAStep();
    EXPECT_TRUE(event_log().empty());
    EXPECT_EQ(frame_step_counters().frame_counter, 0);
    EXPECT_EQ(pending_room(), 1);
}

// The macro defines the routine and a run entry with the suffix _run, both of which the test below
// binds. Inside WITH, self is the instance being visited, so the log shows the visited ids and not
// the caller's.
GAME_EVENT(obj_base, Step, 0) {
    WITH(0) {
        event_log().push_back("with:" + std::to_string(self.get()->id));
    }
}

TEST_F(RoomFlowTest, WithOverAnObjectVisitsItsDescendantsButNotMarkedInstances) {
    object("obj_base");
    object("obj_child", 0);
    // The routine's own name says Step_0, but it is bound to subtype 2. That works because the
    // fixture registers it under a name built from the object, type and subtype given here.
    on(0, EV_STEP, 2, &pvl_Object_obj_base_Step_0, &pvl_Object_obj_base_Step_0_run);
    room("rm");
    place(0, 1);
    place(0, 0);
    place(0, 1);
    Load();
    destroy_instance(InstanceStore::find(100002));
    event_log().clear();
    CInstance* base = InstanceStore::find(100001);
    PerformEvent(base, base, 0, EV_STEP, 2);
    // Sorted because the test is about which instances are visited, not in what order.
    Log seen = event_log();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Log{"with:100000", "with:100001"}));
}

TEST_F(RoomFlowTest, InstanceCopyTakesStateIdAndVariables) {
    project_.instanceVariables = {"name"};
    object("obj_a");
    object("obj_b");
    room("rm");
    place(0, 1);
    Load();
    CInstance* source = active()[0];
    source->set_alarm(3, 9);
    source->hspeed() = 2;
    source->carried_over = true;
    *source->get_slot(0) = "pilot";
    const int32_t refs = source->get_slot(0)->text->ref_count;
    // Held by unique_ptr, so both hand-made instances are freed as the test body ends, before
    // TearDown frees the object lists.
    const auto copy_made = std::make_unique<CInstance>(1, 1, 5, 0, true);
    CInstance& copy = *copy_made;
    // Source and copy both have the flag set, so finding it false afterwards can only mean that
    // assign clears it and does not copy it.
    copy.carried_over = true;
    copy.assign(*source, true);
    EXPECT_EQ(copy.id, source->id);
    EXPECT_EQ(copy.get_alarm(3), 9);
    EXPECT_FLOAT_EQ(copy.hspeed(), 2);
    EXPECT_FALSE(copy.carried_over);
    // The copy shares the text and adds one reference to it; the characters are not duplicated.
    EXPECT_EQ(source->get_slot(0)->text->ref_count, refs + 1);
    // The copy has become an instance of the source's object: obj_b's list holds source and copy,
    // and obj_a's list holds nothing.
    EXPECT_TRUE(InstanceStore::of_object(Object_Get(0)).empty());
    EXPECT_EQ(InstanceStore::of_object(Object_Get(1)).size(), 2u);
    const auto detached_made = std::make_unique<CInstance>(0, 0, 6, 0, false);
    CInstance& detached = *detached_made;
    detached.assign(*source, false);
    // Constructed and assigned with false, this one stays off the object lists, so the count
    // remains 2.
    EXPECT_EQ(InstanceStore::of_object(Object_Get(1)).size(), 2u);
}

}  // namespace

namespace {

TEST_F(RoomFlowTest, TheMainLoopPassWritesASpeedOfZeroAsOneAndActsOnRoomCodes) {
    object("obj_a");
    on(0, EV_CREATE, 0);
    room("rm_a").speed = 0;
    room("rm_b");
    room("rm_c");
    place(0, 0);
    Load();
    CommandLine_Options().alternate_sync_method = true;  // no waiting in the pass
    game_running_set(1);
    // The pass itself writes the 0 back as 1 on the room in play, so the room holds a usable speed
    // from then on.
    EXPECT_EQ(run_main_tick(), 1);
    EXPECT_EQ(Run_Room->speed, 1);
    pending_room_set(2);
    run_main_tick();
    EXPECT_EQ(room_current_index(), 2);
    EXPECT_EQ(Room_OrderNext(0), 1);
    EXPECT_EQ(Room_OrderPrevious(2), 1);
    EXPECT_EQ(Room_OrderPrevious(7), 1);  // not in the order: the second-to-last
    EXPECT_EQ(Room_OrderNext(7), 1);      // the second
    event_log().clear();
    // From here the room number is a code and not an index. The same pass acts on it: a restart
    // ends the game and starts it again, leaving it running, while the game-end code sets the run
    // state to 0.
    pending_room_set(ROOM_RESTART);
    run_main_tick();
    // The game started again in its first room, which made its instance afresh.
    EXPECT_EQ(room_current_index(), 0);
    EXPECT_EQ(event_log(), (Log{"0.0@obj_a:100000"}));
    EXPECT_EQ(game_running(), 1);
    pending_room_set(ROOM_GAME_END);
    run_main_tick();
    EXPECT_EQ(game_running(), 0);
    CommandLine_Options().alternate_sync_method = false;
}

}  // namespace

namespace {

// A room added at run time takes the next free index and is named after it, here 2 with two rooms
// loaded. Copies have their own instance records, so adding to one must not show in the room it
// was taken from.
TEST_F(RoomFlowTest, RoomsMadeWhileTheGameRunsKeepTheirOwnRecords) {
    object("obj_a");
    on(0, EV_CREATE, 0);
    RoomResource& first = room("rm_a");
    first.physics = true;
    first.gravityX = 9.8f;
    first.gravityY = -0.5f;
    room("rm_b");
    place(1, 0);
    Load();
    // Gravity keeps its fraction.
    EXPECT_FLOAT_EQ(Room_Get(0)->gravity_x, 9.8f);
    EXPECT_FLOAT_EQ(Room_Get(0)->gravity_y, -0.5f);
    const int32_t added = room_add_direct();
    EXPECT_EQ(added, 2);
    EXPECT_STREQ(Room_GetName(added), "__newroom2");
    const CRoom* fresh = Room_Get(added);
    EXPECT_EQ(fresh->width, 640);
    EXPECT_EQ(fresh->speed, 30);
    EXPECT_EQ(fresh->colour, 0xC0C0C0u);
    EXPECT_TRUE(fresh->instances.empty());

    const int32_t copy = room_duplicate_direct(1);
    EXPECT_EQ(copy, 3);
    EXPECT_EQ(room_duplicate_direct(17), -1);
    // The header's last id was that of the one placed instance.
    EXPECT_EQ(Room_Get(copy)->add_instance_record(3.7f, -2.5f, 0), 100001);
    EXPECT_EQ(Room_Get(1)->instances.size(), 1u);
    EXPECT_EQ(Room_Get(copy)->instances.size(), 2u);
    // Coordinates lose their fraction toward zero: 3.7 becomes 3 and -2.5 becomes -2, where
    // rounding down would give -3.
    EXPECT_EQ(Room_Get(copy)->instances[1].x, 3);
    EXPECT_EQ(Room_Get(copy)->instances[1].y, -2);

    EXPECT_FALSE(room_assign_direct(0, 17));
    EXPECT_TRUE(room_assign_direct(2, copy));
    // Assigning replaces the room's contents, the two instance records among them, but the room
    // keeps its own name.
    EXPECT_STREQ(Room_GetName(2), "__newroom2");
    EXPECT_EQ(Room_Get(2)->instances.size(), 2u);

    event_log().clear();
    switch_room(2);
    EXPECT_EQ(event_log(), (Log{"0.0@obj_a:100000", "0.0@obj_a:100001"}));
}

}  // namespace

namespace {

TEST_F(RoomFlowTest, InstanceCreateAndDestroyBuiltins) {
    object("obj_a");
    object("obj_b", 0);
    on(0, EV_CREATE, 0);
    on(0, EV_DESTROY, 0);
    on(0, EV_CLEANUP, 0);
    room("rm");
    place(0, 1);
    place(0, 1);
    Load();
    g_reports.clear();
    ErrorReportHandler saved = error_set_report_handler(&CaptureReport);
    ScriptValue result;
    ScriptValue args[3] = {ScriptValue(1.0), ScriptValue(2.0), ScriptValue(9.0)};
    // The arguments are x, y and object index. Object 9 does not exist, so the call makes nothing,
    // returns -1 and reports once.
    F_instance_create(result, nullptr, nullptr, 3, args);
    EXPECT_EQ(result.real, -1.0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("Creating instance for non-existing object: 9"), std::string::npos);
    args[2] = 1.0;
    F_instance_create(result, nullptr, nullptr, 3, args);
    error_set_report_handler(saved);
    EXPECT_EQ(result.real, 100002.0);
    CInstance* made = InstanceStore::find(100002);
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->y(), 2);
    EXPECT_TRUE(made->created);
    event_log().clear();
    // Without events: only Clean Up; the object target reaches the child's instances.
    ScriptValue destroy_args[2] = {ScriptValue(0.0), ScriptValue(0.0)};
    // The first 0 names obj_a, the second turns the Destroy event off. All three instances are of
    // obj_b, so they are reached only because obj_a is its parent, and each logs 12.0 with no 1.0.
    F_instance_destroy(result, made, made, 2, destroy_args);
    EXPECT_EQ(event_log(), (Log{"12.0@obj_a:100000", "12.0@obj_a:100001", "12.0@obj_a:100002"}));
    EXPECT_EQ(instance_deletion_count(), 3);
    event_log().clear();
    F_instance_destroy(result, made, made, 0, nullptr);  // marked: nothing more
    EXPECT_TRUE(event_log().empty());
}

}  // namespace

namespace {

void AskForRoomB(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    pending_room_set(1);
}

TEST_F(RoomFlowTest, ARoomChangeAskedWhileTheFirstRoomStartsIsCarriedOutAtOnce) {
    object("obj_asker");
    object("obj_late");
    on(0, EV_CREATE, 0, &AskForRoomB);
    on(1, EV_CREATE, 0);
    on(1, EV_OTHER, EV_GAME_START);
    room("rm_a");
    room("rm_b");
    place(0, 0);
    place(0, 1, 0, 0, &CreationCode);
    place(1, 1);
    Load();
    // The late instance's Create is filtered out, its creation code still runs; Game Start is
    // not broadcast; then the game moves on to rm_b.
    EXPECT_EQ(event_log(), (Log{"0.0@obj_asker:100000", "code:100001", "0.0@obj_late:100002"}));
    // No step and no main loop pass has run at this point: starting the game carried out the
    // change before Load returned.
    EXPECT_EQ(room_current_index(), 1);
    EXPECT_EQ(pending_room(), ROOM_NONE);
}

// Room End and Game End go to both instances, but Clean Up comes only to the persistent one,
// between the two. The local instance still gets its Game End after that.
TEST_F(RoomFlowTest, TheGameEndsWithRoomEndThenCleanUpOfPersistentInstancesThenGameEnd) {
    object("obj_keeper").persistent = true;
    object("obj_local");
    for (size_t o : {0u, 1u}) {
        on(o, EV_OTHER, EV_ROOM_END);
        on(o, EV_CLEANUP, 0);
        on(o, EV_OTHER, EV_GAME_END);
    }
    room("rm");
    place(0, 0);
    place(0, 1);
    Load();
    // A pending change normally filters events, as shown above. Ending the game must lift it for
    // its own broadcasts, and setting it first puts that to the test.
    pending_room_set(ROOM_GAME_END);
    end_game();
    EXPECT_EQ(event_log(), (Log{"7.5@obj_keeper:100000", "7.5@obj_local:100001", "12.0@obj_keeper:100000",
                                "7.3@obj_keeper:100000", "7.3@obj_local:100001"}));
    EXPECT_EQ(pending_room(), ROOM_GAME_END);  // put back after the events
    EXPECT_EQ(Run_Room, nullptr);
    EXPECT_EQ(InstanceStore::find(100000), nullptr);
    EXPECT_TRUE(InstanceStore::of_object(Object_Get(0)).empty());
    pending_room_set(ROOM_NONE);
}

TEST_F(RoomFlowTest, TheGameEndPutsTextDrawingWindowAndRenderStatesBack) {
    object("obj_a");
    room("rm");
    Load();
    // These calls move each state away from the value checked for it below, for example horizontal
    // alignment from 0 to 2 and alpha to one half, so that a restart which left one alone would be
    // noticed.
    text_set_halign(2);
    text_set_valign(1);
    draw_set_colour_direct(0x00FF00);
    draw_set_alpha_direct(0.5);
    blend_mode_set_preset(1);
    d3d_set_fog_direct(true, 0xFF, 10, 100);
    // Picks the opposite of what the game options ask for: hidden when they show the cursor, the
    // arrow when they hide it. Either way the value has to change for the check below to pass.
    window_set_cursor_direct(GameOptions_Get().show_cursor ? -1 : 0);
    CommandLine_Options().alternate_sync_method = true;  // no waiting in the pass
    game_running_set(1);
    pending_room_set(ROOM_RESTART);
    run_main_tick();
    game_running_set(0);
    CommandLine_Options().alternate_sync_method = false;
    EXPECT_EQ(text_get_font(), -1);
    EXPECT_EQ(text_get_halign(), 0);
    EXPECT_EQ(text_get_valign(), 0);
    // The packed game's options make white the default colour.
    EXPECT_EQ(draw_colour_argb(), 0xFFFFFFFFu);
    EXPECT_EQ(draw_alpha_byte(), 255u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsSrcBlend), 5u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsDestBlend), 6u);
    EXPECT_FALSE(draw_state_settings().fog_enabled);
    // The game's cursor: the arrow, or none when the game options hide it.
    EXPECT_EQ(window_get_cursor_direct(), GameOptions_Get().show_cursor ? 0 : -1);
    EXPECT_EQ(room_current_index(), 0);
}

TEST_F(RoomFlowTest, AnEventMayDeleteItsOwnObject) {
    object("obj_a");
    object("obj_b");
    on(0, EV_STEP, 0, [](CInstance* self, CInstance* other) {
        // Logged first, while the object still exists, since the log entry contains its name.
        LogEvent(self, other);
        ScriptValue index(self->object_index), none;
        F_object_delete(none, self, other, 1, &index);
    });
    on(0, EV_STEP, 1);
    on(1, EV_STEP, 0);
    on(0, EV_COLLISION, 1);
    room("rm");
    place(0, 0);
    place(0, 0);
    place(0, 1);
    Load();
    DoAStep();
    DoAStep();
    EXPECT_EQ(Object_Get(0), nullptr);
    // Counted in place of comparing the whole log, which also holds the Begin Step entries.
    // Instance 100000 logs its Step once and never again, as its object is gone by the second
    // step; obj_b's instance, later in the same pass, logs in both steps.
    EXPECT_EQ(std::count(event_log().begin(), event_log().end(), "3.0@obj_a:100000"), 1);
    EXPECT_EQ(std::count(event_log().begin(), event_log().end(), "3.0@obj_b:100002"), 2);
}

// The step pass finds each object's handler once; a handler that cuts its object off from the
// parent holding it leaves the object's later instances without one in the same pass.
TEST_F(RoomFlowTest, AParentCutOffDuringAPassTakesTheHandlerFromTheLaterInstances) {
    object("obj_base");
    object("obj_child", 0);
    on(0, EV_STEP, 0, [](CInstance* self, CInstance* other) {
        LogEvent(self, other);
        // Child 1 gets parent -1, meaning none. Both instances are of obj_child and have Step only
        // through obj_base, so after the first has run nothing is left for the second to run.
        ScriptValue arguments[2] = {ScriptValue(1.0), ScriptValue(-1.0)}, none;
        F_object_set_parent(none, self, other, 2, arguments);
    });
    room("rm");
    place(0, 1);
    place(0, 1);
    Load();
    event_log().clear();
    HandleStep(0);
    EXPECT_EQ(event_log(), (Log{"3.0@obj_base:100000"}));
}

TEST_F(RoomFlowTest, HeadlessRunsEndRightAfterTheFirstRoomCreationCode) {
    object("obj_a");
    on(0, EV_OTHER, EV_ROOM_START);
    on(0, EV_STEP, 0);
    on(0, EV_OTHER, EV_GAME_END);
    RoomResource& r = room("rm");
    r.hasCreationCode = true;
    routines_["pvl_Room_rm_Create"] = &RoomCode;
    place(0, 0);
    // Loaded without starting, because the headless option has to be set before Run_Start enters
    // the first room.
    Load(false);
    CommandLine_Options().headless = true;
    game_running_set(0);
    Run_Start();
    // No Room Start and no step: the run state tells the main loop to stop, the game ends in order.
    EXPECT_EQ(event_log(), (Log{"room code"}));
    EXPECT_EQ(game_running(), 0);
    EXPECT_EQ(pending_room(), ROOM_GAME_END);
    end_game();
    EXPECT_EQ(event_log(), (Log{"room code", "7.3@obj_a:100000"}));
    CommandLine_Options().headless = false;
}

TEST_F(RoomFlowTest, AHeadlessRunEndsAlsoWhenARoomWithCreationCodeIsEnteredLater) {
    object("obj_a");
    on(0, EV_OTHER, EV_ROOM_START);
    room("rm_first");
    RoomResource& r = room("rm_second");
    r.hasCreationCode = true;
    routines_["pvl_Room_rm_second_Create"] = &RoomCode;
    place(0, 0);
    place(1, 0);
    Load(false);
    CommandLine_Options().headless = true;
    CommandLine_Options().alternate_sync_method = true;  // no waiting in the pass
    game_running_set(0);
    Run_Start();
    // The first room has no creation code, so the headless run goes on past its Room Start. Only
    // entering rm_second, whose code runs, stops it, and that room's Room Start is not logged.
    EXPECT_EQ(game_running(), 1);
    pending_room_set(1);
    run_main_tick();
    EXPECT_EQ(event_log(), (Log{"7.4@obj_a:100000", "room code"}));
    EXPECT_EQ(game_running(), 0);
    CommandLine_Options().headless = false;
    CommandLine_Options().alternate_sync_method = false;
}

}  // namespace

namespace {

TEST_F(RoomFlowTest, OutsideRoomComesOncePerLeavingAndOutsideViewEveryStep) {
    object("obj_a");
    on(0, EV_OTHER, EV_OUTSIDE_ROOM);
    // Subtype 40 belongs to view 0 and 41 to view 1.
    on(0, EV_OTHER, 40);
    on(0, EV_OTHER, 41);  // view 1 is not visible
    RoomResource& r = room("rm");
    r.viewsEnabled = true;
    r.views[0].visible = true;
    r.views[0].wView = 200;
    r.views[0].hView = 480;
    place(0, 0, 630, 10);
    Load();
    CInstance* a = active()[0];
    a->hspeed() = 20;
    DoAStep();  // 650: outside the room and the view
    DoAStep();  // 670
    a->hspeed() = 0;
    // Coming back inside makes Outside Room ready again. The four steps log 7.0 and 7.40, then
    // 7.40 alone, then nothing, then both once more.
    a->x() = 100;
    DoAStep();  // inside both
    a->x() = 700;
    DoAStep();
    EXPECT_EQ(event_log(), (Log{"7.0@obj_a:100000", "7.40@obj_a:100000", "7.40@obj_a:100000",
                                "7.0@obj_a:100000", "7.40@obj_a:100000"}));
    EXPECT_FLOAT_EQ(a->xprevious(), 700);  // taken at the start of the step
}

}  // namespace

namespace {

void AlarmNextStep(CInstance* self, CInstance*) {
    self->set_alarm(0, 1);
}
void DestroySelf(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    destroy_instance(self);
}
// Writes how many instances are active at drawing time. End Step destroys the only one, so 0 here
// shows that the purge came before the drawing.
void DrawHook() {
    event_log().push_back("draw " + std::to_string(Run_Room->active.count()));
}
bool MotionHook(bool) {
    event_log().push_back("motion");
    return false;
}
void CollisionHook() {
    event_log().push_back("collisions");
}

TEST_F(RoomFlowTest, AStepRunsItsPassesInTheFixedOrderAndPurgesBeforeDrawing) {
    object("obj_a");
    on(0, EV_CREATE, 0, &AlarmNextStep);
    on(0, EV_ALARM, 0);
    on(0, EV_STEP, 2, &DestroySelf);
    on(0, EV_STEP, 0);
    on(0, EV_STEP, 1);
    room("rm");
    place(0, 0);
    Load();
    FrameStepHooks saved = frame_step_hooks();
    // Replaced after Load and only for one step, so the log shows where motion, collisions and
    // drawing fall among the event passes.
    frame_step_hooks().draw_room = &DrawHook;
    frame_step_hooks().motion = &MotionHook;
    frame_step_hooks().collisions = &CollisionHook;
    // SetUp turns draw events off, and this test needs the step to reach its drawing.
    draw_set_events_enabled(true);
    DoAStep();
    frame_step_hooks() = saved;
    EXPECT_EQ(event_log(), (Log{"3.1@obj_a:100000", "2.0@obj_a:100000", "3.0@obj_a:100000", "motion",
                                "collisions", "3.2@obj_a:100000", "draw 0"}));
    EXPECT_EQ(frame_step_counters().frame_counter, 1);
}

}  // namespace

namespace {

void ChangeOnRoomEnd(CInstance* self, CInstance*) {
    self->change_object(0);
}

TEST_F(RoomFlowTest, AChangeQueuedByAnInstanceLeftBehindDoesNotOutliveIt) {
    object("obj_a");
    object("obj_b");
    on(1, EV_OTHER, EV_ROOM_END, &ChangeOnRoomEnd);
    room("rm_a");
    room("rm_b");
    place(0, 1);
    place(1, 0);
    Load();
    switch_room(1);  // obj_b's instance queues a change, then goes with its room
    // This is where queued object changes are applied. Had the change outlived its instance, it
    // would be carried out now on something that left with rm_a; the counts show only rm_b's own
    // obj_a instance.
    UpdateActiveLists();
    EXPECT_EQ(active().size(), 1u);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 1u);
    EXPECT_TRUE(InstanceStore::of_object(Object_Get(1)).empty());
}

}  // namespace

namespace {

void StartTimeline(CInstance* self, CInstance*) {
    self->set_timeline_index(0);
    self->set_timeline_running(true);
}
// The frame counter goes up at the end of a step, so during the first step it still reads 0.
// Adding 1 gives the number of the step under way.
void Moment(CInstance*, CInstance*) {
    event_log().push_back("moment " + std::to_string(g_hot.code.current_event().number) + " in step " +
                          std::to_string(frame_step_counters().frame_counter + 1));
}

// The position starts at 0 and gains 1 a step. Moment 0 therefore runs in step 1 and moment 10 in
// step 11, and twelve steps leave the position at 12.
TEST_F(RoomFlowTest, TimelineMomentsRunWhenThePositionPassesTheirStep) {
    object("obj_a");
    on(0, EV_CREATE, 0, &StartTimeline);
    TimelineResource t;
    t.name = "tl_a";
    t.moments = {{0, -1}, {10, -1}};
    project_.timelines.push_back(t);
    routines_["pvl_Timeline_tl_a_0"] = &Moment;
    routines_["pvl_Timeline_tl_a_10"] = &Moment;
    room("rm");
    place(0, 0);
    Load();
    for (int i = 0; i < 12; ++i) DoAStep();
    EXPECT_EQ(event_log(), (Log{"moment 0 in step 1", "moment 10 in step 11"}));
    EXPECT_FLOAT_EQ(active()[0]->timeline_position(), 12);
}

// A time line started between steps, one kept by an instance while it was deactivated, or one kept
// in a persistent room while another was played runs its first moment in the next step after
// steps in which no instance ran one.
enum class TimelineBack { Started, Activated, RoomReturned };
class TimelineAfterStepsWithout : public RoomFlowTest, public ::testing::WithParamInterface<TimelineBack> {};

TEST_P(TimelineAfterStepsWithout, RunsItsFirstMomentInTheNextStep) {
    object("obj_a");
    if (GetParam() != TimelineBack::Started) on(0, EV_CREATE, 0, &StartTimeline);
    TimelineResource t;
    t.name = "tl_a";
    t.moments = {{0, -1}};
    project_.timelines.push_back(t);
    routines_["pvl_Timeline_tl_a_0"] = &Moment;
    room("rm_a").persistent = true;
    room("rm_b");
    place(0, 0);
    Load();
    ScriptValue result, object(0.0);
    if (GetParam() == TimelineBack::Activated)
        F_instance_deactivate_object(result, nullptr, nullptr, 1, &object);
    if (GetParam() == TimelineBack::RoomReturned) switch_room(1);
    // Neither step has a time line to run: it is not started yet, its instance is deactivated, or
    // its room is not in play.
    DoAStep();
    DoAStep();
    EXPECT_TRUE(event_log().empty());
    switch (GetParam()) {
        case TimelineBack::Started:
            StartTimeline(active().at(0), nullptr);
            break;
        case TimelineBack::Activated:
            F_instance_activate_object(result, nullptr, nullptr, 1, &object);
            UpdateActiveLists();
            break;
        case TimelineBack::RoomReturned:
            switch_room(0);
            break;
    }
    // In all three cases the position is still at the start, so moment 0 is due now. The expected
    // step 3 also shows that the frame counter runs on across room switches.
    DoAStep();
    EXPECT_EQ(event_log(), (Log{"moment 0 in step 3"}));
}
INSTANTIATE_TEST_SUITE_P(EachWay, TimelineAfterStepsWithout,
                         ::testing::Values(TimelineBack::Started, TimelineBack::Activated,
                                           TimelineBack::RoomReturned));

}  // namespace

namespace {

TEST_F(RoomFlowTest, CollisionEventsMakeAnArrayUpToTheirLargestSubtype) {
    object("obj_a");
    for (int32_t other : {171, 170, 169}) on(0, EV_COLLISION, other);
    room("rm");
    Load(false);
    const CObject* a = Object_Get(0);
    // The array reaches from 0 to the largest subtype, 171, which makes 172 places. Only 169, 170
    // and 171 are filled; the rest are null, so code that walks the array must expect gaps.
    ASSERT_EQ(a->event_table[EV_COLLISION].size(), 172u);
    int present = 0;
    for (const CEvent* e : a->event_table[EV_COLLISION]) present += e != nullptr;
    EXPECT_EQ(present, 3);
    EXPECT_NE(a->get_event(EV_COLLISION, 170), nullptr);
    EXPECT_EQ(a->get_event(EV_COLLISION, 172), nullptr);
    EXPECT_EQ(a->get_event(EV_STEP, 0), nullptr);
    g_reports.clear();
    ErrorReportHandler saved = error_set_report_handler(&CaptureReport);
    // A subtype past the end or an event the object lacks quietly gives null. A negative subtype
    // also gives null, but is reported as an invalid argument.
    EXPECT_EQ(a->get_event(EV_STEP, -1), nullptr);
    error_set_report_handler(saved);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("Invalid event argument"), std::string::npos);
}

}  // namespace

namespace {

// A moving instance with a sprite meets the room's edge by its box, rounded as the box is (to
// nearest), and its box stays to be computed for the collision pass.
TEST_F(RoomFlowTest, OutsideRoomAndBoundaryFollowTheRoundedBoxOfAMovingInstance) {
    sprite("spr_two", 1);
    object("obj_a").sprite = 0;
    on(0, EV_OTHER, EV_OUTSIDE_ROOM);
    on(0, EV_OTHER, EV_BOUNDARY);
    room("rm");
    place(0, 0, 0, 10);
    Load();
    motion_install_frame_hooks();  // as the program's start does
    CInstance* a = active()[0];
    a->hspeed() = -0.3f;
    std::vector<size_t> events;
    for (int step = 0; step < 3; ++step) {
        DoAStep();
        EXPECT_TRUE(a->bbox_dirty()) << a->x();
        // Keeps the running length of the log, so the result tells in which step an event came:
        // none in the first, two in the second, one in the third.
        events.push_back(event_log().size());
    }
    // The box's one pixel: at -0.3 it rounds to 0, inside; at -0.6 to -1, outside the room (once)
    // and across its edge; at -0.9 the same, without a second Outside Room.
    EXPECT_EQ(events, (std::vector<size_t>{0, 2, 3}));
    EXPECT_EQ(event_log(), (Log{"7.0@obj_a:100000", "7.1@obj_a:100000", "7.1@obj_a:100000"}));
    // The steps left the box marked as out of date, so it is computed here before it is read. At x
    // = -0.9 it rounds to -1.
    frame_step_hooks().update_bbox(a);
    EXPECT_EQ(a->bbox_left, -1);
    EXPECT_EQ(a->bbox_right, -1);
}

// The index gains 1 a step and goes from 3 back to 0 on reaching the frame count of 4. Animation
// End comes with that wrap, in steps 4 and 8, hence two entries.
TEST_F(RoomFlowTest, AFourFrameSpriteEndsItsAnimationEveryFourthStep) {
    sprite("spr_four", 4);
    object("obj_a").sprite = 0;
    on(0, EV_OTHER, EV_ANIMATION_END);
    room("rm");
    place(0, 0, 10, 10);
    Load();
    CInstance* a = active()[0];
    EXPECT_EQ(a->get_image_number(), 4);
    std::vector<float> indices;
    for (int i = 0; i < 8; ++i) {
        DoAStep();
        indices.push_back(a->image_index());
    }
    EXPECT_EQ(indices, (std::vector<float>{1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(event_log(), (Log{"7.7@obj_a:100000", "7.7@obj_a:100000"}));
    // Setting the sprite again keeps an index that lies within its frames and resets one that does
    // not: with 4 frames, 4.5 becomes 0 while 3.9 stays.
    a->image_index() = 4.5f;
    a->set_sprite_index(0);
    EXPECT_FLOAT_EQ(a->image_index(), 0);
    a->image_index() = 3.9f;
    a->set_sprite_index(0);
    EXPECT_FLOAT_EQ(a->image_index(), 3.9f);
}

}  // namespace

}  // namespace room_flow_test
}  // namespace
