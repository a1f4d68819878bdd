/*
 * Checks how a code entry finds its compiled routine, runs it, joins the global list and is looked
 * up in the code table. The fixture installs a table of one routine, event, which records its call
 * in file globals that the tests read back. Index 0 therefore has a routine to bind to, while
 * index -1 stands for an entry without one.
 */
#include "engine/code/code_object.h"

#include <gtest/gtest.h>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/code/error_channel.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

int g_runs = 0;
CInstance* g_self = nullptr;
CInstance* g_other = nullptr;
void event(CInstance* self, CInstance* other) {
    ++g_runs;
    g_self = self;
    g_other = other;
}

class CodeObjectTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        // The run count is a global shared by the tests, so it is cleared here. g_self and g_other
        // keep their old values and mean something only after a run.
        Code_SetCompiledFunctions(table_, 1);
        g_runs = 0;
    }
    const CompiledFunction table_[1] = {{"pvl_Object_obj_a_Step_0", &event, nullptr}};
};

TEST_F(CodeObjectTest, BindsToTheCompiledTableAndRuns) {
    CCode code(0, 0);
    EXPECT_STREQ(code.name, "pvl_Object_obj_a_Step_0");
    CInstance* a = make(0);
    CInstance* b = make(0);
    // The error flag is raised beforehand so that the last check proves that running the code
    // clears it.
    code_set_error_occurred(true);
    EXPECT_TRUE(code_execute(&code, a, b, nullptr, 0));
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(g_self, a);
    EXPECT_EQ(g_other, b);
    EXPECT_FALSE(g_hot.code.error_occurred());
}

TEST_F(CodeObjectTest, OldExecRunsNothing) {
    CCode code(0, 0);
    // The switch outlives this test, so it is turned back on below before anything else runs. With
    // it off, code_execute still answers true although event is not called.
    base_set_code_execution(false);
    EXPECT_TRUE(code_execute(&code, nullptr, nullptr, nullptr, 0));
    base_set_code_execution(true);
    EXPECT_EQ(g_runs, 0);
}

TEST_F(CodeObjectTest, GlobalListLinksOnlyFileCode) {
    const int32_t before = code_list_count();
    {
        CCode unlisted(-1, 0);
        EXPECT_EQ(code_list_count(), before);
        CCode listed(0, 0);
        EXPECT_EQ(code_list_count(), before + 1);
        // A new entry goes to the head of the list. Leaving the block destroys both entries, and
        // the listed one takes itself off again.
        EXPECT_EQ(code_list_head(), &listed);
    }
    EXPECT_EQ(code_list_count(), before);
}

TEST_F(CodeObjectTest, ConstantCodeCopiesItsValue) {
    CCode constant(-1, 0);
    constant.kind = 3;
    constant.stored_value = "fixed";
    // The result starts as a number, so the text can only have come from stored_value.
    ScriptValue result(1.0);
    code_execute(&constant, nullptr, nullptr, &result, 0);
    EXPECT_STREQ(value_get_text(&result), "fixed");
}

TEST_F(CodeObjectTest, CodeTable) {
    EXPECT_EQ(code_table_add(0, 0), 0);
    // An entry with index -1 still takes up slot 1, yet code_get(1) answers null, the same as for
    // slot 2, which was never added.
    EXPECT_EQ(code_table_add(-1, 0), 1);
    ASSERT_NE(code_get(0), nullptr);
    EXPECT_EQ(code_get(0)->index, 0);
    EXPECT_EQ(code_get(1), nullptr);
    EXPECT_EQ(code_get(2), nullptr);
}

}  // namespace
