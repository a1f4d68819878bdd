// A packed game whose code is bytecode: its routines load, run, and bad code is refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/bytecode_buffer.h"
#include "engine/runner/code_chunks.h"
#include "engine/runner/game_header.h"
#include "engine/runner/game_loader.h"
#include "engine/script_object/js_object.h"
#include "tests/engine/code/exec_fixture.h"
#include "tools/packer/bytecode_chunks.h"
#include "tools/packer/form_writer.h"

namespace {

class BytecodeGame : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        builtin_variables_init();
        Code_SetCompiledFunctions(nullptr, 0);
        saved_ = GameHeader().newBytecode;
        GameHeader().newBytecode = true;
    }
    void TearDown() override {
        GameHeader().newBytecode = saved_;
        Code_Reset();
        ExecTest::TearDown();
    }

    // SCPT names script i after routine i; extra chunks follow CODE.
    std::vector<uint8_t> pack(const std::vector<bytecode::RoutineSource>& routines,
                              std::vector<ChunkBuilder> extra = {}) {
        bytecode::AssemblerNames names;
        names.function = [&](const std::string& name) -> int32_t {
            for (size_t i = 0; i < routines.size(); ++i)
                if (routines[i].name == name) return 100000 + int32_t(i);
            int32_t number = -1;
            return Function_Find(name.c_str(), &number) ? number : -1;
        };
        names.variable = [](const std::string& name, int32_t) { return Variable_IdFromName(name.c_str()); };
        bytecode::CodeChunk code = bytecode::build_code_chunk(routines, names);
        EXPECT_EQ(code.error, "");
        ChunkBuilder scripts("SCPT");
        const size_t list = scripts.PointerList(routines.size());
        for (size_t i = 0; i < routines.size(); ++i) {
            scripts.PointAt(list + 4 * i, scripts.Size());
            scripts.Text(routines[i].name);
            scripts.U32(uint32_t(i));
        }
        std::vector<ChunkBuilder> chunks;
        chunks.push_back(std::move(scripts));
        chunks.push_back(std::move(code.chunk));
        for (ChunkBuilder& c : extra) chunks.push_back(std::move(c));
        chunks.emplace_back("STRG");
        return WriteForm(std::move(chunks), code.strings);
    }

    // Loads the container; the log of the load.
    std::string load(const std::vector<uint8_t>& bytes, bool expected) {
        Console_SetPrintSuppressed(false);
        testing::internal::CaptureStdout();
        chunk_first_pass(bytes.data(), bytes.size());
        const bool loaded = chunk_dispatch(bytes.data(), bytes.size());
        std::string log = testing::internal::GetCapturedStdout();
        Console_SetPrintSuppressed(true);
        EXPECT_EQ(loaded, expected) << log;
        return log;
    }

    bool saved_ = false;
};

TEST_F(BytecodeGame, PackedScriptsLoadAndCallEachOther) {
    const auto bytes = pack({
        {"scr_greet", "push.s \"hello \"\npush.v self.argument0\nconv.v.s\nadd.s.s\nret.s"},
        {"scr_main", "push.s \"world\"\nconv.s.v\ncall.i scr_greet 1\nret.v"},
    });
    load(bytes, true);
    ASSERT_EQ(bytecode_routine_count(), 2);
    ScriptValue result;
    ASSERT_TRUE(Script_Run(Script_FindByName("scr_main"), nullptr, nullptr, 0, &result, nullptr));
    ASSERT_EQ(result.kind_of(), VALUE_STRING);
    EXPECT_STREQ(result.text->text, "hello world");
}

TEST_F(BytecodeGame, BadBytecodeIsRefusedNamingTheRoutineAndOffset) {
    struct Bad {
        const char* text;
        const char* reason;
    };
    const Bad cases[] = {
        {"push.i 1\nb 64", "offset 00000008: branch target outside the routine"},
        {"push.i 1\nword 0x02000000", "offset 00000008: unknown instruction"},
        {"push.i 1\nword 0xC0000000", "offset 00000008: operand runs past the end"},
        {"push.i 1\nword 0xC0060000\nword 7", "offset 00000008: string out of range"},
        {"push.i 1\nword 0xC1050000\nword 0x800186a5", "offset 00000008: variable slot out of range"},
        {"push.i 1\nword 0xD9020000\nword 99999", "offset 00000008: function out of range"},
        {"push.i 1\nword 0x0D550200", "offset 00000008: variant needs the object runtime"},
        {"push.i 1\nword 0x15550000", "offset 00000008: bad comparison"},
        {"push.i 1\nword 0x07250300", "offset 00000008: conversion needs the object runtime"},
        {"push.i 1\nbt 2", "offset 00000008: branch target outside the routine"},
        {"push.i 1\npushv.v -9", "offset 00000008: bad scope"},
        {"push.i 1\npushv.i -10", "offset 00000008: bad type"},
        {"push.i 1\npopv.v.v -1", "offset 00000008: bad scope"},
        {"push.i 1\npush.v -11.100000", "offset 00000008: scope needs the object runtime"},
        {"push.i 1\npop.v.v -13.100000", "offset 00000008: scope needs the object runtime"},
        {"push.i 1\npop.v.delete -1.100000", "offset 00000008: delete needs a member or a local"},
        {"push.i 1\nword 0x99020001", "offset 00000008: bad type"},
        {"push.i 1\nword 0x9905ffff", "offset 00000008: bad argument count"},
        {"push.i 1\npop.i.delete -9.100000", "offset 00000008: delete needs a member or a local"},
    };
    for (const Bad& bad : cases) {
        const std::string log = load(pack({{"gml_fine", "push.i 1\npopz.i"}, {"gml_bad", bad.text}}), false);
        EXPECT_NE(log.find(std::string("bytecode of code entry 1 (gml_bad) is refused at ") + bad.reason),
                  std::string::npos)
            << log;
        EXPECT_EQ(bytecode_routine_count(), 0) << bad.text;
    }
}

VQObjectBase* g_keyed = nullptr;

void keyed_object(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    JS_SetObject(&result, g_keyed);
}

TEST_F(BytecodeGame, PackedMemberStoresAndReadsByKeyRun) {
    ScriptValue object;
    JS_InitOrdinaryObject(&object);
    g_keyed = object.object;
    Function_Add("keyed_object", keyed_object, 0, 0);
    const auto bytes =
        pack({{"scr_keys",
               "push.s \"k\"\nconv.s.v\ncall.i keyed_object 0\npush.i 7\nconv.i.v\npopv.v.v -10\n"
               "push.s \"k\"\nconv.s.v\ncall.i keyed_object 0\npushv.v -10\nret.v"}});
    load(bytes, true);
    ScriptValue result;
    ASSERT_TRUE(Script_Run(Script_FindByName("scr_keys"), nullptr, nullptr, 0, &result, nullptr));
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    EXPECT_EQ(result.real, 7);
    ScriptValue stored;
    JS_Get(g_keyed, &stored, "k");
    EXPECT_EQ(stored.real, 7);
    g_keyed = nullptr;
    JS_FreeObjects();
}

TEST_F(BytecodeGame, AFunctionChainThatLeavesTheCodeIsRefused) {
    ChunkBuilder functions("FUNC");
    functions.U32(1);
    functions.Text("scr_one");
    functions.U32(2);     // two references ...
    functions.U32(0x10);  // ... the first outside the CODE chunk
    functions.U32(0);     // no code-locals entries
    const std::string log = load(pack({{"scr_one", "push.i 1\nret.i"}}, {std::move(functions)}), false);
    EXPECT_NE(log.find("reference chain of function scr_one leaves the code"), std::string::npos) << log;
}

TEST_F(BytecodeGame, AFunctionChainPatchesEveryCallAlongIt) {
    // Two calls of scr_one whose operands hold the distance to the next reference.
    const auto first = pack(
        {{"scr_one", "push.i 1\nconv.i.v\nret.v"}, {"scr_two", "call.i 12 0\npopz.v\ncall.i 0 0\nret.v"}});
    // The chain starts at scr_two's first call: find it in the container.
    size_t at = 0;
    const uint8_t call[] = {0x00, 0x00, 0x02, 0xD9, 12, 0, 0, 0};
    for (size_t i = 0; i + 8 <= first.size(); ++i)
        if (std::equal(call, call + 8, first.begin() + long(i))) at = i;
    ASSERT_NE(at, 0u);
    ChunkBuilder functions("FUNC");
    functions.U32(1);
    functions.Text("scr_one");
    functions.U32(2);
    functions.U32(uint32_t(at));
    functions.U32(0);
    load(pack({{"scr_one", "push.i 1\nconv.i.v\nret.v"},
               {"scr_two", "call.i 12 0\npopz.v\ncall.i 0 0\nret.v"}},
              {std::move(functions)}),
         true);
    ScriptValue result;
    ASSERT_TRUE(Script_Run(1, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    EXPECT_EQ(result.real, 1.0);
}

}  // namespace

namespace {

TEST_F(BytecodeGame, AVariableChainGivesEachReferenceItsIdAndKeepsTheFlagBits) {
    const std::vector<bytecode::RoutineSource> routines = {
        {"scr_read", "word 0xC005FFFB\nword 0xA0000008\nword 0xC005FFFB\nword 0xA0000000\nadd.v.v\nret.v"}};
    // The first push of the routine (CODE lies at the same place in both containers).
    const auto probe = pack(routines);
    const uint8_t push[] = {0xFB, 0xFF, 0x05, 0xC0};
    size_t at = 0;
    for (size_t i = 0; i + 4 <= probe.size() && at == 0; ++i)
        if (std::equal(push, push + 4, probe.begin() + long(i))) at = i;
    ASSERT_NE(at, 0u);
    ChunkBuilder variables("VARI");
    variables.U32(2);  // globals
    variables.U32(0);  // instance variables
    variables.U32(0);  // locals
    variables.Text("score");
    variables.I32(-5);
    variables.I32(1);  // global slot 1
    variables.U32(2);
    variables.U32(uint32_t(at));
    std::vector<uint8_t> bytes;
    {
        bytecode::AssemblerNames names;
        bytecode::CodeChunk code = bytecode::build_code_chunk(routines, names);
        ChunkBuilder scripts("SCPT");
        const size_t list = scripts.PointerList(1);
        scripts.PointAt(list, scripts.Size());
        scripts.Text("scr_read");
        scripts.U32(0);
        std::vector<ChunkBuilder> chunks;
        chunks.push_back(std::move(scripts));
        chunks.push_back(std::move(code.chunk));
        chunks.push_back(std::move(variables));
        chunks.emplace_back("STRG");
        bytes = WriteForm(std::move(chunks), code.strings);
    }
    load(bytes, true);
    ScriptValue twenty(20.0);
    global_variable_set(VARIABLE_ID_BASE + 1, ARRAY_INDEX_NONE, &twenty);
    ScriptValue result;
    ASSERT_TRUE(Script_Run(0, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    EXPECT_EQ(result.real, 40.0);
}

}  // namespace
