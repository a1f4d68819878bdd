// A packed game whose code is bytecode: its routines load, run, and bad code is refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/bytecode_buffer.h"
#include "engine/code/value_conversions.h"
#include "engine/data/game_header.h"
#include "engine/runner/code_chunks.h"
#include "engine/runner/code_chunks_old.h"
#include "engine/runner/game_loader.h"
#include "engine/script_object/js_object.h"
#include "tests/engine/runner/bytecode_game_fixture.h"
#include "tools/packer/bytecode_chunks.h"
#include "tools/packer/bytecode_chunks_old.h"
#include "tools/packer/form_writer.h"

namespace {

// The operand pushed first ends up on the left: scr_greet pushes "hello ", then its argument as a
// string, and add.s.s gives "hello world". The argument travels as a variant, hence conv.s.v in
// the caller and conv.v.s in the called script.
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

// push.i 1 takes eight bytes, an instruction word and its operand, so the faulty instruction after
// it is reported at offset 00000008. The good routine at index 0 makes sure that the message names
// the right entry.
TEST_F(BytecodeGame, BadBytecodeIsRefusedNamingTheRoutineAndOffset) {
    struct Bad {
        const char* text;
        const char* reason;
    };
    // Rows with a word directive give the encoding directly. Variable operands hold ids counted
    // from 100000 in their low bits: 0x800186a5 carries 0x186a5, which is 100005, or slot 5.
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
        {"push.i 1\nword 0xC005FFF4\nword 0xA00186A3", "offset 00000008: variable slot out of range"},
        {"push.i 1\npop.v.v -13.100000", "offset 00000008: argument scope out of range"},
        {"push.i 1\npop.v.unset local.n", "offset 00000008: unset needs a local of the scope chain"},
        {"push.i 1\nword 0x4595FFF4\nword 0xE00186A0",
         "offset 00000008: unset needs a local of the scope chain"},
        {"push.i 1\nword 0x4585FFF4\nword 0xA0000005", "offset 00000008: not a local variable"},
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
        // gml_fine is valid, yet it must not stay loaded either: one refused entry leaves no
        // routines behind.
        EXPECT_EQ(bytecode_routine_count(), 0) << bad.text;
    }
}

// A built-in is a plain function and can't capture the test's object, so the object reaches
// keyed_object through this pointer. The test sets it before the run and clears it before the
// objects are freed.
VQObjectBase* g_keyed = nullptr;

void keyed_object(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    JS_SetObject(&result, g_keyed);
}

// Both instructions with scope -10 find the key and the object on the stack, pushed in that order;
// the store has the value 7 on top of them. The read needs its own key and object, so both are
// pushed again.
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
    // Reading the member natively shows that the store reached the object itself, not just that
    // the script got 7 back.
    JS_Get(g_keyed, &stored, "k");
    EXPECT_EQ(stored.real, 7);
    g_keyed = nullptr;
    JS_FreeObjects();
}

TEST_F(BytecodeGame, AFunctionChainThatLeavesTheCodeIsRefused) {
    // The FUNC entry is a name, a reference count and the container offset of the first reference.
    ChunkBuilder functions("FUNC");
    functions.U32(1);
    functions.Text("scr_one");
    functions.U32(2);     // two references ...
    functions.U32(0x10);  // ... the first outside the CODE chunk
    functions.U32(0);     // no code-locals entries
    const std::string log = load(pack({{"scr_one", "push.i 1\nret.i"}}, {std::move(functions)}), false);
    EXPECT_NE(log.find("reference chain of function scr_one leaves the code"), std::string::npos) << log;
}

// The first call's operand is 12 because the next call starts 12 bytes further on: 8 bytes for
// call.i with its operand and 4 for popz. The container is packed twice, since FUNC needs the
// position of that call; the extra chunk goes behind CODE, so the position found in the first
// container holds in the second.
TEST_F(BytecodeGame, AFunctionChainPatchesEveryCallAlongIt) {
    // Two calls of scr_one whose operands hold the distance to the next reference.
    const auto first = pack(
        {{"scr_one", "push.i 1\nconv.i.v\nret.v"}, {"scr_two", "call.i 12 0\npopz.v\ncall.i 0 0\nret.v"}});
    // The chain starts at scr_two's first call: find it in the container.
    size_t at = 0;
    // The little-endian bytes of the instruction word 0xD9020000 and the operand 12, which tells
    // the first call from the second, whose operand is 0.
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
    // Script 1 is scr_two. It drops the first call's result and returns the second's, so both
    // references have to be patched for the run to end with 1.
    ASSERT_TRUE(Script_Run(1, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    EXPECT_EQ(result.real, 1.0);
}

}  // namespace

namespace {

// Each push is 0xC005FFFB, whose low half is -5, the scope given in the VARI entry as well. Its
// operand has flag bits at the top and the distance to the next reference below: 0xA0000008 leads
// 8 bytes on, to the second push. Loading replaces the distance with the variable's id and must
// leave the flag bits alone.
TEST_F(BytecodeGame, AVariableChainGivesEachReferenceItsIdAndKeepsTheFlagBits) {
    const std::vector<bytecode::RoutineSource> routines = {
        {"scr_read", "word 0xC005FFFB\nword 0xA0000008\nword 0xC005FFFB\nword 0xA0000000\nadd.v.v\nret.v"}};
    // The first push of the routine (CODE lies at the same place in both containers).
    const auto probe = pack(routines);
    const uint8_t push[] = {0xFB, 0xFF, 0x05, 0xC0};
    size_t at = 0;
    // Stops at the first match, because the same push occurs twice and the chain starts at the
    // first.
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
        std::vector<ChunkBuilder> chunks;
        chunks.push_back(scripts(routines));
        chunks.push_back(std::move(code.chunk));
        // VARI goes after CODE; placed before it, it would move the code away from the offset
        // found in the probe.
        chunks.push_back(std::move(variables));
        chunks.emplace_back("STRG");
        bytes = WriteForm(std::move(chunks), code.strings);
    }
    load(bytes, true);
    ScriptValue twenty(20.0);
    // This is slot 1, as the VARI entry declares it. Both pushes read it, so the sum is 20 + 20 =
    // 40.
    global_variable_set(VARIABLE_ID_BASE + 1, ARRAY_INDEX_NONE, &twenty);
    ScriptValue result;
    ASSERT_TRUE(Script_Run(0, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    EXPECT_EQ(result.real, 40.0);
}

}  // namespace

// ---- the older format ----

namespace {

// The handler installed in SetUp is a lambda without captures, so the reports go to a global list.
// It is emptied by SetUp and again by run() after loading.
std::vector<std::string> g_chunk_reports;

void twice_builtin(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, argc > 0 ? 2 * value_to_real(&args[0]) : 0.0);
}

// The scripts of a table case, run in either format.
struct Program {
    const char* name;
    std::vector<bytecode::RoutineSource> routines;  // the last one runs
    const char* result;                             // describe() of its result
    const char* error;                              // the first error, "" for none
};

// Puts kind and value into one text, so that the results of two runs compare as strings. Ten
// significant digits hide rounding noise in reals, a null text reads as empty, and a kind without
// a case of its own shows its number, which is where the "kind 5" of the failing programs comes
// from.
std::string describe_value(const ScriptValue& v) {
    char text[64];
    switch (v.kind_of()) {
        case VALUE_REAL:
            std::snprintf(text, sizeof(text), "real %.10g", v.real);
            return text;
        case VALUE_INT32:
            return "int32 " + std::to_string(v.i32);
        case VALUE_BOOL:
            return v.real != 0.0 ? "bool 1" : "bool 0";
        case VALUE_STRING:
            return std::string("string ") + (v.text != nullptr && v.text->text ? v.text->text : "");
        default:
            return "kind " + std::to_string(v.kind_of());
    }
}

class OldBytecodeGame : public BytecodeGame {
protected:
    void SetUp() override {
        BytecodeGame::SetUp();
        g_chunk_reports.clear();
        previous_ = error_set_report_handler([](const char* text, bool) { g_chunk_reports.push_back(text); });
        Function_Add("twice_builtin", twice_builtin, 1, 0);
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        BytecodeGame::TearDown();
    }

    // The routines as an older-format game: SCPT, CODE, VARI, FUNC and STRG.
    std::vector<uint8_t> pack_old(const std::vector<bytecode::RoutineSource>& routines) {
        bytecode::OldCodeChunks old = bytecode::build_old_code_chunks(routines);
        EXPECT_EQ(old.error, "");
        std::vector<ChunkBuilder> chunks;
        chunks.push_back(scripts(routines));
        chunks.push_back(std::move(old.code));
        chunks.push_back(std::move(old.variables));
        chunks.push_back(std::move(old.functions));
        chunks.emplace_back("STRG");
        return WriteForm(std::move(chunks), old.strings);
    }

    // Loads the program in one format and runs its last script on an instance; "result | error".
    std::string run(const Program& p, bool old) {
        // The flag tells the loader which format to expect, so it is set before load(). The base
        // fixture puts the earlier value back in TearDown.
        GameHeader().new_bytecode = !old;
        if (!old) {
            // As the descriptor's names set them up (an older-format load leaves the list in use).
            Variable_NamesInit(8, 8);
            Variable_SetName("hits", SCOPE_INSTANCE, 0);
            Variable_SetName("tally", SCOPE_GLOBAL, 0);
        }
        load(old ? pack_old(p.routines) : pack(p.routines), true);
        while (instances_.size() < 3) make(0);
        // The first instance runs the script; the others are there for the with program, which
        // walks over them.
        CInstance* self = instances_.front().get();
        // Drops whatever loading reported, so that the text after the bar is the first error of
        // the run itself.
        g_chunk_reports.clear();
        ScriptValue result;
        Script_Run(int32_t(p.routines.size() - 1), self, self, 0, &result, nullptr);
        Code_Reset();
        return describe_value(result) + " | " + (g_chunk_reports.empty() ? "" : g_chunk_reports.front());
    }

    ErrorReportHandler previous_ = nullptr;
};

// In the older numbering a comparison has an opcode of its own, such as 0x11, 0x13 or 0x16; the
// current one has the single opcode 0x15 with the kind in byte 1, which is the old opcode minus
// 0x10. So 0x13000000 becomes 0x15000300, and 0x16000000 becomes 0x15000600.
TEST_F(OldBytecodeGame, OpcodesRenumberAndComparisonsTakeTheirKind) {
    struct Case {
        uint32_t old, current;
        bool back;  // the packer's older numbering of the current word gives the old word back
    };
    const Case cases[] = {
        {0x13000000, 0x15000300, true},   // a comparison opcode becomes set with its kind
        {0x11556600, 0x15550100, false},  // byte 1 is replaced
        {0x16000000, 0x15000600, true},  {0x4A000000, 0x4E000000, true},  // the operand bit is kept
        {0x41051234, 0x45051234, true},                                   // pop
        {0xC0050000, 0xC0050000, true},                                   // push
        {0xB7000010, 0xB6000010, true},                                   // b keeps its offset
        {0xDA020000, 0xD9020000, true},                                   // call
        {0x9D050000, 0x9C050000, true},                                   // ret
        {0x9F050000, 0x9F050000, false},  // popz keeps the number the popping handler serves
        {0xFF00FFFF, 0xFF00FFFF, true},   // break
    };
    for (const Case& c : cases) {
        EXPECT_EQ(old_bytecode::remap_word(c.old), c.current) << std::hex << c.old;
        uint32_t back = 0;
        EXPECT_TRUE(bytecode::old_word(c.current, back));
        if (c.back) {
            EXPECT_EQ(back, c.old) << std::hex << c.current;
        }
    }
    // Current words with no older counterpart, for which old_word reports failure; the last is a
    // comparison with kind 7, one past the highest kind in the table above.
    uint32_t none = 0;
    for (uint32_t current : {0x84020005u, 0xC1050000u, 0xC2050000u, 0xC3050000u, 0x15550700u})
        EXPECT_FALSE(bytecode::old_word(current, none)) << std::hex << current;
}

TEST_F(OldBytecodeGame, TheSameProgramsRunAlikeInBothFormats) {
    // Adds up i while i is below 5: 0 + 1 + 2 + 3 + 4 = 10. The exit jumps forward to done and the
    // b jumps back to top, so branch offsets in both directions are used.
    const std::string loop = R"(
        push.d 0
        pop.v.d local.i
        push.d 0
        pop.v.d local.sum
    top:
        push.v local.i
        push.d 5
        set.d.v lt
        bf done
        push.v local.sum
        push.v local.i
        add.v.v
        pop.v.v local.sum
        push.v local.i
        push.d 1
        add.d.v
        pop.v.v local.i
        b top
    done:
        push.v local.sum
        ret.v
    )";
    // Helpers such as scr_twice come first, since the last routine is the one that runs. In the
    // with program the ids are joined in visiting order, highest first: 100002, 100001, 100000. A
    // program that fails has its error in the last column and leaves kind 5 as its result.
    const Program programs[] = {
        {"remainder", {{"scr_a", "push.d 7\npush.d 2\nmod.d.d\nret.d"}}, "real 1", ""},
        {"epsilon",
         {{"scr_a", "push.d 0.1\npush.d 0.2\nadd.d.d\npush.d 0.3\nset.d.d eq\nret.b"}},
         "bool 1",
         ""},
        {"texts", {{"scr_a", "push.s \"abc\"\npush.s \"abd\"\nset.s.s lt\nret.b"}}, "bool 1", ""},
        {"repeat",
         {{"scr_a", "push.d 3\npush.s \"ab\"\nmul.s.d\npush.s \"!\"\nadd.s.s\nconv.s.v\nret.v"}},
         "string ababab!",
         ""},
        {"loop", {{"scr_a", loop}}, "real 10", ""},
        {"int store", {{"scr_a", "push.d 4\npop.i.d local.n\npush.v local.n\nret.v"}}, "real 4", ""},
        {"variables",
         {{"scr_a",
           "push.d 2\npop.v.d global.tally\npush.d 3\npop.v.d self.hits\npush.v global.tally\n"
           "push.v self.hits\nmul.v.v\npopz.v\npush.v self.hits\nret.v"}},
         "real 3",
         ""},
        {"calls",
         {{"scr_twice", "push.v self.argument0\ncall.i twice_builtin 1\nret.v"},
          {"scr_main", "push.d 21\nconv.d.v\ncall.i scr_twice 1\npush.d 0.5\nadd.d.v\nret.v"}},
         "real 42.5",
         ""},
        {"with",
         {{"scr_a",
           "push.s \"\"\npop.v.s global.tally\npush.e -3\npushenv end\nbody:\npush.v global.tally\n"
           "push.v self.id\nconv.v.s\nadd.s.v\npop.v.v global.tally\nend:\npopenv body\npush.v global.tally\n"
           "ret.v"}},
         "string 100002100001100000",
         ""},
        {"divide", {{"scr_a", "push.e 1\npush.e 0\ndiv.i.i\nret.i"}}, "kind 5", "DoDiv :: Divide by zero"},
        {"string sub",
         {{"scr_a", "push.s \"a\"\npush.d 1\nsub.d.s\nret.d"}},
         "kind 5",
         "DoSub :: Execution Engine - Cannot operate on string type"},
    };
    for (const Program& p : programs) {
        const std::string current = run(p, false);
        EXPECT_EQ(current, std::string(p.result) + " | " + p.error) << p.name;
        EXPECT_EQ(run(p, true), current) << p.name;
    }
}

// A CODE chunk of older-format routines given as words; the position of each routine's code.
ChunkBuilder old_code(const std::vector<std::pair<std::string, std::vector<uint32_t>>>& routines,
                      std::vector<size_t>* starts = nullptr) {
    ChunkBuilder chunk("CODE");
    // The pointer list is reserved first and filled in as the routines are placed. A routine is
    // its name, its length in bytes (4 per word) and its words; the position stored in starts is
    // relative to the chunk and lies behind the length, at the first word.
    const size_t list = chunk.PointerList(routines.size());
    for (size_t i = 0; i < routines.size(); ++i) {
        chunk.PointAt(list + 4 * i, chunk.Size());
        chunk.Text(routines[i].first);
        chunk.U32(uint32_t(4 * routines[i].second.size()));
        if (starts != nullptr) starts->push_back(chunk.Size());
        for (uint32_t w : routines[i].second) chunk.U32(w);
    }
    return chunk;
}

TEST_F(OldBytecodeGame, BadOlderBytecodeIsRefusedBeforeAnythingRuns) {
    GameHeader().new_bytecode = false;
    // push.e keeps its value in the low half of the instruction word, so 0xC00F0001 takes four
    // bytes and the bad instruction follows at offset 4, not 8 as with push.i.
    const std::vector<uint32_t> fine = {0xC00F0001, 0x9F0F0000};  // push.e 1, popz
    struct Bad {
        std::vector<uint32_t> words;
        const char* reason;
    };
    // The words use the older numbering, where a call is 0xDA and b is 0xB7. The variable row asks
    // for id 100500, which is slot 500.
    const Bad cases[] = {
        {{0xC00F0001, 0xB7000010}, "offset 00000004: branch target outside the routine"},
        {{0xC00F0001, 0x00000000}, "offset 00000004: unknown instruction"},
        {{0xC00F0001, 0x17000000}, "offset 00000004: unknown instruction"},  // renumbered past b
        {{0xC00F0001, 0xC0000000}, "offset 00000004: operand runs past the end"},
        {{0xC00F0001, 0x11FF0000}, "offset 00000004: bad type"},  // a comparison of markers
        {{0xC00F0001, 0xC005FFFF, 0xA00186A0 + 500}, "offset 00000004: variable slot out of range"},
        {{0xC00F0001, 0xDA020000, 99999}, "offset 00000004: function out of range"},
        {{0xC00F0001, 0xBC000100}, "offset 00000004: branch target outside the routine"},
    };
    for (const Bad& bad : cases) {
        std::vector<ChunkBuilder> chunks;
        chunks.push_back(old_code({{"gml_fine", fine}, {"gml_bad", bad.words}}));
        chunks.emplace_back("STRG");
        const std::string log = load(WriteForm(std::move(chunks)), false);
        EXPECT_NE(log.find(std::string("bytecode of code entry 1 (gml_bad) is refused at ") + bad.reason),
                  std::string::npos)
            << log << bad.reason;
        EXPECT_EQ(bytecode_routine_count(), 0) << bad.reason;
    }

    // An entry longer than the chunk, and a variable chain that runs out of the code.
    {
        ChunkBuilder code("CODE");
        const size_t list = code.PointerList(1);
        code.PointAt(list, code.Size());
        code.Text("gml_long");
        code.U32(4096);
        code.U32(0xC00F0001);
        std::vector<ChunkBuilder> chunks;
        chunks.push_back(std::move(code));
        chunks.emplace_back("STRG");
        const std::string log = load(WriteForm(std::move(chunks)), false);
        EXPECT_NE(log.find("4096 bytes at offset"), std::string::npos) << log;
        EXPECT_EQ(bytecode_routine_count(), 0);
    }
    {
        // The first operand carries the distance 0x100000, over a million bytes, while the routine
        // has 20.
        std::vector<size_t> starts;
        std::vector<ChunkBuilder> chunks;
        // push.v self.x twice; the first link jumps far past the code.
        chunks.push_back(
            old_code({{"gml_read", {0xC005FFFF, 0xA0100000, 0xC005FFFF, 0xA0000000, 0x9E000000}}}, &starts));
        ChunkBuilder variables("VARI");
        // The older entry has no scope or slot, just the name, the reference count and the place
        // of the first reference, which is given relative to CODE and so needs no search through a
        // packed container.
        variables.Text("x");
        variables.U32(2);
        variables.ChunkOffset("CODE", starts[0]);
        chunks.push_back(std::move(variables));
        chunks.emplace_back("STRG");
        const std::string log = load(WriteForm(std::move(chunks)), false);
        EXPECT_NE(log.find("reference chain of variable x leaves the code"), std::string::npos) << log;
        EXPECT_EQ(bytecode_routine_count(), 0);
    }
}

TEST_F(OldBytecodeGame, AnEntryListedTwiceRunsUnderBothIndices) {
    // Both list pointers lead to the same bytes, so the loader meets one routine under two
    // indices. The renumbering has to cope with that: ret is 0x9D here and 0x9C in the current
    // numbering, and both scripts must still return 2.5.
    GameHeader().new_bytecode = false;
    // push.d 2.5 (old numbering: push), ret.d (old 0x9D).
    ChunkBuilder code("CODE");
    const size_t list = code.PointerList(2);
    code.PointAt(list, code.Size());
    code.PointAt(list + 4, code.Size());
    code.Text("gml_twice");
    // The length is 4 bytes for the push word, 8 for the double and 4 for ret. 0x4004000000000000
    // is 2.5 as an IEEE double.
    code.U32(16);
    code.U32(0xC0000000);
    code.U64(0x4004000000000000ull);
    code.U32(0x9D000000);
    std::vector<ChunkBuilder> chunks;
    // scripts() uses nothing but the names, so the routine texts can stay empty; script i runs
    // code entry i.
    chunks.push_back(scripts({{"scr_a", ""}, {"scr_b", ""}}));
    chunks.push_back(std::move(code));
    chunks.emplace_back("STRG");
    load(WriteForm(std::move(chunks)), true);
    for (int32_t index : {0, 1}) {
        ScriptValue result;
        ASSERT_TRUE(Script_Run(index, nullptr, nullptr, 0, &result, nullptr));
        EXPECT_EQ(describe_value(result), "real 2.5") << index;
    }
}

}  // namespace
