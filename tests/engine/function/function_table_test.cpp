/*
 * Checks the tables that turn names into numbers: built-in functions, scripts and variables.
 * Functions are appended with Function_Add and looked up by name, and scripts added with
 * Script_Add take part in the same lookup. Variable names are kept per scope (instance, global, or
 * local to one script), with ids offset by VARIABLE_ID_BASE. The compiled-mode switch is global
 * and changes how script_execute resolves.
 */
#include "engine/code/function_table.h"
#include "engine/interpreter/calls.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/hot_counters.h"
#include "engine/code/variable_names.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

// This routine and the next serve as two distinct addresses, so a test can tell which one an entry
// holds.
void first(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    r = 1.0;
}
void second(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    r = 2.0;
}

using FunctionTableTest = ExecTest;

TEST_F(FunctionTableTest, AddFindGetReplace) {
    // The return value is the new number of entries, not the index: the second add answers 2, but
    // the lookup finds the entry at 1.
    EXPECT_EQ(Function_Add("abs", first, 1, 1), 1);
    EXPECT_EQ(Function_Add("choose", second, -1, 0), 2);
    int32_t n = 7;
    ASSERT_TRUE(Function_Find("choose", &n));
    EXPECT_EQ(n, 1);
    const char* name = nullptr;
    TRoutine routine = nullptr;
    int32_t count = 0;
    // Starts at a value other than the expected 0, so the check proves that it was written.
    uint8_t flag = 9;
    Function_Get(1, &name, &routine, &count, &flag);
    EXPECT_STREQ(name, "choose");
    EXPECT_EQ(routine, &second);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(flag, 0);
    Function_Get(5, &name, &routine, &count, &flag);  // untouched
    EXPECT_STREQ(name, "choose");
    Function_Replace("abs", second);
    EXPECT_EQ(Function_Entry(0)->routine, &second);
    // Replacing an unknown name neither adds an entry nor touches an existing one.
    Function_Replace("nope", first);
    EXPECT_EQ(Function_Entry(1)->routine, &second);
    EXPECT_EQ(Function_Entry(0)->spare, -1);
}

TEST_F(FunctionTableTest, FindOrderAndMisses) {
    Function_Add("scr_x", first, 0, 0);
    Function_Add("script_execute", first, -1, 0);
    Script_Add("a", 0);
    Script_Add("scr_x", 1);
    int32_t n = 0;
    ASSERT_TRUE(Function_Find("scr_x", &n));
    EXPECT_EQ(n, CALL_SCRIPT_BASE + 1);  // a script wins over a built-in
    // A miss also overwrites the output with -1. Lookup is case-sensitive, so SCR_X isn't found.
    for (const char* missing : {"", "SCR_X", "zz"}) {
        EXPECT_FALSE(Function_Find(missing, &n));
        EXPECT_EQ(n, -1);
    }
    EXPECT_FALSE(Function_Find(nullptr, &n));
    ASSERT_TRUE(Function_Find("script_execute", &n));
    EXPECT_EQ(n, 1);
    // Outside compiled mode the name gives the special call code instead of its table index 1. The
    // mode is switched back at the end since it outlives the test.
    function_table_set_compiled_mode(false);
    ASSERT_TRUE(Function_Find("script_execute", &n));
    EXPECT_EQ(n, CALL_SCRIPT_EXECUTE);
    function_table_set_compiled_mode(true);
}

TEST_F(FunctionTableTest, TableGrowsPastItsSteps) {
    for (int i = 0; i < 1200; ++i) Function_Add(("f" + std::to_string(i)).c_str(), first, 0, 0);
    int32_t n = 0;
    ASSERT_TRUE(Function_Find("f1100", &n));
    EXPECT_EQ(n, 1100);
    const std::string long_name(80, 'x');
    Function_Add(long_name.c_str(), first, 0, 0);
    // Names are stored with at most 63 characters, so the 80-character one comes back cut.
    EXPECT_EQ(std::string(Function_Entry(1200)->name), long_name.substr(0, 63));
}

TEST_F(FunctionTableTest, DynamicVariableList) {
    // Empties the name list first; otherwise names left from earlier would push the first id past
    // VARIABLE_ID_BASE.
    Variable_NamesFree();
    const int32_t a = Variable_FindName("speed");
    EXPECT_EQ(a, VARIABLE_ID_BASE);
    EXPECT_EQ(Variable_FindName("hp"), VARIABLE_ID_BASE + 1);
    EXPECT_EQ(Variable_FindName("speed"), a);
    // Unlike Variable_FindName, which adds a name it doesn't know, this lookup just reports the
    // miss.
    EXPECT_EQ(Variable_Find("nothing"), -1);
    EXPECT_STREQ(Variable_GetName(nullptr, SCOPE_INSTANCE, a + 1), "hp");
    EXPECT_STREQ(Variable_GetName(nullptr, SCOPE_INSTANCE, a + 9), "<unknown variable>");
    // Numbers below VARIABLE_ID_BASE are looked up among the built-in variables, hence the
    // different placeholder.
    EXPECT_STREQ(Variable_GetName(nullptr, SCOPE_INSTANCE, 99), "<unknown built-in variable>");
}

TEST_F(FunctionTableTest, NameTables) {
    EXPECT_EQ(Variable_SetName("score", SCOPE_GLOBAL, 2), VARIABLE_ID_BASE + 2);
    EXPECT_EQ(Variable_SetName("hp", SCOPE_INSTANCE, 4), VARIABLE_ID_BASE + 4);
    const char* locals[] = {"i", "j"};
    Variable_AddLocals("scr_loop", locals, 2);
    EXPECT_EQ(Variable_FindGlobal("score"), 2);
    EXPECT_EQ(Variable_FindInstance("hp"), 4);
    EXPECT_EQ(Variable_FindInstance("score"), -1);
    EXPECT_STREQ(Variable_GetName(nullptr, SCOPE_GLOBAL, VARIABLE_ID_BASE + 2), "score");
    // An unnamed global slot gives a null pointer, where the other scopes give placeholder text;
    // callers must be ready for both.
    EXPECT_EQ(Variable_GetName(nullptr, SCOPE_GLOBAL, VARIABLE_ID_BASE + 50), nullptr);
    EXPECT_STREQ(Variable_GetName(nullptr, SCOPE_INSTANCE, VARIABLE_ID_BASE + 4), "hp");
    EXPECT_STREQ(Variable_GetName("scr_loop", SCOPE_LOCAL, VARIABLE_ID_BASE + 1), "j");
    // Local names belong to the script they were registered for, so the same slot means nothing
    // under another name.
    EXPECT_STREQ(Variable_GetName("other", SCOPE_LOCAL, VARIABLE_ID_BASE + 1), "<unknown variable>");
    EXPECT_EQ(Variable_IdFromName("hp"), VARIABLE_ID_BASE + 4);
    // The id lookup covers instance and global names alike.
    EXPECT_EQ(Variable_IdFromName("score"), VARIABLE_ID_BASE + 2);
    EXPECT_EQ(Variable_IdFromName("nothing"), -1);
    // Renaming a slot drops the old name from the hash.
    Variable_SetName("life", SCOPE_INSTANCE, 4);
    EXPECT_EQ(Variable_FindInstance("hp"), -1);
    EXPECT_EQ(Variable_FindInstance("life"), 4);
    // The global object and plain instances number their slots separately: both new names get 8,
    // and "lives" stays unknown on the instance side.
    EXPECT_EQ(Variable_FindOrAddObjectSlot(g_hot.code.global_object(), "lives"), 8);
    EXPECT_EQ(Variable_FindOrAddObjectSlot(nullptr, "mana"), 8);
    EXPECT_EQ(Variable_FindObjectSlot(g_hot.code.global_object(), "lives"), 8);
    EXPECT_EQ(Variable_FindObjectSlot(nullptr, "lives"), -1);
}

}  // namespace
