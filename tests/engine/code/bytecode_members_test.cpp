// Members of runtime objects in interpreted code: by the variable's name and by a key value.
#include <gtest/gtest.h>

#include "engine/code/code_state.h"
#include "engine/code/gc_collect.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {

// The object that the texts work on. Native functions receive only the call's own arguments, so
// the_object has to find it through a global; SetUp creates it and TearDown clears the pointer.
VQObjectBase* g_point = nullptr;

// Lets bytecode put the object on its stack, since no instruction can name it directly.
void the_object(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    JS_SetObject(&result, g_point);
}

void undefined_value(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_undefined(&result);
}

// Unset is a different kind from undefined: the operators below report it as a variable that could
// not be found. The value is first made a proper undefined one and then only its kind is changed.
void unset_value(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_undefined(&result);
    result.kind = VALUE_UNSET;
}

// The getter of "doubled": twice the object's x.
void doubled_getter(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    ScriptValue x;
    // The object arrives as self, and js_this turns it back into an object. The real field is read
    // without checking the kind, so x has to be a real by the time "doubled" is read.
    JS_Get(js_this(self), &x, "x");
    value_set_real(&result, 2 * x.real);
}

// The setter of "doubled": x becomes half the value.
void doubled_setter(ScriptValue&, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    // Storing 14 sets x to 7; a call without arguments sets it to 0.
    ScriptValue half(argc > 0 ? args[0].real / 2 : 0.0);
    JS_Put(js_this(self), &half, "x", false);
}

// Gives each test a fresh object with one accessor, "doubled", and no plain members. Whatever x, y
// or z a test reads was put there by that test.
class BytecodeMembers : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        // The mode is global and one test below switches it row by row, so it is saved here and
        // put back in TearDown.
        saved_mode_ = g_code.script_object_mode;
        Variable_SetName("x", SCOPE_INSTANCE, 0);
        Variable_SetName("doubled", SCOPE_INSTANCE, 1);
        // Slot 2 makes the id 100002, which turns up in an expected error message. Names used as
        // "member.name" need such an entry; names used only as key texts do not.
        Variable_SetName("missing", SCOPE_INSTANCE, 2);
        Function_Add("the_object", the_object, 0, 0);
        Function_Add("undefined_value", undefined_value, 0, 0);
        Function_Add("unset_value", unset_value, 0, 0);
        ScriptValue object;
        JS_InitOrdinaryObject(&object);
        // Only the pointer is kept; the object itself lasts until JS_FreeObjects in TearDown.
        g_point = object.object;
        ScriptValue get, set, pair;
        JS_NewNativeFunction(&get, doubled_getter, 0);
        JS_NewNativeFunction(&set, doubled_setter, 1);
        // A getter and a setter are joined into one pair object, which is stored as the property's
        // value. The flags travel in that value, and JS_CONFIGURABLE is what would allow a later
        // delete.
        JS_SetObject(&pair, JS_NewAccessorPair(get.object, set.object));
        pair.flags = JS_ENUMERABLE | JS_CONFIGURABLE;
        JS_DefineOwnProperty(g_point, "doubled", &pair, false);
    }
    void TearDown() override {
        g_code.script_object_mode = saved_mode_;
        // Cleared before the objects are freed, so the global never points at a freed object.
        g_point = nullptr;
        JS_ExceptionReset();
        JS_FreeObjects();
        BytecodeTest::TearDown();
    }

    // Gives -1 for a member that is missing or not a real, so it suits only members whose expected
    // value is not -1. Because it goes through JS_Get, an accessor would run its getter.
    static double real_member(const char* name) {
        ScriptValue v;
        JS_Get(g_point, &v, name);
        return v.kind_of() == VALUE_REAL ? v.real : -1;
    }

    // A deleted member may either be gone or still have a slot marked unset, and both count as
    // absent.
    static bool absent(const char* name) {
        const ScriptValue* stored = JS_FindOwnValue(g_point, name);
        return stored == nullptr || stored->kind_of() == VALUE_UNSET;
    }

    bool saved_mode_ = false;
};

TEST_F(BytecodeMembers, MembersAreWrittenAndReadByNameAndByKey) {
    // A store by name takes the object and then the value; a store by key takes key, object and
    // value in that order, and a read by key takes key and object. The three reads add up to 5 +
    // 2.5 + 2 * 5 = 17.5.
    const ScriptValue result = run(R"(
        call.i the_object 0
        pop.v.v local.o
        push.v local.o          ; o.x = 5
        push.i 5
        conv.i.v
        pop.v.v member.x
        push.s "y"              ; o["y"] = 2.5
        conv.s.v
        push.v local.o
        push.d 2.5
        conv.d.v
        popv.v.v -10
        push.v local.o
        push.v member.x
        push.s "y"
        conv.s.v
        push.v local.o
        pushv.v -10
        add.v.v
        push.v local.o          ; the getter: 2 * x
        push.v member.doubled
        add.v.v
        ret.v
    )");
    EXPECT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(result), "real 17.5");
    EXPECT_EQ(real_member("x"), 5);
    EXPECT_EQ(real_member("y"), 2.5);
}

TEST_F(BytecodeMembers, AStoreIntoAnAccessorRunsTheSetter) {
    // The first store goes by name and sets x to 7, the second goes by key and sets it to 4, so
    // both ways have to reach the setter.
    run(R"(
        call.i the_object 0
        push.d 14
        conv.d.v
        pop.v.v member.doubled
        push.s "doubled"
        conv.s.v
        call.i the_object 0
        push.d 8
        conv.d.v
        popv.v.v -10
    )");
    EXPECT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(real_member("x"), 4);  // the second store, through the key, wins
    // Looks at the stored value without running the getter. It must still be the pair, because a
    // store that replaced the property would leave the number 8 here.
    const ScriptValue* stored = JS_FindOwnValue(g_point, "doubled");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(JS_IsAccessorPair(stored));
}

TEST_F(BytecodeMembers, DeletesRemoveMembersAndAnswerWithABool) {
    ScriptValue five(5.0), six(6.0);
    JS_Put(g_point, &five, "x", false);
    JS_Put(g_point, &six, "y", false);
    ScriptValue locked(1.0);
    locked.flags = JS_ENUMERABLE;  // not configurable: delete refuses
    JS_DefineOwnProperty(g_point, "z", &locked, false);
    // The text deletes "member.z", so this name must be registered before the text is assembled.
    Variable_SetName("z", SCOPE_INSTANCE, 3);
    // Each delete leaves a bool on the stack, and add.v.v adds them up as numbers: 1 for x, 1 for
    // y, 0 for z and 1 for the local.
    const ScriptValue result = run(R"(
        call.i the_object 0
        pop.v.delete member.x
        push.s "y"
        conv.s.v
        call.i the_object 0
        popv.v.delete -10
        add.v.v
        call.i the_object 0
        pop.v.delete member.z
        add.v.v
        call.i undefined_value 0
        pop.v.v local.gone
        pop.v.delete local.gone
        add.v.v
        ret.v
    )");
    EXPECT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(result), "real 3");  // x, y and the undefined local: true; z: false
    EXPECT_TRUE(absent("x"));
    EXPECT_TRUE(absent("y"));
    EXPECT_FALSE(absent("z"));
}

// A method: this.x + first argument * 10 + second argument.
void point_method(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    ScriptValue x;
    JS_Get(js_this(self), &x, "x");
    // The first argument counts ten times the second, so arguments passed in the wrong order would
    // change the result.
    value_set_real(&result, x.real + (argc > 0 ? 10 * args[0].real : 0) + (argc > 1 ? args[1].real : 0));
}

TEST_F(BytecodeMembers, AFunctionValueIsCalledWithItsSelfAndArguments) {
    ScriptValue x(1.0), method;
    JS_Put(g_point, &x, "x", false);
    JS_NewNativeFunction(&method, point_method, 2);
    // "missing" is used simply because it is already a registered name and the object has no such
    // member yet.
    JS_Put(g_point, &method, "missing", false);
    // The stack is built as last argument, first argument, self, function. The object is therefore
    // pushed twice: once as self for the call and once to fetch the function from it, which uses
    // that copy up.
    const ScriptValue result = run(R"(
        push.d 3
        conv.d.v
        push.d 2
        conv.d.v
        call.i the_object 0
        call.i the_object 0
        push.v member.missing
        call.v 2
        ret.v
    )");
    EXPECT_TRUE(errors().empty()) << first_error();
    EXPECT_EQ(describe(result), "real 24");  // 1 + 2 * 10 + 3
    struct Case {
        const char* callee;
        const char* error;
    };
    // A callee that is an object but no function raises a type error and ends the run. A plain
    // number raises nothing, and the call gives undefined.
    const Case cases[] = {
        {"call.i the_object 0", "Unable to find a handler for exception TypeError: Invalid callv target #1"},
        {"push.d 4\nconv.d.v", ""},
    };
    for (const Case& c : cases) {
        bytecode_errors().clear();
        // The preset text shows whether the run returned at all: after an error it is still
        // "none".
        ScriptValue out("none");
        vm_execute(
            code(std::string("push.i 7\nconv.i.v\ncall.i the_object 0\n") + c.callee + "\ncall.v 1\nret.v"),
            nullptr, nullptr, &out);
        EXPECT_EQ(first_error(), c.error) << c.callee;
        EXPECT_EQ(describe(out), *c.error != 0 ? "string none" : "undefined") << c.callee;
    }
}

TEST_F(BytecodeMembers, ObjectRuntimeVariantsFollowItsConversions) {
    struct Case {
        const char* text;
        const char* result;
        const char* error;
    };
    // The operand picks the variant. For add, 0x100 joins when one side is a text ("3" and 4 give
    // "34") and 0x200 always adds numbers (7). For neg, 0x100 negates and 0x200 only converts to a
    // number. For not, 0x100 is the logical form and 0x200 the bitwise one, so 5 gives -6. For
    // conv, 0x100 gives a bool and 0x200 a number, with spaces around the text ignored.
    const Case cases[] = {
        {"push.s \"3\"\nconv.s.v\npush.d 4\nconv.d.v\nadd.v.v 0x100\nret.v", "string 34", ""},
        {"push.d 3\nconv.d.v\npush.b true\nconv.b.v\nadd.v.v 0x100\nret.v", "real 4", ""},
        {"push.s \"3\"\nconv.s.v\npush.d 4\nconv.d.v\nadd.v.v 0x200\nret.v", "real 7", ""},
        {"push.s \"10\"\nconv.s.v\npush.s \"4\"\nconv.s.v\nsub.v.v 0x100\nret.v", "real 6", ""},
        {"push.s \"2.5\"\nconv.s.v\npush.d 4\nconv.d.v\nmul.v.v 0x100\nret.v", "real 10", ""},
        {"push.d 1\nconv.d.v\npush.d 4\nconv.d.v\ndiv.v.v 0x100\nret.v", "real 0.25", ""},
        {"push.d -7.5\nconv.d.v\npush.d 2\nconv.d.v\nmod.v.v 0x100\nret.v", "real -1.5", ""},
        {"push.s \"5\"\nconv.s.v\nneg.v 0x100\nret.v", "real -5", ""},
        {"push.s \"5\"\nconv.s.v\nneg.v 0x200\nret.v", "real 5", ""},
        {"push.s \"\"\nconv.s.v\nnot.v 0x100\nret.v", "bool 1", ""},
        {"push.d 5\nconv.d.v\nnot.v 0x200\nret.v", "real -6", ""},
        {"push.s \"x\"\nconv.s.v\nconv.v.v 0x100\nret.v", "bool 1", ""},
        {"push.s \" 12 \"\nconv.s.v\nconv.v.v 0x200\nret.v", "real 12", ""},
        {"push.s \"1\"\nconv.s.v\ncall.i the_object 0\nadd.v.v 0x100\nret.v", "string none",
         "Unable to find a handler for exception TypeError: Could not convert right-hand-side of add "
         "operator to a "
         "primitive"},
        {"call.i the_object 0\nneg.v 0x100\npush.i 1\nret.i", "string none",
         "Unable to find a handler for exception TypeError: Unary - could not convert expr to a number"},
    };
    for (const Case& c : cases) {
        // Errors pile up over the rows, so each row has to start with an empty list.
        bytecode_errors().clear();
        ScriptValue out("none");
        vm_execute(code(c.text), nullptr, nullptr, &out);
        EXPECT_EQ(describe(out), c.result) << c.text;
        EXPECT_EQ(first_error(), c.error) << c.text;
    }
}

TEST_F(BytecodeMembers, BitwiseShiftAndComparisonVariantsFollowTheObjectRuntime) {
    // Operands: a text "6", the number 3, the object, an unset value; the instruction applies to
    // left then right.
    const char* six = "push.s \"6\"\nconv.s.v\n";
    // Every piece converts its item to a value, because the object runtime variants work on values
    // only.
    const char* three = "push.d 3\nconv.d.v\n";
    const char* object = "call.i the_object 0\n";
    const char* unset = "call.i unset_value 0\n";
    const std::string type = "Unable to find a handler for exception TypeError: ";
    const std::string reference = "Unable to find a handler for exception ReferenceError: ";
    struct Case {
        std::string left, right, op, result, error;
    };
    // The text "6" is turned into a number first, so 6 and 3 give 2, 7 and 5 for and, or and xor.
    // Shift counts are taken modulo 32: 1 shifted by 33 is 2. The 0x8000 bit makes the right shift
    // unsigned, so -8 shifted by 28 is 15. Two texts compare as texts, which puts "10" before "9",
    // but 10 against "9" compares as numbers. The strict forms convert nothing, so "6" and 6
    // differ.
    const Case cases[] = {
        {six, three, "and.v.v 0x100", "real 2", ""},
        {six, three, "or.v.v 0x200", "real 7", ""},
        {six, three, "xor.v.v 0x100", "real 5", ""},
        {"push.d 1\nconv.d.v\n", "push.d 33\nconv.d.v\n", "shl.v.v 0x100", "real 2", ""},
        {"push.d -8\nconv.d.v\n", "push.d 1\nconv.d.v\n", "shr.v.v 0x100", "real -4", ""},
        {"push.d -8\nconv.d.v\n", "push.d 28\nconv.d.v\n", "shr.v.v 0x8100", "real 15", ""},
        {"push.d -1\nconv.d.v\n", "push.d 32\nconv.d.v\n", "shr.v.v 0x8100", "real 4294967295", ""},
        {"push.d 4294967297\nconv.d.v\n", six, "or.v.v 0x100", "real 7", ""},  // ToInt32 wraps
        // Comparisons: 7 <, 8 >, 9 <=, 10 >=, 11 in, 12 ==, 13 !=, 14 ===, 15 !==.
        {"push.s \"10\"\nconv.s.v\n", "push.s \"9\"\nconv.s.v\n", "set.v.v 0x700", "bool 1", ""},
        {"push.d 10\nconv.d.v\n", "push.s \"9\"\nconv.s.v\n", "set.v.v 0x700", "bool 0", ""},
        {six, three, "set.v.v 0x800", "bool 1", ""},
        {"push.s \"x\"\nconv.s.v\n", three, "set.v.v 0x900", "bool 0", ""},  // NaN: false
        {"push.s \"x\"\nconv.s.v\n", three, "set.v.v 0xa00", "bool 0", ""},
        {three, three, "set.v.v 0x900", "bool 1", ""},
        {three, six, "set.v.v 0xa00", "bool 0", ""},
        {"push.s \"doubled\"\nconv.s.v\n", object, "set.v.v 0xb00", "bool 1", ""},
        {"push.s \"y\"\nconv.s.v\n", object, "set.v.v 0xb00", "bool 0", ""},
        {six, "push.d 6\nconv.d.v\n", "set.v.v 0xc00", "bool 1", ""},
        {six, "push.d 6\nconv.d.v\n", "set.v.v 0xd00", "bool 0", ""},
        {six, "push.d 6\nconv.d.v\n", "set.v.v 0xe00", "bool 0", ""},
        {six, "push.d 6\nconv.d.v\n", "set.v.v 0xf00", "bool 1", ""},
        {six, six, "set.v.v 0xe00", "bool 1", ""},
        // Failures: the reference error for an unset operand, the type error for a failed conversion.
        {unset, three, "and.v.v 0x100", "string none", reference + "could not find variable before '&'"},
        {three, unset, "or.v.v 0x100", "string none", reference + "could not find variable after '|'"},
        {unset, three, "xor.v.v 0x100", "string none", reference + "could not find variable before '^'"},
        {three, unset, "shl.v.v 0x100", "string none", reference + "could not find variable after '<<'"},
        {unset, three, "shr.v.v 0x8100", "string none", reference + "could not find variable before '>>'"},
        {object, three, "and.v.v 0x100", "string none",
         type + "DoAdd - could not convert lhs expr to a number"},
        {three, object, "and.v.v 0x100", "string none",
         type + "DoAdd - could not convert rhs expr to a number"},
        {object, three, "or.v.v 0x100", "string none",
         type + "DoOr - could not convert lhs expr to a number"},
        {three, object, "xor.v.v 0x100", "string none",
         type + "DoXor - could not convert rhs expr to a number"},
        {object, three, "shl.v.v 0x100", "string none",
         type + "DoOr - could not convert lhs expr to a number"},
        {three, object, "shr.v.v 0x8100", "string none",
         type + "DoOr - could not convert rhs expr to a number #1"},
        {object, three, "shr.v.v 0x100", "string none",
         type + "DoOr - could not convert lhs expr to a number #2"},
        {unset, three, "set.v.v 0x700", "string none",
         reference + "could not find lhs variable on assignment"},
        {three, unset, "set.v.v 0xa00", "string none",
         reference + "could not find lhs variable on assignment"},
        {unset, object, "set.v.v 0xb00", "string none", reference + "could not find variable before 'in'"},
        {six, unset, "set.v.v 0xb00", "string none", reference + "could not find variable after 'in'"},
        {six, three, "set.v.v 0xb00", "string none",
         type + "right-hand side of in operator must be an object"},
        {object, object, "set.v.v 0xb00", "string none",
         type + "could not convert left-hand side of in operator to a string"},
        {unset, three, "set.v.v 0xc00", "string none",
         reference + "could not find variable before comparison"},
        {three, unset, "set.v.v 0xd00", "string none",
         reference + "could not find variable after comparison"},
        {unset, three, "set.v.v 0xe00", "string none",
         reference + "could not find variable before '==='/'!=='"},
        {three, unset, "set.v.v 0xf00", "string none",
         reference + "could not find variable after '==='/'!=='"},
    };
    for (const Case& c : cases) {
        bytecode_errors().clear();
        ScriptValue out("none");
        // The left operand is pushed first, so it lies below the right one when the instruction
        // runs.
        const std::string text = c.left + c.right + c.op + "\nret.v";
        vm_execute(code(text), nullptr, nullptr, &out);
        EXPECT_EQ(describe(out), c.result) << text;
        EXPECT_EQ(first_error(), c.error) << text;
        // The error has been reported by now. An exception still marked as in flight would carry
        // over into the next row.
        EXPECT_FALSE(js_exception_state().in_flight) << text;
    }
}

TEST_F(BytecodeMembers, MissingMembersAndMissingObjects) {
    struct Case {
        const char* text;
        bool object_mode;
        const char* result;  // the run's result
        const char* error;   // the first error, "" for none
    };
    // The first two rows run the same text and differ only in the mode: a missing member is an
    // error outside object mode and reads as undefined inside it. The rows that expect a type
    // error end in "push.i 1, ret.i", so a run that went on after the error would show up as
    // "int32 1" instead of "string none".
    const Case cases[] = {
        {"call.i the_object 0\npush.v member.missing\nret.v", false, "string none",
         "Variable <unknown_object>.missing(100002, -2147483648) not set before reading it."},
        {"call.i the_object 0\npush.v member.missing\nret.v", true, "undefined", ""},
        {"push.d 3\nconv.d.v\npush.v member.x\nret.v", true, "undefined", ""},  // a wrapped number
        {"push.s \"nope\"\nconv.s.v\ncall.i the_object 0\npushv.v -10\nret.v", true, "undefined", ""},
        // Members of undefined read as undefined; a key into undefined is a type error that ends the run.
        {"call.i undefined_value 0\npush.v member.x\nret.v", false, "undefined", ""},
        {"push.s \"y\"\nconv.s.v\ncall.i undefined_value 0\npushv.v -10\npush.i 1\nret.i", false,
         "string none",
         "Unable to find a handler for exception TypeError: Variable <unknown_object>.y(-1, -2147483648) "
         "cannot be resolved."},
        {"call.i undefined_value 0\npush.i 1\nconv.i.v\npop.v.v member.x\npush.i 1\nret.i", false,
         "string none", "Unable to find a handler for exception TypeError: unable to convert to object"},
    };
    for (const Case& c : cases) {
        bytecode_errors().clear();
        // Must be set before the run, since the mode decides how a missing member is answered. The
        // last row's setting is undone in TearDown.
        g_code.script_object_mode = c.object_mode;
        ScriptValue result("none");  // stays when the run returns nothing
        vm_execute(code(c.text), nullptr, nullptr, &result);
        EXPECT_EQ(describe(result), c.result) << c.text;
        EXPECT_EQ(first_error(), c.error) << c.text;
        EXPECT_FALSE(js_exception_state().in_flight) << c.text;
    }
}

}  // namespace
