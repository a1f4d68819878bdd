// Variables, loops, arrays, with-blocks and calls in interpreted code.
#include <gtest/gtest.h>

#include "engine/base/hot_counters.h"
#include "engine/code/argument_getters.h"
#include "engine/code/code_state.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {

// Returns the argument count, then each argument cut to an integer, then the id of self if there
// is one: arguments 1, 2, 3 on an instance with id 7 give "3:1:2:3@7".
void record_call(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    // "name:argc:first" so a test sees the arguments in order.
    std::string text = std::to_string(argc);
    for (int i = 0; i < argc; ++i) text += ":" + std::to_string(int(arg_real(args, i)));
    text += self != nullptr ? "@" + std::to_string(self->id) : "";
    text_set(&result, text.c_str());
}

class BytecodeRun : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        // The texts also use id, argument0 and argument_count, which none of the Variable_SetName
        // calls below define.
        builtin_variables_init();
        // Instance and global variables are numbered separately, so "hits" and "score" can both
        // have slot 0.
        Variable_SetName("hits", SCOPE_INSTANCE, 0);
        Variable_SetName("order", SCOPE_INSTANCE, 1);
        Variable_SetName("score", SCOPE_GLOBAL, 0);
        Variable_SetName("visits", SCOPE_GLOBAL, 1);
        Function_Add("record_call", record_call, -1, 0);
        Object_Add(0, "obj_enemy", -1);
        // No test creates an instance of this object; it serves the cases where a write or a
        // with-block finds nobody.
        Object_Add(1, "obj_bullet", -1);
        Object_LinkParents();
    }

    // Reads a variable directly, without running bytecode, so a test can check what a store really
    // left behind. The slot is the number given to Variable_SetName.
    ScriptValue slot(CInstance* i, int32_t s, int32_t index = ARRAY_INDEX_NONE) {
        ScriptValue v;
        variable_get(i, VARIABLE_ID_BASE + s, index, &v);
        return v;
    }

    // Scripts 0, 1, ... of the table, each with code index = script index, their routines
    // assembled after every name is known.
    void scripts(const std::vector<std::pair<const char*, std::string>>& list) {
        // All names go in first because a routine may call itself or a script further down the
        // list, and a name that cannot be found resolves to -1.
        for (size_t i = 0; i < list.size(); ++i) Script_Add(list[i].first, int32_t(i));
        std::vector<std::unique_ptr<VMBuffer>> routines;
        for (const auto& [name, text] : list) {
            // Each routine numbers its locals from zero, and the size of this list after
            // assembling is the local count handed to its buffer.
            locals_.clear();
            const bytecode::AssembledCode assembled = bytecode::assemble(text, names());
            // A failed assertion leaves only this helper; the test that called it goes on.
            ASSERT_EQ(assembled.error, "") << name;
            routines.push_back(std::make_unique<VMBuffer>(assembled.bytes, int32_t(locals_.size()), 0, name));
        }
        bytecode_routines_set(std::move(routines));
        ASSERT_TRUE(Script_Prepare());
    }
};

TEST_F(BytecodeRun, LoopsOverLocalsAndReturnsTheSum) {
    // The comparison reads its operands in push order, so the test is n <= 10 and the body runs
    // for n = 1 to 10, which sums to 55. The integers become reals when they are stored in a
    // variable, hence "real 55".
    const ScriptValue result = run(R"(
        push.i 0
        pop.v.i local.sum
        push.i 1
        pop.v.i local.n
    top:
        push.v local.n
        push.i 10
        set.i.v le
        bf done
        push.v local.sum
        push.v local.n
        add.v.v
        pop.v.v local.sum
        push.l.v local.n
        push.i 1
        add.i.v
        pop.v.v local.n
        b top
    done:
        push.v local.sum
        ret.v
    )");
    EXPECT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(result), "real 55");
}

TEST_F(BytecodeRun, InstanceGlobalAndArrayVariables) {
    CInstance* self = make(0);
    // For an array store the index is pushed before the value, so this sets order[3] = "a". The
    // result is score + hits = 2.5 + 5.
    const ScriptValue result = run(R"(
        push.i 5
        pop.v.i self.hits
        push.d 2.5
        pop.v.d global.score
        push.i 3
        push.s "a"
        pop.i.s self.order[]
        push.g.v score
        push.v self.hits
        add.v.v
        ret.v
    )",
                                   self);
    ASSERT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(result), "real 7.5");
    EXPECT_EQ(describe(slot(self, 1, 3)), "string a");
    // Storing at index 3 of a new array fills the elements below it with 0.
    EXPECT_EQ(describe(slot(self, 1, 0)), "real 0");
}

TEST_F(BytecodeRun, ReadingAnUnsetVariableNamesItsObjectAndVariable) {
    CInstance* self = make(0);
    run("push.v self.hits\npopz.v", self);
    // The numbers in brackets are the variable id and the array index; -2147483648 appears where
    // the read names no index.
    EXPECT_EQ(first_error(), "Variable obj_enemy.hits(100000, -2147483648) not set before reading it.");
    // first_error() gives the oldest entry, so without this the next check would see the previous
    // message again.
    bytecode_errors().clear();
    run("push.l.v local.n\npopz.v");
    EXPECT_EQ(first_error(),
              "local variable <unknown variable>(100000, -2147483648) not set before reading it.");
    bytecode_errors().clear();
    run("push.g.v visits\npopz.v");
    EXPECT_EQ(first_error(), "global variable name 'visits' index (100001) not set before reading it.");
}

TEST_F(BytecodeRun, ArrayIndexChecksAndOutOfRangeReads) {
    CInstance* self = make(0);
    // This break form checks the number on top of the stack as an array index, before an array is
    // touched. The two runs sit just outside the range on either side.
    run("push.i -1\nbreak 0xffff", self);
    EXPECT_EQ(first_error(), "Array index must be positive");
    bytecode_errors().clear();
    run("push.i 32000\nbreak 0xffff", self);
    EXPECT_EQ(first_error(), "Array index must be < 32000");
    bytecode_errors().clear();
    // The single store at index 2 makes a row of three elements, which the message shows as [1,3],
    // so reading index 7 fails.
    run("push.i 2\npush.d 1\npop.i.d self.hits[]\npush.i 7\npush.v self.hits[]\npopz.v", self);
    EXPECT_EQ(first_error(),
              "Push :: Execution Error - Variable Index [0,7] out of range [1,3] - -1.hits(100000,7)");
}

TEST_F(BytecodeRun, WritesToAReadOnlyBuiltinOrAMissingObjectAreRefused) {
    CInstance* self = make(0);
    run("push.d 1\npop.v.d self.id", self);
    EXPECT_EQ(first_error(), "Pop :: Execution Error - Variable set failed id - read only variable?");
    bytecode_errors().clear();
    run("push.d 1\npop.v.d 1.hits", self);
    EXPECT_EQ(first_error(), "Unable to find any instance for object index '1' name 'obj_bullet'");
    // The missing object is reported once; the failed store adds no second error.
    EXPECT_EQ(errors().size(), 1u);
    bytecode_errors().clear();
    run("push.d 1\npop.v.d noone.hits", self);
    EXPECT_EQ(first_error(), "Pop :: Execution Error - Variable references invalid object (-4).hits");
}

TEST_F(BytecodeRun, WithVisitsThreeInstancesLastGatheredFirstAndTwoInGatheringOrder) {
    // Each visit appends the visited id to global.visits (as a text).
    const char* text = R"(
        push.s ""
        pop.v.s global.visits
        push.i 0
        pushenv end
    body:
        push.g.v visits
        push.v self.id
        conv.v.s
        add.s.v
        pop.v.v global.visits
    end:
        popenv body
        push.g.v visits
        ret.v
    )";
    CInstance* a = make(0);
    CInstance* b = make(0);
    const ScriptValue two = run(text, a);
    ASSERT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(two), "string " + std::to_string(a->id) + std::to_string(b->id));
    CInstance* c = make(0);
    const ScriptValue three = run(text, a);
    EXPECT_EQ(describe(three),
              "string " + std::to_string(c->id) + std::to_string(b->id) + std::to_string(a->id));
    // None: the block is skipped, self comes back.
    const ScriptValue none = run(R"(
        push.i 1
        pushenv end
    body:
        push.i 99
        ret.i
    end:
        popenv body
        push.v self.id
        ret.v
    )",
                                 a);
    EXPECT_EQ(describe(none), "real " + std::to_string(a->id));
}

TEST_F(BytecodeRun, WithOnGlobalOrLocalIsRefused) {
    // -5 and -7 are the scope numbers of global and local. The block is empty, so the error can
    // only come from the with instruction itself.
    run("push.i -5\npushenv end\nend:\npopenv end");
    EXPECT_EQ(first_error(), "Cannot use global in with statement");
    bytecode_errors().clear();
    run("push.i -7\npushenv end\nend:\npopenv end");
    EXPECT_EQ(first_error(), "Cannot use local in with statement");
}

TEST_F(BytecodeRun, BuiltinCallsTakeTheirArgumentsInOrder) {
    CInstance* self = make(0);
    const ScriptValue result =
        run("push.i 3\nconv.i.v\npush.i 2\nconv.i.v\npush.i 1\nconv.i.v\ncall.i record_call 3\nret.v", self);
    ASSERT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(result), "string 3:1:2:3@" + std::to_string(self->id));
}

}  // namespace

namespace {

TEST_F(BytecodeRun, ScriptCallsPassArgumentsReturnAndExit) {
    CInstance* self = make(0);
    scripts({
        {"scr_sum", R"(
            push.v self.argument0
            push.v self.argument1
            add.v.v
            push.v self.argument_count
            add.v.v
            ret.v
        )"},
        {"scr_exit", "push.i 5\nexit.i"},
        {"scr_runs_off", "push.i 5\nconv.i.v\npopz.v"},
        {"scr_undefined", "ret.e"},
        {"scr_deep", "push.i 20\nconv.i.v\npush.i 10\nconv.i.v\ncall.i scr_sum 2\nret.v"},
    });
    // scr_sum adds the argument count to its two arguments: 10 + 20 + 2 = 32.
    EXPECT_EQ(describe(run("call.i scr_deep 0\nret.v", self)), "real 32");
    // The 5 still on the stack is not returned: leaving through exit gives 0, just as running off
    // the end does in the next check.
    EXPECT_EQ(describe(run("call.i scr_exit 0\nret.v", self)), "real 0");
    EXPECT_EQ(describe(run("call.i scr_runs_off 0\nret.v", self)), "real 0");
    EXPECT_EQ(describe(run("call.i scr_undefined 0\nret.v", self)), "undefined");
    // script_execute: the first argument names the script.
    EXPECT_EQ(
        describe(
            run("push.i 4\nconv.i.v\npush.i 3\nconv.i.v\npush.i 0\nconv.i.v\ncall.i 499999 3\nret.v", self)),
        "real 9");
    EXPECT_TRUE(errors().empty()) << first_error();
    // Script numbers start at 100000, so this asks for script 99 where only five exist.
    run("call.i 100099 0\nret.v", self);
    EXPECT_EQ(first_error(), "call to non-existent script\n");
}

TEST_F(BytecodeRun, ScriptRunOfABytecodeScriptConsumesItsArguments) {
    scripts({{"scr_twice", "push.v self.argument0\npush.i 2\nmul.i.v\nret.v"}});
    ScriptValue args[1] = {ScriptValue(21.0)};
    ScriptValue result;
    ASSERT_TRUE(Script_Run(0, nullptr, nullptr, 1, &result, args));
    EXPECT_EQ(describe(result), "real 42");
    // The call takes over its arguments and leaves undefined behind, so a caller cannot use the
    // array again afterwards.
    EXPECT_EQ(args[0].kind_of(), VALUE_UNDEFINED);
}

TEST_F(BytecodeRun, RunawayRecursionEndsWithTheStackOverflowMessage) {
    scripts({{"scr_forever", "call.i scr_forever 0\nret.v"}});
    // Starts at 7 to show that a run cut off by the overflow leaves the caller's result as it was.
    ScriptValue result(7.0);
    // The message is looked for in stderr and not in the captured errors, so printing is allowed
    // just for this call.
    Console_SetPrintSuppressed(false);
    testing::internal::CaptureStderr();
    Script_Run(0, nullptr, nullptr, 0, &result, nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    Console_SetPrintSuppressed(true);
    EXPECT_NE(log.find("Stack overflow...\nscr_forever\n"), std::string::npos) << log;
    EXPECT_EQ(describe(result), "real 7");
    EXPECT_EQ(g_hot.code.call_stack(), nullptr);
}

}  // namespace

namespace {

TEST_F(BytecodeRun, DuplicateAndSwapForms) {
    // The operand 1 duplicates two items, not one: the stack becomes 1 2 1 2, and three additions
    // give 6.
    EXPECT_EQ(describe(run("push.i 1\npush.i 2\ndup.i 1\nadd.i.i\nadd.i.i\nadd.i.i\nret.i")), "int32 6");
    const char* pair = "push.s \"a\"\nconv.s.v\npush.s \"b\"\nconv.s.v\n";
    EXPECT_EQ(describe(run(std::string(pair) + "add.v.v\nret.v")), "string ab");
    // Both swap forms exchange the top two values, so the addition joins "b" and "a" in that
    // order.
    EXPECT_EQ(describe(run(std::string(pair) + "dup.v swap 0x11\nadd.v.v\nret.v")), "string ba");
    EXPECT_EQ(describe(run(std::string(pair) + "pop.e.v swap 0x04\nadd.v.v\nret.v")), "string ba");
    EXPECT_TRUE(errors().empty()) << first_error();
    run("push.i 1\npush.i 2\ndup.i swap 0x11");
    EXPECT_EQ(first_error(), "Argument type 2 currently unhandled by DoDup swap mode");
}

TEST_F(BytecodeRun, UncheckedCodeThatReadsPastItsItemsStopsWithAnError) {
    // Code handed to the interpreter without the load-time checks: a pop from an empty stack, a
    // branch into an operand, and a fast push whose operand word is missing.
    run("popz.v\npush.i 1\nret.i");
    EXPECT_EQ(first_error(), "Stack underflow - instruction reads past the start of the stack");
    bytecode_errors().clear();
    // push.d fills 12 bytes, so the branch at offset 12 goes back one word to offset 8, inside the
    // number's own bytes.
    run("push.d 1\nb -1");
    EXPECT_EQ(first_error(), "Execution Error - branch outside the code");
    bytecode_errors().clear();
    run("word 0xC1080000");
    EXPECT_EQ(first_error(), "Execution Error - instruction malformed");
}

}  // namespace
