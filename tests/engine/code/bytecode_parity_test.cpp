// The same small scripts written as compiled code and as bytecode give the same results and the
// same error texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/code/bytecode_operators.h"
#include "engine/code/value_text.h"
#include "engine/function/function_maths.h"
#include "engine/interpreter/compiled_code.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {
namespace bytecode_parity_test {
using namespace code;

namespace {

// Positions in variables_ and functions_ below. The compiled lambdas index with these numbers
// while the bytecode uses the names, so the values must follow the order of those tables.
constexpr int hits = 0, visits = 1, builtin_max = 0;

// value_to_text hands back a buffer through start, which the caller owns. The text is copied into
// a std::string before MemFree releases it, and a start that is still null gives an empty text.
std::string text_of(const ScriptValue& v) {
    char* start = nullptr;
    char* cursor = nullptr;
    int capacity = 0;
    value_to_text(&cursor, &start, &capacity, &v);
    std::string text = start != nullptr ? start : "";
    MemFree(start);
    return text;
}

// One script in both forms. Both results are compared with the same expected text, so a case also
// fails when the two sides agree on a wrong answer.
struct ParityCase {
    const char* name;
    const char* bytecode;
    const char* expected;  // text form of the result, or "error: " and the text
    std::function<ScriptValue(Frame&)> compiled;
};

class BytecodeParity : public BytecodeTest {
protected:
    // The names and the function must be registered before bind_names looks them up. Object 1 is
    // declared so that a case can address an object that exists but has no instances.
    void SetUp() override {
        BytecodeTest::SetUp();
        Variable_SetName("hits", SCOPE_INSTANCE, 0);
        Variable_SetName("visits", SCOPE_GLOBAL, 1);
        Function_Add("max", F_max, -1, 1);
        bind_names(variables_, 2, functions_);
        Object_Add(0, "obj_enemy", -1);
        Object_Add(1, "obj_bullet", -1);
        Object_LinkParents();
    }

    // The result's text form, or the first error.
    std::string outcome(const ScriptValue& result) {
        // An error wins over the result, so a failing script is judged by its first error and
        // whatever value it returned is ignored. The list is emptied afterwards, or an error from
        // the bytecode run would be taken for one of the compiled run.
        std::string got = errors().empty() ? text_of(result) : "error: " + first_error();
        bytecode_errors().clear();
        return got;
    }

    // A record with a null name ends each table, so variables_ has three slots for the two names
    // that bind_names is told about.
    NameRecord variables_[3] = {{"hits", 0}, {"visits", 1}, {nullptr, 0}};
    NameRecord functions_[2] = {{"max", 0}, {nullptr, 0}};
};

TEST_F(BytecodeParity, CompiledAndBytecodeAgree) {
    const ParityCase cases[] = {
        {"sum of reals", "push.d 1\nconv.d.v\npush.d 2.5\nconv.d.v\nadd.v.v", "3.50",
         [](Frame&) { return ScriptValue(1.0) + ScriptValue(2.5); }},
        {"concatenation", "push.s \"ab\"\nconv.s.v\npush.s \"cd\"\nconv.s.v\nadd.v.v", "abcd",
         [](Frame&) { return ScriptValue("ab") + ScriptValue("cd"); }},
        {"equality within epsilon",
         "push.d 0.1\npush.d 0.2\nadd.d.d\nconv.d.v\npush.d 0.3\nconv.d.v\nset.v.v eq", "1",
         [](Frame&) {
             // In doubles 0.1 + 0.2 is 0.30000000000000004, so an exact test would give 0. compare
             // returns 0 for values within the epsilon, which makes the result 1.
             return ScriptValue(compare(ScriptValue(0.1) + ScriptValue(0.2), ScriptValue(0.3)) == 0 ? 1 : 0);
         }},
        {"loop on an instance variable", R"(
            push.i 0
            pop.v.i self.hits
        top:
            push.v self.hits
            push.i 7
            set.i.v lt
            bf done
            push.v self.hits
            push.i 2
            add.i.v
            pop.v.v self.hits
            b top
        done:
            push.v self.hits
         )",
         "8",
         [](Frame& f) {
             Inst self(f.self);
             // hits runs through 0, 2, 4, 6 and 8. The test 8 < 7 then fails, so the loop leaves
             // 8, one step past the limit.
             self[hits] = 0;
             while (self[hits].get() < ScriptValue(7)) self[hits] += 2;
             return self[hits].get();
         }},
        {"integer division by zero", "push.i 7\npush.i 0\ndiv.i.i", "error: DoDiv :: Divide by zero",
         [](Frame&) {
             // Both operands are set as 32-bit integers to match push.i in the bytecode.
             // ScriptValue(7) in their place would not make the kind explicit, and the error text
             // belongs to the integer division.
             ScriptValue seven, zero;
             bytecode::set_int32(seven, 7);
             bytecode::set_int32(zero, 0);
             return seven / zero;
         }},
        {"indexing a plain value", "push.d 3\npop.v.d self.hits\npush.i 2\npush.v self.hits[]",
         "error: trying to index a variable which is not an array",
         [](Frame& f) {
             Inst self(f.self);
             // Storing a plain 3 first makes sure that hits holds no array when the next line
             // indexes it.
             self[hits] = 3;
             return self[hits][2].get();
         }},
        {"writing to an object without instances", "push.d 1\npop.v.d 1.hits\npush.i 0",
         "error: Unable to find any instance for object index '1' name 'obj_bullet'",
         [](Frame&) {
             // The loop below makes instances of object 0 only, so the write to object 1 finds no
             // target and reports the error.
             on(1)[hits] = 1;
             return ScriptValue(0);
         }},
        {"with over three instances", R"(
            push.d 0
            pop.v.d global.visits
            push.i 0
            pushenv end
        body:
            push.v global.visits
            push.i 10
            mul.i.v
            push.v self.id
            add.v.v
            push.i 99999
            sub.i.v
            pop.v.v global.visits
        end:
            popenv body
            push.v global.visits
         )",
         "321",
         [](Frame&) {
             global[visits] = 0;
             WITH(0) {
                 // Each visit appends one digit, the id less 99999. The ids 100002, 100001 and
                 // 100000 give 3, then 3 * 10 + 2 = 32, then 32 * 10 + 1 = 321, so the expected
                 // text also fixes the order of the visits: newest instance first.
                 global[visits] =
                     global[visits].get() * 10.0 + ScriptValue(Frame::current()->self->id) - 99999.0;
             }
             return global[visits].get();
         }},
        {"built-in call", "push.i 4\nconv.i.v\npush.i 9\nconv.i.v\npush.i 3\nconv.i.v\ncall.i max 3", "9",
         [](Frame&) { return code::call(builtin_max, 3, 9, 4); }},
    };
    builtin_variables_init();
    Variable_SetName("hits", SCOPE_INSTANCE, 0);
    Variable_SetName("visits", SCOPE_GLOBAL, 1);
    bind_names(variables_, 2, functions_);
    // The bytecode and compiled runs of a case share self and the globals. A script that reads
    // hits or visits must therefore write it first, or the second run would start from what the
    // first one left.
    for (const ParityCase& c : cases) {
        instances_.clear();
        InstanceStore::clear_ids();
        room_.active.forget();
        // The ids start again for every case, because the digits of the with case are worked out
        // from 100000.
        next_id_ = 100000;
        CInstance* self = make(0);
        make(0);
        make(0);
        const std::string bytecode = outcome(run(c.bytecode, self));
        ScriptValue compiled_result;
        {
            // WITH and Frame::current() need a live frame. The result is declared outside this
            // block so that it outlives the frame and can be turned into text afterwards.
            Frame frame("pvl_parity", self, nullptr, 0);
            compiled_result = c.compiled(frame);
        }
        const std::string compiled = outcome(compiled_result);
        EXPECT_EQ(bytecode, c.expected) << c.name;
        EXPECT_EQ(compiled, c.expected) << c.name;
    }
}

}  // namespace

}  // namespace bytecode_parity_test
}  // namespace
