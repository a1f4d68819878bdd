/*
 * Checks single instructions of the interpreter by table: each row is a short text that leaves one
 * item on the stack, and the outcome is compared as a string. check() clears the captured errors,
 * runs the row and takes the first error if there is one, otherwise the described result. A row
 * that expects a value therefore also fails on any error. Operand types in a mnemonic are written
 * top of stack first, so "div.i.d" divides a real by an integer pushed after it.
 */
#include "engine/interpreter/bytecode_interpreter.h"

#include <gtest/gtest.h>

#include "engine/base/hot_counters.h"
#include "engine/code/code_state.h"
#include "engine/code/comparison_epsilon.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {

struct Case {
    const char* code;
    const char* expected;  // describe() of the result, or the first error text
};

class BytecodeOps : public BytecodeTest {
protected:
    void check(const Case& c) {
        bytecode_errors().clear();
        const ScriptValue result = run(c.code);
        const std::string got = errors().empty() ? describe(result) : first_error();
        EXPECT_EQ(got, c.expected) << c.code;
    }
};

TEST_F(BytecodeOps, ArithmeticAcrossKindsGivesTheDeclaredWidth) {
    // Two integers divide to an integer (7 / 2 = 3), while a real on either side gives a real
    // (3.5). Overflow wraps, rem gives the whole quotient and mod the remainder with the sign of
    // the dividend, and a 32-bit shift uses its count modulo 32, so 1 shifted by 33 is 2.
    const Case cases[] = {
        {"push.i 7\npush.i 2\ndiv.i.i", "int32 3"},
        {"push.i -7\npush.i 2\nmod.i.i", "int32 -1"},
        {"push.d 7\npush.i 2\ndiv.i.d", "real 3.5"},
        {"push.i 2147483647\npush.i 1\nadd.i.i", "int32 -2147483648"},
        {"push.l 5000000000\npush.i 3\nmul.i.l", "int64 15000000000"},
        {"push.d 7.9\npush.d 2.1\nrem.d.d", "real 3"},
        {"push.l 9\npush.i 2\nrem.i.l", "int64 4"},
        {"push.d 7.5\npush.d 2\nmod.d.d", "real 1.5"},
        {"push.s \"ab\"\npush.s \"cd\"\nadd.s.s", "string abcd"},
        {"push.s \"ab\"\nconv.s.v\npush.s \"cd\"\nconv.s.v\nadd.v.v", "string abcd"},
        {"push.i 3\npush.s \"xy\"\nmul.s.i", "string xyxyxy"},
        {"push.d 0\npush.s \"xy\"\nmul.s.d", "string "},
        {"push.i 12\npush.i 10\nand.i.i", "int32 8"},
        {"push.d 12\npush.b true\nor.b.d", "real 13"},
        {"push.b true\npush.d 12\nor.d.b", "real 13"},
        {"push.b true\npush.b false\nxor.b.b", "bool 1"},
        {"push.i 1\npush.i 33\nshl.i.i", "int32 2"},
        {"push.l 1\npush.i 40\nshl.i.l", "int64 1099511627776"},
        {"push.i -16\npush.i 2\nshr.i.i", "int32 -4"},
        {"push.i -16\npush.i 28\nshr.i.i unsigned", "int32 2147483647"},
        {"push.d 2.5\nneg.d", "real -2.5"},
        {"push.i 5\nnot.i", "int32 -6"},
        {"push.b false\nnot.b", "bool 1"},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(BytecodeOps, ComparisonsUseTheEpsilonAndCompareTextsBytewise) {
    // 0.1 + 0.2 differs from 0.3 only in the last bits and counts as equal, while 1.00001 is far
    // enough from 1 to be larger. A text that is no number is unequal to 1 and not less than it
    // either.
    const Case cases[] = {
        {"push.d 0.1\npush.d 0.2\nadd.d.d\npush.d 0.3\nset.d.d eq", "bool 1"},
        {"push.d 1\npush.d 1.00001\nset.d.d lt", "bool 1"},
        {"push.i 3\npush.l 3\nset.l.i ge", "bool 1"},
        {"push.s \"abc\"\npush.s \"abd\"\nset.s.s lt", "bool 1"},
        {"push.s \"abc\"\nconv.s.v\npush.d 1\nconv.d.v\nset.v.v ne", "bool 1"},
        {"push.s \"abc\"\nconv.s.v\npush.d 1\nconv.d.v\nset.v.v eq", "bool 0"},
        {"push.s \"abc\"\nconv.s.v\npush.d 1\nconv.d.v\nset.v.v lt", "bool 0"},
        {"push.d 1.7\npush.b true\nset.b.d eq", "bool 1"},
        {"push.s \"\"\npush.s \"\"\nset.s.s eq", "bool 1"},
    };
    for (const Case& c : cases) check(c);
    // The epsilon is shared by the whole program. With 0.5 the numbers 1 and 1.4 are equal, and
    // the small value has to be set again before other tests run.
    code_set_comparison_epsilon(0.5);
    check({"push.d 1\npush.d 1.4\nset.d.d eq", "bool 1"});
    code_set_comparison_epsilon(1e-10);
}

TEST_F(BytecodeOps, ConversionsFollowTheTable) {
    // Reals are cut toward zero, and a real is true only above 0.5. A text gives the number it
    // starts with: "12.5e1xyz" is 125, and "0x10" stops at the x and gives 0. A 32-bit integer
    // becomes a real inside a value, but a 64-bit one keeps its kind.
    const Case cases[] = {
        {"push.d -2.7\nconv.d.i", "int32 -2"},
        {"push.d 0.6\nconv.d.b", "bool 1"},
        {"push.d 0.5\nconv.d.b", "bool 0"},
        {"push.d 2.5\nconv.d.s", "string 2.5"},
        {"push.i 42\nconv.i.s", "string 42"},
        {"push.l -9\nconv.l.s", "string -9"},
        {"push.b true\nconv.b.s", "string true"},
        {"push.s \"  12.5e1xyz\"\nconv.s.d", "real 125"},
        {"push.s \"0x10\"\nconv.s.d", "real 0"},
        {"push.s \"nothing\"\nconv.s.d", "real 0"},
        {"push.s \"-17abc\"\nconv.s.i", "int32 -17"},
        {"push.s \"true\"\nconv.s.b", "bool 1"},
        {"push.s \"True\"\nconv.s.b", "bool 0"},
        {"push.i 3\nconv.i.v", "real 3"},
        {"push.l 3\nconv.l.v", "int64 3"},
        {"push.f 0.25\nconv.f.d", "real 0.25"},
        {"push.i 7\nconv.i.v\nconv.v.i", "int32 7"},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(BytecodeOps, UnsupportedOperandsRaiseTheirTexts) {
    // The zero check depends on the operation: mod treats 1e-11 as zero, and rem cuts its divisor
    // to an integer first, so 0.4 fails too. Repeating a text works only with the count pushed
    // first; "a" followed by 2 is an error.
    const Case cases[] = {
        {"push.i 7\npush.i 0\ndiv.i.i", "DoDiv :: Divide by zero"},
        {"push.l 7\npush.i 0\nmod.i.l", "DoMod :: Divide by zero"},
        {"push.d 7\npush.d 1e-11\nmod.d.d", "DoMod :: Divide by zero"},
        {"push.d 7\npush.d 0.4\nrem.d.d", "DoRem :: Divide by zero"},
        {"push.s \"a\"\npush.i 1\nsub.i.s", "DoSub :: Execution Engine - Cannot operate on string type"},
        {"push.s \"a\"\npush.i 2\nmul.i.s", "DoMul :: Execution Error"},
        {"push.s \"a\"\nconv.s.v\npush.i 2\ndiv.i.v",
         "DoDiv :: Execution Engine - Cannot operate on string type"},
        {"push.i 2\npush.s \"a\"\nconv.s.v\ndiv.v.i",
         "DoDiv :1: Execution Engine - Cannot operate on string type"},
        {"push.b true\npush.i 1\nadd.i.b", "DoAdd :: Execution Error"},
        {"push.s \"a\"\nneg.s", "DoNeg :: Execution Engine - Cannot operate on string type"},
        {"push.s \"a\"\nnot.s", "DoNot :: Execution Engine - Cannot operate on string type"},
        {"push.i 1\npush.s \"a\"\nand.s.i", "DoAnd :: Execution Engine - Cannot operate on string type"},
        {"push.i 1\npush.s \"a\"\nconv.s.v\nxor.v.i",
         "DoXor :1: Execution Engine - Cannot operate on string type"},
        {"push.i 1\nconv.i.v\npush.s \"a\"\nconv.s.v\nshl.v.v",
         "DoShl :: Execution Engine - Cannot operate on string type"},
    };
    for (const Case& c : cases) check(c);
    Variable_SetName("blank", SCOPE_GLOBAL, 0);
    ScriptValue undefined;
    global_variable_set(VARIABLE_ID_BASE + 0, ARRAY_INDEX_NONE, &undefined);
    // The number in the message tells the sides apart: 1 when the undefined value was pushed last,
    // 2 when it was pushed first.
    check({"push.i 1\npush.v global.blank\nadd.v.i", "DoAdd :1: undefined value"});
    check({"push.v global.blank\npush.i 1\nadd.i.v", "DoAdd :2: undefined value"});
}

TEST_F(BytecodeOps, AStringRepetitionPastTheLimitIsRefused) {
    // The count would need two trillion characters, so it has to be refused before the text is
    // built.
    check({"push.d 1e12\npush.s \"xy\"\nmul.s.d", "DoMul :: string repetition too long"});
}

}  // namespace
