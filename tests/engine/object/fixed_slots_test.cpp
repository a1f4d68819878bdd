// An object's fixed variables: the variables its own events name take the first slots of its
// layout, its instances hold them from their making, and its events' code reads and writes them
// there. Any other instance that runs those events (a child's, one that changed object) keeps its
// variables where its own layout put them, and the code finds them there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/variable_names.h"
#include "engine/event/instance_run.h"
#include "engine/function/function_instance.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/object/instance_store.h"
#include "engine/runner/engine_reset.h"
#include "engine/variable/variable_access.h"
#include "engine/variable/variable_builtins.h"
#include "tests/engine/run/room_flow_fixture.h"
#include "tests/engine/run/saved_game_bytes.h"

// Where a game's generated descriptor unit publishes its objects' layouts: a place for each object.
SlotLayout* game_fixed_slot_layouts[8];

namespace {
namespace fixed_slots_test {
using namespace code;

namespace var {
constexpr UserVariableRecord hp{0};
constexpr UserVariableRecord tag{1};
constexpr UserVariableRecord timer{3};
}  // namespace var
constexpr int32_t obj_fixed = 6;

// What the generated header gives obj_fixed: its events name timer (slot 3) and hp (slot 0), in
// that order.
#define CODE_OBJECT_obj_fixed ~, CODE_FIXED_SLOTS(obj_fixed, case 3 : return 0; case 0 : return 1;)

// hp is written first, so that a layout that gives indices in the order of writing (a child's)
// puts it where obj_fixed's puts timer.
GAME_EVENT(obj_fixed, Create, 0) {
    self[var::hp] = 5;
    self[var::timer] = 0;
}

GAME_EVENT(obj_fixed, Step, 0) {
    self[var::timer] += 1;
    self[var::hp] = self[var::hp] + self[var::timer] * 10;
    self[var::tag] = self[var::timer];
}

int32_t SlotOf(const char* name) {
    return Variable_FindInstance(name);
}

double Real(CInstance* instance, const char* name) {
    ScriptValue v;
    EXPECT_TRUE(variable_get(instance, VARIABLE_ID_BASE + SlotOf(name), ARRAY_INDEX_NONE, &v)) << name;
    return v.kind_of() == VALUE_REAL ? v.real : -1;
}

void Write(CInstance* instance, const char* name, double value) {
    ScriptValue v(value);
    EXPECT_TRUE(variable_set(instance, VARIABLE_ID_BASE + SlotOf(name), ARRAY_INDEX_NONE, &v)) << name;
}

// "hp timer tag" of the instance.
std::string Values(CInstance* instance) {
    return std::to_string(int(Real(instance, "hp"))) + " " + std::to_string(int(Real(instance, "timer"))) +
           " " + std::to_string(int(Real(instance, "tag")));
}

ScriptValue Call(TRoutine routine, CInstance* self, std::vector<ScriptValue> args) {
    ScriptValue result;
    routine(result, self, self, int(args.size()), args.data());
    return result;
}

class FixedSlotsTest : public RoomFlowTest {
protected:
    void SetUp() override {
        // Layouts made by an earlier case would stay without the fixed variables.
        engine_reset();
        RoomFlowTest::SetUp();
        buffer_table_reset();
        project_.instanceVariables = {"hp", "tag", "aim", "timer", "spare"};
        name_instance_variables_ = true;
        for (int i = 0; i < 6; ++i) object("obj_plain" + std::to_string(i));
        object("obj_fixed");
        object("obj_child", obj_fixed);
        on(obj_fixed, EV_CREATE, 0, &pvl_Object_obj_fixed_Create_0, &pvl_Object_obj_fixed_Create_0_run);
        on(obj_fixed, EV_STEP, 0, &pvl_Object_obj_fixed_Step_0, &pvl_Object_obj_fixed_Step_0_run);
        fixed_slot_layouts_ = game_fixed_slot_layouts;
        fixed_slot_lists_ = {obj_fixed, 2, SlotOfName("timer"), SlotOfName("hp"), -1};
        room("rm");
        place(0, obj_fixed);
        place(0, obj_fixed + 1);
        place(0, 0);
        Load();
        fixed_ = InstanceStore::find(100000);
        child_ = InstanceStore::find(100001);
        plain_ = InstanceStore::find(100002);
        ASSERT_NE(fixed_, nullptr);
        ASSERT_NE(child_, nullptr);
        ASSERT_NE(plain_, nullptr);
    }
    void TearDown() override {
        buffer_table_reset();
        RoomFlowTest::TearDown();
        engine_reset();
    }
    int32_t SlotOfName(const char* name) const {
        for (size_t i = 0; i < project_.instanceVariables.size(); ++i)
            if (project_.instanceVariables[i] == name) return int32_t(i);
        return -1;
    }
    void Step(CInstance* instance) { PerformEvent(instance, instance, obj_fixed, EV_STEP, 0); }
    CInstance* fixed_ = nullptr;
    CInstance* child_ = nullptr;
    CInstance* plain_ = nullptr;
};

TEST_F(FixedSlotsTest, TheObjectsLayoutBeginsWithItsFixedVariablesAndEveryInstanceHoldsTheirSlots) {
    SlotLayout* layout = fixed_->layout;
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(game_fixed_slot_layouts[obj_fixed], layout);
    EXPECT_EQ(layout->fixed_count(), 2);
    EXPECT_EQ(layout->local_of(SlotOf("timer")), 0u);
    EXPECT_EQ(layout->local_of(SlotOf("hp")), 1u);
    // No other object's layout is published, the child's included.
    for (int32_t object = 0; object < 8; ++object)
        EXPECT_EQ(game_fixed_slot_layouts[object] != nullptr, object == obj_fixed) << object;
    EXPECT_NE(child_->layout, layout);
    EXPECT_EQ(child_->layout->fixed_count(), 0);
    // An instance made now holds the two slots before anything is written, and they read as unset.
    const auto fresh = std::make_unique<CInstance>(0, 0, 100099, obj_fixed, false);
    EXPECT_GE(fresh->slot_capacity, 2);
    ScriptValue v;
    EXPECT_TRUE(variable_get(fresh.get(), VARIABLE_ID_BASE + SlotOf("hp"), ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(v.kind_of(), VALUE_UNSET);
    EXPECT_EQ(Call(F_variable_instance_exists, fresh.get(), {-1.0, "hp"}).real, 0.0);
}

// All that a step event with fixed variables reads of an instance's record (the layout it tests,
// the slot pointer and the fixed slots of an object with few variables) lies in the one line of the
// record that a long run asks for ahead.
TEST_F(FixedSlotsTest, WhatTheEventsReadOfTheRecordLiesInTheLineALongRunAsksFor) {
    ASSERT_EQ(fixed_->slot_capacity, 2);
    const auto* record = reinterpret_cast<const char*>(fixed_);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(record) % 64, 0u);
    const char* const line = record + InstanceRun::kRecordLineAhead;
    const auto inside = [line](const void* at, size_t size) {
        const auto* start = static_cast<const char*>(at);
        return start >= line && start + size <= line + 64;
    };
    EXPECT_TRUE(inside(&fixed_->layout, sizeof fixed_->layout));
    EXPECT_TRUE(inside(&fixed_->slots, sizeof fixed_->slots));
    for (const char* name : {"timer", "hp"})
        EXPECT_TRUE(inside(fixed_->held_slot(SlotOf(name)), sizeof(ScriptValue))) << name;
}

// The step event runs on the object's own instance (its variables at the fixed slots), the child's
// (hp first in its layout), an instance of another object changed into obj_fixed (its first
// object's layout), and a copy; by the direct entry and by a frame's run.
TEST_F(FixedSlotsTest, EveryInstanceRunningTheObjectsEventsReadsAndWritesItsOwnVariables) {
    EXPECT_EQ(child_->layout->local_of(SlotOf("hp")), 0u);
    EXPECT_EQ(child_->layout->local_of(SlotOf("timer")), 1u);
    Write(plain_, "tag", 0);
    Write(plain_, "timer", 2);
    Write(plain_, "hp", 7);
    Call(F_instance_change, plain_, {double(obj_fixed), 0.0});
    ASSERT_EQ(plain_->object_index, obj_fixed);
    ASSERT_NE(plain_->layout, fixed_->layout);
    for (CInstance* i : {fixed_, child_, plain_}) Step(i);
    EXPECT_EQ(Values(fixed_), "15 1 1");
    EXPECT_EQ(Values(child_), "15 1 1");
    EXPECT_EQ(Values(plain_), "37 3 3");
    const double copy_id = Call(F_instance_copy, fixed_, {0.0}).real;
    CInstance* copy = InstanceStore::find(int32_t(copy_id));
    ASSERT_NE(copy, nullptr);
    Step(copy);
    EXPECT_EQ(Values(copy), "35 2 2");
    EXPECT_EQ(Values(fixed_), "15 1 1");
    DoAStep();
    EXPECT_EQ(Values(fixed_), "35 2 2");
    EXPECT_EQ(Values(child_), "35 2 2");
    EXPECT_EQ(Values(plain_), "77 4 4");
    EXPECT_EQ(Values(copy), "65 3 3");
}

// More variables than the object keeps inside move its slots to a block, values and all; the
// fixed slots are read there.
TEST_F(FixedSlotsTest, TheFixedSlotsKeepTheirValuesAsTheLayoutGrows) {
    Step(fixed_);
    ScriptValue* timer_before = fixed_->held_slot(SlotOf("timer"));
    Write(fixed_, "spare", 9);
    Write(fixed_, "aim", 8);
    EXPECT_GE(fixed_->slot_capacity, 5);
    EXPECT_NE(fixed_->held_slot(SlotOf("timer")), timer_before);
    Step(fixed_);
    EXPECT_EQ(Values(fixed_), "35 2 2");
    EXPECT_EQ(Real(fixed_, "spare"), 9);
    EXPECT_EQ(Real(fixed_, "aim"), 8);
}

// A save holds the values written, not the unset slots held; a load gives them back to instances
// made anew, whose events read them at the fixed slots.
TEST_F(FixedSlotsTest, ASavedGameLoadsBackIntoTheFixedSlots) {
    Step(fixed_);
    const std::vector<uint8_t> first = SavedGameBytes();
    LoadSavedGameBytes(first);
    CInstance* fixed = InstanceStore::find(100000);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->layout, game_fixed_slot_layouts[obj_fixed]);
    EXPECT_EQ(Values(fixed), "15 1 1");
    EXPECT_EQ(SavedGameBytes(), first);
    Step(fixed);
    EXPECT_EQ(Values(fixed), "35 2 2");
}

}  // namespace fixed_slots_test
}  // namespace
