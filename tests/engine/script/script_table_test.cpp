#include "engine/script/script_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/chunk_reader.h"
#include "engine/data/form_container.h"
#include "engine/script/script_state.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

// A tiny game data file holding one SCPT chunk with the given slots (name or null for an empty
// slot); each record {name text, code index 10 + slot} and its name lie inside the chunk.
struct ScriptChunk {
    std::vector<uint8_t> bytes;
    static constexpr uint32_t kChunk = 16;  // first data byte of the chunk

    void u32(size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }

    explicit ScriptChunk(const std::vector<const char*>& names) {
        bytes.assign(kChunk + 4 + 4 * names.size(), 0);
        std::memcpy(&bytes[0], "FORM", 4);
        std::memcpy(&bytes[8], "SCPT", 4);
        u32(kChunk, uint32_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == nullptr) continue;
            const uint32_t length = uint32_t(std::strlen(names[i]));
            bytes.resize(bytes.size() + 4);
            u32(bytes.size() - 4, length);
            const uint32_t text = uint32_t(bytes.size());
            bytes.insert(bytes.end(), names[i], names[i] + length + 1);
            const uint32_t record = uint32_t(bytes.size());
            bytes.resize(bytes.size() + 8);
            u32(record, text);
            u32(record + 4, uint32_t(10 + i));
            u32(kChunk + 4 + 4 * i, record);
        }
        u32(4, uint32_t(bytes.size() - 8));
        u32(12, uint32_t(bytes.size() - kChunk));
    }
    bool load() {
        FormContainer form;
        if (!form.Open(bytes.data(), bytes.size())) return false;
        ChunkReader reader(form, form.Chunks().front());
        return Script_LoadChunk(reader) && reader.Ok();
    }
};

std::vector<std::string> captured_errors_;
int g_script_table_runs = 0;
int g_seen_count = -1;
double g_seen_second = 0;

ScriptValue& counting_script(CInstance*, CInstance*, ScriptValue& result, int count, ScriptValue** args) {
    ++g_script_table_runs;
    g_seen_count = count;
    g_seen_second = count > 1 ? args[1]->real : 0;
    EXPECT_EQ(g_script.current_arguments.count, count);
    result = 42.0;
    return result;
}

using ScriptTableTest = ExecTest;

TEST_F(ScriptTableTest, LoadsSlotsNamesAndCodeIndices) {
    ScriptChunk chunk({"scr_a", nullptr, "scr_b", "scr_a"});
    ASSERT_TRUE(chunk.load());
    EXPECT_EQ(Script_Count(), 4);
    EXPECT_TRUE(Script_IsValid(0));
    EXPECT_FALSE(Script_IsValid(1));
    EXPECT_STREQ(Script_GetName(1), "<undefined>");
    EXPECT_STREQ(Script_GetName(2), "scr_b");
    EXPECT_EQ(Script_Get(2)->code_index, 12);
    EXPECT_EQ(Script_FindByName("scr_a"), 3);  // the last of equal names
    EXPECT_EQ(Script_FindByName("SCR_A"), -1);
    ScriptValue result;
    EXPECT_FALSE(Script_Run(1, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_FALSE(Script_Run(9, nullptr, nullptr, 0, &result, nullptr));
}

TEST_F(ScriptTableTest, HostileChunksAreRefusedAndLeaveTheTable) {
    Script_Add("kept", 0);
    ScriptChunk count_too_big({"a"});
    count_too_big.u32(ScriptChunk::kChunk, 1000000);
    EXPECT_FALSE(count_too_big.load());
    ScriptChunk record_outside({"a"});
    record_outside.u32(ScriptChunk::kChunk + 4, 0xFFFFFFF0u);
    EXPECT_FALSE(record_outside.load());
    ScriptChunk name_not_a_text({"a"});
    name_not_a_text.u32(name_not_a_text.bytes.size() - 8, 6);  // inside the header, not a text
    EXPECT_FALSE(name_not_a_text.load());
    ScriptChunk second_record_outside({"a", "b"});
    second_record_outside.u32(ScriptChunk::kChunk + 8, 0xFFFFFFF0u);
    EXPECT_FALSE(second_record_outside.load());
    EXPECT_EQ(Script_Count(), 1);
    EXPECT_STREQ(Script_GetName(0), "kept");
}

TEST_F(ScriptTableTest, RunConsumesItsArgumentsAndRestoresTheCallersState) {
    const CompiledFunction table[] = {{"pvl_Script_count", nullptr, &counting_script}};
    Code_SetCompiledFunctions(table, 1);
    Script_Add("count", 0);
    ASSERT_TRUE(Script_Prepare());
    ScriptValue outer[1] = {ScriptValue(1.0)};
    g_script.current_arguments = CurrentArguments{outer, 1};
    ScriptValue args[2] = {ScriptValue("a"), ScriptValue(2.0)};
    ScriptValue result;
    g_script_table_runs = 0;
    ASSERT_TRUE(Script_Run(0, nullptr, nullptr, 2, &result, args));
    EXPECT_EQ(g_script_table_runs, 1);
    EXPECT_EQ(g_seen_count, 2);
    EXPECT_EQ(g_seen_second, 2.0);
    EXPECT_EQ(result.real, 42.0);
    EXPECT_EQ(args[0].kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(args[1].kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(g_script.current_arguments.values, outer);
    g_script.current_arguments = CurrentArguments{};
}

TEST_F(ScriptTableTest, PrepareStopsAtAScriptWithoutRoutine) {
    Script_Add("scr_missing", 5);
    captured_errors_.clear();
    auto previous =
        error_set_report_handler([](const char* text, bool) { captured_errors_.push_back(text); });
    EXPECT_FALSE(Script_Prepare());
    error_set_report_handler(previous);
    ASSERT_EQ(captured_errors_.size(), 1u);
    EXPECT_EQ(captured_errors_[0], "COMPILATION ERROR in Script: scr_missing\n");
}

}  // namespace
