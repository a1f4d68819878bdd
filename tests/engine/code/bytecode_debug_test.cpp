// Debugging interpreted code: the listing, source lines from "#line" markers, breakpoints and the
// call stack.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/hot_counters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/bytecode_breakpoints.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/bytecode_listing.h"
#include "engine/code/code_state.h"
#include "engine/code/function_table.h"
#include "engine/function/function_misc.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {

// Does nothing: the listing test only needs the name to resolve to a function number, and the code
// that calls it is printed, not run.
void no_op(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

// Debug information: pairs {code offset, source position}.
std::unique_ptr<VMBuffer> debug_pairs(std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
    // Each 32-bit number is stored low byte first, so the pair {8, 300} becomes 08 00 00 00 2c 01
    // 00 00. The cast to unsigned comes before the shift so that a negative number gives plain
    // two's complement bytes.
    std::vector<uint8_t> bytes;
    for (auto [offset, position] : pairs)
        for (int32_t v : {offset, position})
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return std::make_unique<VMBuffer>(bytes, 0, 0);
}

class BytecodeDebug : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        // Slot 0 gives the operand VARIABLE_ID_BASE + 0 = 100000 (0x186a0), which the expected
        // listing shows as the bytes a0 86 01.
        Variable_SetName("hits", SCOPE_INSTANCE, 0);
        Function_Add("no_op", no_op, -1, 0);
    }
};

TEST_F(BytecodeDebug, ListingShowsOffsetBytesNameAndOperand) {
    CCode* c = code(R"(
        push.i 5
        pop.v.i self.hits
    again:
        push.b true
        bt again
        call.i no_op 2
        add.i.d
        push.s "hi"
        push.e -1
        push.d 1.5
    )");
    std::string listing;
    // Instructions differ in length, so listing_line reports where the following one starts. The
    // loop has no step of its own and ends only because that offset keeps growing.
    for (uint32_t offset = 0; offset < c->code->size();) {
        uint32_t next = 0;
        listing += listing_line(c->name, c->code->bytes.data(), c->code->size(), offset, &next);
        offset = next;
    }
    // Words are printed low byte first. The branch at 0x18 is the word 0xb77ffffe, whose low 23
    // bits are -2; the distance counts words, so the target is 0x18 - 8 = 0x10. The value of
    // push.e sits in the low half of its own word, which is why that line has 4 bytes while push.i
    // has 8 and push.d 12.
    EXPECT_EQ(listing,
              "00000000 : 000002c005000000         push.i    5\n"
              "00000008 : ffff2545a08601a0         pop.v.i   $hits$\n"
              "00000010 : 000004c001000000         push.b    true\n"
              "00000018 : feff7fb7                 bt        0x00000010\n"
              "0000001c : 020002d900000000         call.i    no_op\n"
              "00000024 : 0000020c                 add.i.d   \n"
              "00000028 : 000006c000000000         push.s    \"hi\"\n"
              "00000030 : ffff0fc0                 push.e    -1\n"
              "00000034 : 000000c0000000000000f83f push.d    1.500000\n");
}

TEST_F(BytecodeDebug, LineMarkersRestartTheSourceLineCount) {
    const char* text = "#line first 50\na = 1\nb = 2\n#line scr_x 10\nc = 3\nd = 4\n";
    const char* c_line = std::strstr(text, "c = 3");
    const char* d_line = std::strstr(text, "d = 4");
    const char* marker = std::strstr(text, "#line scr_x");
    // Positions are character offsets into the text. The +3 and +2 point into the middle of a line
    // on purpose: a position anywhere in a line must count as that line.
    auto debug = debug_pairs({{0, 0},
                              {8, int32_t(std::strstr(text, "b = 2") - text)},
                              {16, int32_t(marker - text) + 3},
                              {24, int32_t(c_line - text)},
                              {32, int32_t(d_line - text) + 2}});
    std::string name;
    // A marker on the first line is not seen: plain line counting.
    EXPECT_EQ(debug_info_source_line(debug.get(), text, 0, &name), 1);
    EXPECT_EQ(debug_info_source_line(debug.get(), text, 12, &name), 3);
    EXPECT_EQ(name, "");
    // Inside the marker's own line: the marker's number - 1.
    EXPECT_EQ(debug_info_source_line(debug.get(), text, 16, &name), 9);
    EXPECT_EQ(name, "scr_x");
    // The line after the marker carries the marker's number, 10, and the next one 11. Offset 40
    // lies past the last pair and still uses it.
    EXPECT_EQ(debug_info_source_line(debug.get(), text, 24, &name), 10);
    EXPECT_EQ(debug_info_source_line(debug.get(), text, 40, &name), 11);
    EXPECT_EQ(debug_info_find(nullptr, 0), nullptr);
    // The only pair starts at offset 8, so nothing covers offset 4 and the lookup gives null.
    auto late = debug_pairs({{8, 0}});
    EXPECT_EQ(debug_info_find(late.get(), 4), nullptr);
}

TEST_F(BytecodeDebug, AnErrorReportsTheSourceLineOfTheFailingInstruction) {
    CCode* c = code("push.i 1\npush.i 0\ndiv.i.i\nret.i", "gml_Script_scr_x");
    const char* text = "x = 1\n#line scr_x 20\ny = 1 / 0\n";
    // Both push.i instructions take 8 bytes, so div.i.i sits at offset 16 and the second pair ties
    // it to the line "y = 1 / 0".
    auto debug = debug_pairs({{0, 0}, {16, int32_t(std::strstr(text, "y =") - text)}});
    // The code object gets plain pointers to the debug pairs and the text, so both have to outlive
    // the run.
    c->debug_info = debug.get();
    c->text = text;
    ScriptValue result;
    vm_execute(c, nullptr, nullptr, &result);
    EXPECT_EQ(first_error(), "DoDiv :: Divide by zero");
    // The error handler stored this line while the record was still on the call stack; once
    // vm_execute has returned, that stack is empty.
    EXPECT_EQ(bytecode_error_line(), 19);  // record lines count from 0: source line 20
    EXPECT_EQ(g_hot.code.call_stack(), nullptr);
}

TEST_F(BytecodeDebug, ArmingThenDisarmingRestoresTheWordsAndArmedCodeStillRuns) {
    CCode* c = code("push.i 3\npush.i 4\nadd.i.i\nret.i");
    VMBuffer* buffer = c->code;
    // A copy, because arming overwrites words inside the buffer itself.
    const std::vector<uint8_t> original = buffer->bytes;
    // The instructions start at 0, 8, 16 and 20, so 8 is the second push.i and 16 the add.i.i.
    EXPECT_TRUE(breakpoint_add(buffer, 8));
    EXPECT_TRUE(breakpoint_add(buffer, 16));
    EXPECT_FALSE(breakpoint_add(buffer, 4));   // an operand, not an instruction
    EXPECT_FALSE(breakpoint_add(buffer, 16));  // already there
    breakpoints_arm();
    EXPECT_EQ(bytecode::read_word(&buffer->bytes[8]), bytecode::kBreakpointWord);
    EXPECT_EQ(bytecode::read_word(&buffer->bytes[16]), bytecode::kBreakpointWord);
    ScriptValue result;
    // Both marked instructions must still do their work behind the breakpoint words, or 3 + 4
    // would not come out as 7.
    vm_execute(c, nullptr, nullptr, &result);
    EXPECT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(result), "int32 7");
    EXPECT_TRUE(breakpoints_armed());
    EXPECT_EQ(bytecode::read_word(&buffer->bytes[8]), bytecode::kBreakpointWord);
    breakpoints_disarm();
    EXPECT_EQ(buffer->bytes, original);
    breakpoint_remove(buffer, 8);
    // Only offset 16 is still registered, so arming again must leave the word at 8 alone.
    breakpoints_arm();
    EXPECT_EQ(bytecode::read_word(&buffer->bytes[8]), bytecode::read_word(&original[8]));
    breakpoints_clear();
    EXPECT_EQ(buffer->bytes, original);
}

TEST_F(BytecodeDebug, TheCallStackOfANestedScriptCallListsInnermostFirst) {
    register_misc_functions({Function_Add});
    Script_Add("scr_outer", 0);
    Script_Add("scr_inner", 1);
    std::vector<std::unique_ptr<VMBuffer>> routines;
    // Both script names are registered before this loop, so the outer text can call scr_inner
    // although that routine is assembled second.
    for (const char* text :
         {"push.i 0\npopz.i\ncall.i scr_inner 0\nret.v", "call.i debug_get_callstack 0\nret.v"}) {
        const bytecode::AssembledCode a = bytecode::assemble(text, names());
        ASSERT_EQ(a.error, "");
        routines.push_back(
            std::make_unique<VMBuffer>(a.bytes, 0, 0, routines.empty() ? "scr_outer" : "scr_inner"));
    }
    bytecode_routines_set(std::move(routines));
    ASSERT_TRUE(Script_Prepare());
    // The outer script knows its source lines: the call sits on line 2.
    auto debug = debug_pairs({{0, 0}, {8, 8}});
    CCode* outer = Script_Get(0)->get_code();
    outer->debug_info = debug.get();
    outer->text = "a = 0;\nb = scr_inner();\n";
    ScriptValue result;
    ASSERT_TRUE(Script_Run(0, nullptr, nullptr, 0, &result, nullptr));
    ASSERT_TRUE(errors().empty()) << first_error();
    ASSERT_EQ(result.kind_of(), VALUE_ARRAY);
    ScriptValue element;
    // The running builtin has an entry of its own, and scr_inner shows no line number because only
    // the outer script was given debug pairs.
    const char* expected[] = {"debug_get_callstack", "scr_inner", "scr_outer:2"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(value_get_indexed(&element, &result, i));
        ASSERT_EQ(element.kind_of(), VALUE_STRING) << i;
        EXPECT_STREQ(element.text->text, expected[i]);
    }
    // A real 0 closes the list, so three calls make four elements and index 4 fails.
    ASSERT_TRUE(value_get_indexed(&element, &result, 3));
    EXPECT_EQ(describe(element), "real 0");
    EXPECT_FALSE(value_get_indexed(&element, &result, 4));
}

}  // namespace
