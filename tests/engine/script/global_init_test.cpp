#include "engine/script/global_init.h"

#include <gtest/gtest.h>

#include "engine/script/script_table.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

std::vector<std::string> g_init_runs;

ScriptValue& InitA(CInstance* self, CInstance* other, ScriptValue& result, int, ScriptValue**) {
    g_init_runs.push_back(std::string("a") +
                          (self == nullptr && other == nullptr ? "" : " with an instance"));
    return result;
}
ScriptValue& InitB(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    g_init_runs.push_back("b");
    return result;
}
ScriptValue& Other(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    g_init_runs.push_back("other");
    return result;
}

using GlobalInitTest = RoomFlowTest;

TEST_F(GlobalInitTest, ScriptPreparationRunsTheGlobalInitialisationCodesInOrderOnce) {
    g_init_runs.clear();
    project_.scripts = {{"scr_b", -1}, {"scr_other", -1}, {"scr_a", -1}};
    project_.header.globalInit = {"scr_a", "scr_b"};
    room("rm");
    Load(false);
    for (CompiledFunction& f : compiled_) {
        const std::string name = f.name;
        if (name == "pvl_Script_scr_a") f.script = &InitA;
        if (name == "pvl_Script_scr_b") f.script = &InitB;
        if (name == "pvl_Script_scr_other") f.script = &Other;
    }
    ASSERT_EQ(GlobalInit_Codes().size(), 2u);
    EXPECT_TRUE(g_init_runs.empty());  // loading runs nothing
    EXPECT_TRUE(Script_Prepare());
    EXPECT_EQ(g_init_runs, (std::vector<std::string>{"a", "b"}));
    const int32_t codes = code_list_count();
    GlobalInit_Run();
    EXPECT_EQ(code_list_count(), codes);  // the code objects go once run
}

}  // namespace
