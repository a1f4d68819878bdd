#pragma once
// The registered built-in variable table over a clean engine with a room in play (eight
// backgrounds and views), reports captured instead of shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/error_channel.h"
#include "engine/event/game_values.h"
#include "engine/script/script_table.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/variable_access.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/code/exec_fixture.h"

class BuiltinVariablesTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        builtin_variables_init();
        room_.background_state.assign(8, CRoomBackground{});
        room_.view_state.assign(8, CRoomView{});
        Startup_ResetGameGlobals();
        script_set_current_arguments(CurrentArguments{});
        captured_errors().clear();
        previous_ = error_set_report_handler([](const char* text, bool fatal) {
            captured_errors().push_back((fatal ? "fatal: " : "") + std::string(text));
        });
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        script_set_current_arguments(CurrentArguments{});
        Startup_ResetGameGlobals();
        ExecTest::TearDown();
    }

    static int32_t id_of(const char* name) {
        const int32_t id = builtin_variable_find(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }
    // The value read (undefined when the getter gave none).
    static ScriptValue get(CInstance* i, const char* name, int32_t index = ARRAY_INDEX_NONE) {
        ScriptValue v;
        EXPECT_TRUE(variable_get(i, id_of(name), index, &v)) << name;
        return v;
    }
    static double real(CInstance* i, const char* name, int32_t index = ARRAY_INDEX_NONE) {
        ScriptValue v = get(i, name, index);
        EXPECT_EQ(v.kind_of(), VALUE_REAL) << name;
        return v.real;
    }
    // The text of a string read; "<kind N>" for another kind.
    static std::string text(CInstance* i, const char* name, int32_t index = ARRAY_INDEX_NONE) {
        ScriptValue v = get(i, name, index);
        const char* t = value_get_text(&v);
        return t != nullptr ? t : "<kind " + std::to_string(v.kind_of()) + ">";
    }
    static bool set(CInstance* i, const char* name, const ScriptValue& value,
                    int32_t index = ARRAY_INDEX_NONE) {
        ScriptValue copy(value);
        return variable_set(i, id_of(name), index, &copy);
    }
    const std::vector<std::string>& errors() const { return captured_errors(); }

private:
    ErrorReportHandler previous_ = nullptr;
};
