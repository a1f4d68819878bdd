/*
 * Checks the global built-ins that describe the running script, the active instances, the game
 * header and the current frame. The fixture installs its own two-element array as the script's
 * arguments, so tests can compare what a variable reads or writes with the array itself. Reads of
 * missing arguments, writes that go nowhere and refused writes each have their own expected
 * outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/code/current_event.h"
#include "engine/data/game_header.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/surface.h"
#include "engine/run/frame_step.h"
#include "engine/script/script_table.h"
#include "tests/engine/variable/builtin_variables_fixture.h"

namespace {

class GlobalVariables : public BuiltinVariablesTest {
protected:
    // Two arguments: a real and a one-row array {10, 20, 30}.
    void SetUp() override {
        BuiltinVariablesTest::SetUp();
        arguments_[0] = 5.0;
        for (int32_t k = 0; k < 3; ++k) {
            ScriptValue e(10.0 * (k + 1));
            // Storing by index makes the second argument an array, filled with 10, 20 and 30.
            value_set_indexed(&arguments_[1], &e, k);
        }
        // The script layer works on this very array, so a write to argument0 shows up in
        // arguments_[0].
        script_set_current_arguments(CurrentArguments{arguments_, 2});
    }
    ScriptValue arguments_[2];
};

TEST_F(GlobalVariables, NumberedArgumentsReadUndefinedPastTheCount) {
    EXPECT_EQ(real(nullptr, "argument_count"), 2);
    EXPECT_EQ(real(nullptr, "argument0"), 5);
    EXPECT_EQ(get(nullptr, "argument1").kind_of(), VALUE_ARRAY);
    EXPECT_EQ(real(nullptr, "argument1", 1), 20);
    // A numbered argument past the count of 2 is merely undefined, and no error is raised. The
    // indexed form, argument[2], is fatal instead.
    EXPECT_EQ(get(nullptr, "argument2").kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(get(nullptr, "argument15").kind_of(), VALUE_UNDEFINED);
    EXPECT_TRUE(errors().empty());
}

TEST_F(GlobalVariables, IndexedArgumentOutsideTheCountIsTheFatalError) {
    EXPECT_EQ(real(nullptr, "argument", 0), 5);
    const ScriptValue whole = get(nullptr, "argument", 1);
    ASSERT_EQ(whole.kind_of(), VALUE_ARRAY);
    EXPECT_EQ(whole.array, arguments_[1].array);  // a shared reference, not a copy
    EXPECT_TRUE(errors().empty());
    for (int32_t index : {2, -1}) {
        // Emptied for each index, so the single expected message belongs to that index alone.
        captured_errors().clear();
        EXPECT_EQ(get(nullptr, "argument", index).kind_of(), VALUE_UNDEFINED);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], "fatal: illegal access of argument, argument is not provided to script");
    }
}

TEST_F(GlobalVariables, ArgumentWritesStoreIntoTheRunningScriptsArguments) {
    EXPECT_TRUE(set(nullptr, "argument0", 8.0));
    EXPECT_EQ(arguments_[0].real, 8);
    EXPECT_TRUE(set(nullptr, "argument1", 99.0, 2));  // an element
    EXPECT_EQ(real(nullptr, "argument1", 2), 99);
    // For "argument" the index selects the argument, not an element, so the text replaces the
    // whole array. For "argument1" above, index 2 selected an element.
    EXPECT_TRUE(set(nullptr, "argument", "whole", 1));
    EXPECT_STREQ(value_get_text(&arguments_[1]), "whole");
    EXPECT_TRUE(set(nullptr, "argument", 3.0, 40));  // index outside 0..15: argument 0
    EXPECT_EQ(arguments_[0].real, 3);
    // Past the call's count there is no argument to write: nothing happens.
    EXPECT_TRUE(set(nullptr, "argument5", 1.0));
    // Index 9 lies within 0..15 and therefore does not fall back to argument 0 as 40 did. It is
    // past the count, so the write reports success and stores nothing.
    EXPECT_TRUE(set(nullptr, "argument", 1.0, 9));
    EXPECT_EQ(real(nullptr, "argument_count"), 2);
}

TEST_F(GlobalVariables, InstanceIdWalksTheActiveListInDepthOrder) {
    CInstance* deep = make(0, 10);
    CInstance* shallow = make(0, -10);
    EXPECT_EQ(real(nullptr, "instance_count"), 2);
    // The lower depth comes first: the instance at -10 precedes the one at 10 although it was made
    // later.
    EXPECT_EQ(real(nullptr, "instance_id", 0), shallow->id);
    EXPECT_EQ(real(nullptr, "instance_id", 1), deep->id);
    // An index beyond either end gives -4 and not undefined.
    EXPECT_EQ(real(nullptr, "instance_id", 2), -4);
    EXPECT_EQ(real(nullptr, "instance_id", -1), -4);
}

TEST_F(GlobalVariables, ConstantLikeValuesHaveTheirKinds) {
    const ScriptValue invalid = get(nullptr, "pointer_invalid");
    EXPECT_EQ(invalid.kind_of(), VALUE_PTR);
    EXPECT_EQ(invalid.i64, -1);
    const ScriptValue null = get(nullptr, "pointer_null");
    EXPECT_EQ(null.kind_of(), VALUE_PTR);
    EXPECT_EQ(null.i64, 0);
    // The destination's old content is released first.
    ScriptValue held("text");
    EXPECT_TRUE(variable_get(nullptr, id_of("undefined"), ARRAY_INDEX_NONE, &held));
    EXPECT_EQ(held.kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(real(nullptr, "webgl_enabled"), 1);
}

TEST_F(GlobalVariables, DebugModeFollowsTheHeadersFirstByte) {
    GameHeader_Clear();
    EXPECT_EQ(real(nullptr, "debug_mode"), 0);  // no header read
    const uint8_t block[4] = {};
    GameHeader().header = block;
    // The flag is inverted: with a header present, debugger_off at 1 reads as debug_mode 0 and at
    // 0 as 1. Without a header the answer is 0 whatever the flag.
    GameHeader().debugger_off = 1;
    EXPECT_EQ(real(nullptr, "debug_mode"), 0);
    GameHeader().debugger_off = 0;
    EXPECT_EQ(real(nullptr, "debug_mode"), 1);
    // The header points at a local array, so it is cleared before that array goes away.
    GameHeader_Clear();
}

TEST_F(GlobalVariables, FrameAndEventFacts) {
    const int64_t saved_delta = frame_step_counters().delta_time;
    frame_step_counters().delta_time = 16667;
    EXPECT_EQ(real(nullptr, "delta_time"), 16667);
    frame_step_counters().delta_time = saved_delta;
    EXPECT_EQ(real(nullptr, "async_load"), -1);
    EXPECT_EQ(real(nullptr, "event_data"), -1);
    event_data_map_set(4);
    // With no map set, event_data reads -1; setting -1 afterwards returns it to that state.
    EXPECT_EQ(real(nullptr, "event_data"), 4);
    event_data_map_set(-1);
    const int saved_surface = application_surface_id();
    application_surface_set_id(kApplicationSurfaceNone);
    // The "none" id is reported to scripts as -1; any other id, such as 3, comes through
    // unchanged.
    EXPECT_EQ(real(nullptr, "application_surface"), -1);
    application_surface_set_id(3);
    EXPECT_EQ(real(nullptr, "application_surface"), 3);
    application_surface_set_id(saved_surface);
}

TEST_F(GlobalVariables, ReadOnlyWritesAreRefusedUnchanged) {
    for (const char* name : {"argument_count", "instance_count", "instance_id", "application_surface",
                             "async_load", "delta_time", "pointer_null", "undefined", "os_type"}) {
        // A refusal shows only in the false result.
        EXPECT_FALSE(set(nullptr, name, 1.0)) << name;
    }
    EXPECT_EQ(real(nullptr, "argument_count"), 2);
}

}  // namespace
