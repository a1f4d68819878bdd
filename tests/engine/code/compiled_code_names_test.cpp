// The compiled code's name tables against the engine's registries: a built-in name the engine does
// not have stops the start with one fatal report (the error channel's) naming every such name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/interpreter/compiled_code.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {

bool get_nothing(CInstance*, int32_t, ScriptValue* out) {
    *out = ScriptValue(0.0);
    return true;
}
void nothing(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    result = ScriptValue(0.0);
}

class CompiledCodeNames : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        builtin_variable_add("image_angle", get_nothing, nullptr);
        Function_Add("point_direction", nothing, 4, 1);
        Function_Add("instance_create", nothing, 3, 1);
    }
    void TearDown() override {
        code::bind_names(nullptr, 0, nullptr);
        BytecodeTest::TearDown();
    }
};

TEST_F(CompiledCodeNames, EveryUnknownBuiltinNameIsNamedInOneReport) {
    struct Case {
        const char* variable;
        const char* functions[3];
        const char* report;  // nullptr: none
    };
    const Case cases[] = {
        {"image_angle", {"point_direction", "instance_create"}, nullptr},
        {"image_angel",
         {"point_direction", "instance_create"},
         "The compiled code names built-ins the engine does not have: variable image_angel"},
        {"image_angle",
         {"pont_direction", "instance_create", "instance_destory"},
         "The compiled code names built-ins the engine does not have: function pont_direction, function "
         "instance_destory"},
        {"imageangle",
         {"point_direction", "instance_creat"},
         "The compiled code names built-ins the engine does not have: variable imageangle, function "
         "instance_creat"},
    };
    for (const Case& c : cases) {
        bytecode_errors().clear();
        // Two user variables (not looked up), then the built-in one.
        NameRecord variables[] = {{"timer", 0}, {"aim", 1}, {c.variable, -1}, {nullptr, 0}};
        NameRecord functions[4] = {};
        for (int i = 0; i < 3 && c.functions[i] != nullptr; ++i) functions[i] = {c.functions[i], 0};
        code::bind_names(variables, 2, functions);
        if (c.report == nullptr) {
            EXPECT_TRUE(errors().empty()) << c.variable;
            EXPECT_GE(code::variable_id(2), 0);
            EXPECT_GE(code::function_id(1), 0);
            continue;
        }
        ASSERT_EQ(errors().size(), 1u) << c.report;
        EXPECT_EQ(errors()[0], c.report);
    }
}

// The report is the real one: it says the game was loading, for no event has run, and the start ends
// with 1.
TEST_F(CompiledCodeNames, TheReportOfAnUnknownNameSaysTheGameWasLoading) {
    NameRecord variables[] = {{"image_angle", -1}, {nullptr, 0}};
    NameRecord functions[] = {{"keyboard_chek", 0}, {nullptr, 0}};
    EXPECT_EXIT(
        {
            // The output console's report on standard error, where the test sees it.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Console_SetOutputFiles(nullptr, nullptr);
            Console_SetPrintSuppressed(false);
            error_set_report_handler(nullptr);
            code::bind_names(variables, 0, functions);
        },
        ::testing::ExitedWithCode(1),
        "ERROR!!! :: #+\nFATAL ERROR while loading the game:\n\n\nThe compiled code names built-ins the "
        "engine does not have: function keyboard_chek\n#+\n");
}

}  // namespace
