/*
 * Runs the event, alarm and by-name variable builtins against instances that a small test room
 * creates. Each test declares objects and a room, then calls Load, after which instances are live
 * and, in the first test, the create handler has already run. Handlers and tests reach the
 * builtins through Call, and the event test judges the outcome from the shared event_log, so the
 * order of its entries is part of the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/event_builtins.h"
#include "engine/variable/variable_builtins.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The instance is passed as both self and other. The arguments are taken by value, so the routine
// gets a writable array that lives until it returns. The result is handed back unreleased, which
// is why the names array further down is released by the test.
ScriptValue Call(TRoutine routine, CInstance* self, std::vector<ScriptValue> args) {
    ScriptValue result;
    routine(result, self, self, int(args.size()), args.data());
    return result;
}

// The child's user event 3 logs, then hands over to its parent's handler.
void ChildUser3(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    Call(F_event_inherited, self, {});
}

// The base has no parent: its user event 3 logs and event_inherited does nothing.
void BaseUser3(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    Call(F_event_inherited, self, {});
}

// The three calls differ in where the search for a handler starts. event_user and event_perform
// begin at the running object, so child and base both log; event_perform_object is given object 0
// and starts at the base, so only the base logs.
void ChildCreate(CInstance* self, CInstance*) {
    event_log().push_back("create");
    Call(F_event_user, self, {3.0});
    event_log().push_back("perform");
    Call(F_event_perform, self, {double(EV_OTHER), double(EV_USER0 + 3)});
    event_log().push_back("perform object");
    Call(F_event_perform_object, self, {0.0, double(EV_OTHER), double(EV_USER0 + 3)});
}

class EventVariableBuiltins : public RoomFlowTest {};

TEST_F(EventVariableBuiltins, UserEventsPerformAndInheritThroughTheRunningObject) {
    object("obj_base");
    // Objects are numbered in the order they are declared: obj_base is 0, obj_child is 1, and the
    // 0 here makes obj_base the parent.
    object("obj_child", 0);
    on(0, EV_OTHER, EV_USER0 + 3, &BaseUser3);
    on(1, EV_OTHER, EV_USER0 + 3, &ChildUser3);
    on(1, EV_CREATE, 0, &ChildCreate);
    room("rm");
    place(0, 1);
    Load();
    EXPECT_EQ(event_log(), (Log{"create", "7.13@obj_child:100000", "7.13@obj_base:100000", "perform",
                                "7.13@obj_child:100000", "7.13@obj_base:100000", "perform object",
                                "7.13@obj_base:100000"}));
}

TEST_F(EventVariableBuiltins, AlarmsOfTheCallingInstance) {
    object("obj_a");
    room("rm");
    place(0, 0);
    Load();
    CInstance* a = active().at(0);
    Call(F_alarm_set, a, {3.0, 25.0});
    EXPECT_EQ(Call(F_alarm_get, a, {3.0}).real, 25.0);
    EXPECT_EQ(a->get_alarm(3), 25);
    // Slot 12 is out of range. The set is dropped without effect, and the get answers -1 instead
    // of 5; a negative slot or a missing instance also reads as -1.
    Call(F_alarm_set, a, {12.0, 5.0});
    EXPECT_EQ(Call(F_alarm_get, a, {12.0}).real, -1.0);
    EXPECT_EQ(Call(F_alarm_get, a, {-1.0}).real, -1.0);
    EXPECT_EQ(Call(F_alarm_get, nullptr, {0.0}).real, -1.0);
}

TEST_F(EventVariableBuiltins, InstanceAndGlobalVariablesByName) {
    object("obj_a");
    room("rm");
    place(0, 0);
    place(0, 0);
    Load();
    CInstance* a = active().at(0);
    CInstance* b = active().at(1);
    const double id = a->id;
    Call(F_variable_instance_set, nullptr, {id, "hp", 5.0});
    EXPECT_EQ(Call(F_variable_instance_get, nullptr, {id, "hp"}).real, 5.0);
    // Both instances share one object, yet a variable set by name belongs to the one instance
    // whose id was given.
    EXPECT_EQ(Call(F_variable_instance_get, nullptr, {double(b->id), "hp"}).kind_of(), VALUE_UNDEFINED);
    // An object index is not an instance id.
    EXPECT_EQ(Call(F_variable_instance_get, nullptr, {0.0, "hp"}).kind_of(), VALUE_UNDEFINED);
    // -1 means the calling instance, so with no caller there is nothing to read from.
    EXPECT_EQ(Call(F_variable_instance_get, nullptr, {-1.0, "hp"}).kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(Call(F_variable_instance_exists, a, {-1.0, "hp"}).real, 1.0);
    EXPECT_EQ(Call(F_variable_instance_exists, b, {-1.0, "hp"}).real, 0.0);
    EXPECT_EQ(Call(F_variable_instance_exists, b, {0.0, "hp"}).real, 1.0);  // some instance of the object
    EXPECT_EQ(Call(F_variable_instance_exists, a, {-1.0, "nothing"}).real, 0.0);
    ScriptValue names = Call(F_variable_instance_get_names, nullptr, {id});
    ASSERT_EQ(names.kind_of(), VALUE_ARRAY);
    ScriptValue first;
    ASSERT_TRUE(value_get_indexed(&first, &names, 0));
    EXPECT_STREQ(value_get_text(&first), "hp");
    // The element read out of the array is released on its own, apart from the array.
    value_release(&first);
    value_release(&names);

    Call(F_variable_global_set, nullptr, {"total", 7.0});
    EXPECT_EQ(Call(F_variable_global_get, nullptr, {"total"}).real, 7.0);
    EXPECT_EQ(Call(F_variable_global_exists, nullptr, {"total"}).real, 1.0);
    EXPECT_EQ(Call(F_variable_global_exists, nullptr, {"nothing"}).real, 0.0);
    EXPECT_EQ(Call(F_variable_global_get, nullptr, {"nothing"}).kind_of(), VALUE_UNDEFINED);
}

}  // namespace
