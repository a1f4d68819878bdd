#include "engine/variable/variable_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/buffer/ibuffer.h"
#include "engine/variable/variable_state.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

bool get_seven(CInstance*, int32_t, ScriptValue* r) {
    *r = 7.0;
    return true;
}

class VariableAccessTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        captured_errors().clear();
        previous_ =
            error_set_report_handler([](const char* text, bool) { captured_errors().push_back(text); });
        Object_Add(0, "obj_a", -1);
        Object_Add(1, "obj_b", 0);
        Object_LinkParents();
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        ExecTest::TearDown();
    }
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(VariableAccessTest, BuiltinTable) {
    builtin_variable_add("seven", get_seven, nullptr);
    CInstance* i = make(0);
    ScriptValue v;
    EXPECT_TRUE(variable_get(i, 0, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(v.real, 7.0);
    ScriptValue two(2.0);
    EXPECT_FALSE(variable_set(i, 0, ARRAY_INDEX_NONE, &two));
    EXPECT_FALSE(variable_get(i, 5, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(builtin_variable_find("seven"), 0);
    EXPECT_STREQ(builtin_variable_name(1), "<unknown built-in variable>");
}

TEST_F(VariableAccessTest, TheFiveHundredFirstBuiltinIsRefused) {
    for (int n = 0; n < 501; ++n) builtin_variable_add(("v" + std::to_string(n)).c_str(), get_seven, nullptr);
    EXPECT_EQ(builtin_variable_count(), 500);
    EXPECT_EQ(builtin_variable_find("v500"), -1);
    EXPECT_EQ(builtin_variable_find("v499"), 499);
}

TEST_F(VariableAccessTest, InstanceSlotsAndElements) {
    CInstance* i = make(0);
    ScriptValue v(3.0);
    EXPECT_TRUE(variable_set(i, 100002, ARRAY_INDEX_NONE, &v));
    EXPECT_TRUE(variable_set(i, 100003, 1 * ARRAY_INDEX_STRIDE + 2, &v));
    ScriptValue r;
    EXPECT_TRUE(variable_get(i, 100002, ARRAY_INDEX_NONE, &r));
    EXPECT_EQ(r.real, 3.0);
    EXPECT_TRUE(variable_get(i, 100003, 1 * ARRAY_INDEX_STRIDE + 2, &r));
    EXPECT_EQ(r.real, 3.0);
    // A slot past the registry's count is added on first use.
    EXPECT_TRUE(variable_set(i, 100020, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(i->get_slot(20)->real, 3.0);
    EXPECT_EQ(i->get_slot(2)->real, 3.0);
}

TEST_F(VariableAccessTest, GlobalsKeepTheirFlags) {
    ScriptValue v(1.0);
    global_variable_set(100001, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(g_hot.code.global_object()->get_slot(1)->flags, SLOT_FLAGS_ALL);
    g_hot.code.global_object()->get_slot(1)->flags = 1;
    global_variable_set(100001, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(g_hot.code.global_object()->get_slot(1)->flags, 1u);
    ScriptValue r;
    EXPECT_TRUE(global_variable_get(100001, ARRAY_INDEX_NONE, &r));
    EXPECT_EQ(r.real, 1.0);
}

TEST_F(VariableAccessTest, GlobalsSaveAndLoad) {
    global_flags_reset();
    ScriptValue a(4.0), b("text");
    global_variable_set(100000, ARRAY_INDEX_NONE, &a);
    global_variable_set(100005, ARRAY_INDEX_NONE, &b);
    IBuffer saved;
    globals_save(&saved);
    ScriptValue zero(0.0);
    global_variable_set(100000, ARRAY_INDEX_NONE, &zero);
    global_variable_set(100005, ARRAY_INDEX_NONE, &zero);
    *g_hot.code.global_object()->get_slot(0) = ScriptValue();  // the load expects empty slots
    *g_hot.code.global_object()->get_slot(5) = ScriptValue();
    saved.Seek(0, 0);
    ASSERT_TRUE(globals_load(&saved));
    EXPECT_EQ(g_hot.code.global_object()->get_slot(0)->real, 4.0);
    EXPECT_STREQ(value_get_text(g_hot.code.global_object()->get_slot(5)), "text");
    EXPECT_FALSE(global_flag_get(100000));
}

TEST_F(VariableAccessTest, GlobalsOfAnotherCountOrTruncatedAreRefusedUntouched) {
    global_flags_reset();
    ScriptValue a(4.0);
    global_variable_set(100000, ARRAY_INDEX_NONE, &a);
    IBuffer saved;
    globals_save(&saved);
    // Another count: the block of a game with one more global.
    Variable_SetName("extra", SCOPE_GLOBAL, 8);
    global_object_create();
    ScriptValue keep(9.0);
    global_variable_set(100000, ARRAY_INDEX_NONE, &keep);
    saved.Seek(0, 0);
    EXPECT_FALSE(globals_load(&saved));
    ASSERT_EQ(captured_errors().size(), 1u);
    EXPECT_EQ(captured_errors()[0], "Save game format has changed");
    EXPECT_EQ(g_hot.code.global_object()->get_slot(0)->real, 9.0);
    // A block cut short.
    IBuffer whole;
    globals_save(&whole);
    IBuffer cut(whole.m_data, whole.m_used_size / 2, BUFFER_FIXED, 1, false);
    global_variable_set(100000, ARRAY_INDEX_NONE, &a);
    EXPECT_FALSE(globals_load(&cut));
    EXPECT_EQ(g_hot.code.global_object()->get_slot(0)->real, 4.0);
}

TEST_F(VariableAccessTest, TargetedReadsAndWrites) {
    ScriptValue r;
    EXPECT_FALSE(variable_get_on_target(TARGET_ALL, 100001, ARRAY_INDEX_NONE, &r));
    EXPECT_TRUE(g_variable.no_instance);
    CInstance* a = make(0);
    CInstance* b = make(1);
    ScriptValue v(5.0);
    EXPECT_TRUE(variable_set_on_target(0, 100001, ARRAY_INDEX_NONE, &v));  // a and its child b
    EXPECT_EQ(a->get_slot(1)->real, 5.0);
    EXPECT_EQ(b->get_slot(1)->real, 5.0);
    ScriptValue six(6.0);
    EXPECT_TRUE(variable_set_on_target(b->id, 100001, ARRAY_INDEX_NONE, &six));
    EXPECT_TRUE(variable_get_on_target(1, 100001, ARRAY_INDEX_NONE, &r));
    EXPECT_EQ(r.real, 6.0);
    EXPECT_FALSE(g_variable.no_instance);
    EXPECT_TRUE(slot_get_on_target(a->id, 1, ARRAY_INDEX_NONE, &r));
    EXPECT_EQ(r.real, 5.0);
    EXPECT_STREQ(target_object_name(b->id), "obj_b");
    EXPECT_STREQ(target_object_name(TARGET_ALL), "obj_a");
    EXPECT_STREQ(target_object_name(-7), "<unknown_object>");
    EXPECT_TRUE(captured_errors().empty());
}

TEST_F(VariableAccessTest, WritesWithoutInstancesReport) {
    ScriptValue v(1.0);
    Object_Add(2, "obj_empty", -1);
    variable_set_on_target(2, 100001, ARRAY_INDEX_NONE, &v);
    variable_set_on_target(50, 100001, ARRAY_INDEX_NONE, &v);
    variable_set_on_target(TARGET_ALL, 100001, ARRAY_INDEX_NONE, &v);
    variable_set_on_target(123456, 100001, ARRAY_INDEX_NONE, &v);
    EXPECT_FALSE(variable_set_on_target(-9, 100001, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(captured_errors(), (std::vector<std::string>{
                                     "Unable to find any instance for object index '2' name 'obj_empty'",
                                     "Unable to find any instance for object index '50' name '(null)'",
                                     "Unable to find any instance for object index '-3'",
                                     "Unable to find any instance for object index '123456'",
                                 }));
    make(0)->set_marked(true);  // marked instances are not written
    variable_set_on_target(0, 100001, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(captured_errors().size(), 5u);
}

}  // namespace
