// Members of runtime objects in interpreted code: by the variable's name and by a key value.
#include <gtest/gtest.h>

#include "engine/code/gc_collect.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"
#include "tests/engine/code/bytecode_fixture.h"

namespace {

VQObjectBase* g_point = nullptr;

void the_object(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    JS_SetObject(&result, g_point);
}

void undefined_value(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_undefined(&result);
}

// The getter of "doubled": twice the object's x.
void doubled_getter(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    ScriptValue x;
    JS_Get(js_this(self), &x, "x");
    value_set_real(&result, 2 * x.real);
}

// The setter of "doubled": x becomes half the value.
void doubled_setter(ScriptValue&, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    ScriptValue half(argc > 0 ? args[0].real / 2 : 0.0);
    JS_Put(js_this(self), &half, "x", false);
}

class BytecodeMembers : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        saved_mode_ = g_scriptObjectMode;
        Variable_SetName("x", SCOPE_INSTANCE, 0);
        Variable_SetName("doubled", SCOPE_INSTANCE, 1);
        Variable_SetName("missing", SCOPE_INSTANCE, 2);
        Function_Add("the_object", the_object, 0, 0);
        Function_Add("undefined_value", undefined_value, 0, 0);
        ScriptValue object;
        JS_InitOrdinaryObject(&object);
        g_point = object.object;
        ScriptValue get, set, pair;
        JS_NewNativeFunction(&get, doubled_getter, 0);
        JS_NewNativeFunction(&set, doubled_setter, 1);
        JS_SetObject(&pair, JS_NewAccessorPair(get.object, set.object));
        pair.flags = JS_ENUMERABLE | JS_CONFIGURABLE;
        JS_DefineOwnProperty(g_point, "doubled", &pair, false);
    }
    void TearDown() override {
        g_scriptObjectMode = saved_mode_;
        g_point = nullptr;
        JS_ExceptionReset();
        JS_FreeObjects();
        BytecodeTest::TearDown();
    }

    static double real_member(const char* name) {
        ScriptValue v;
        JS_Get(g_point, &v, name);
        return v.kind_of() == VALUE_REAL ? v.real : -1;
    }

    static bool absent(const char* name) {
        const ScriptValue* stored = JS_FindOwnValue(g_point, name);
        return stored == nullptr || stored->kind_of() == VALUE_UNSET;
    }

    bool saved_mode_ = false;
};

TEST_F(BytecodeMembers, MembersAreWrittenAndReadByNameAndByKey) {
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
    Variable_SetName("z", SCOPE_INSTANCE, 3);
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
    value_set_real(&result, x.real + (argc > 0 ? 10 * args[0].real : 0) + (argc > 1 ? args[1].real : 0));
}

TEST_F(BytecodeMembers, AFunctionValueIsCalledWithItsSelfAndArguments) {
    ScriptValue x(1.0), method;
    JS_Put(g_point, &x, "x", false);
    JS_NewNativeFunction(&method, point_method, 2);
    JS_Put(g_point, &method, "missing", false);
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
    const Case cases[] = {
        {"call.i the_object 0", "Unable to find a handler for exception TypeError: Invalid callv target #1"},
        {"push.d 4\nconv.d.v", ""},
    };
    for (const Case& c : cases) {
        bytecode_errors().clear();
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
        bytecode_errors().clear();
        ScriptValue out("none");
        vm_execute(code(c.text), nullptr, nullptr, &out);
        EXPECT_EQ(describe(out), c.result) << c.text;
        EXPECT_EQ(first_error(), c.error) << c.text;
    }
}

TEST_F(BytecodeMembers, MissingMembersAndMissingObjects) {
    struct Case {
        const char* text;
        bool object_mode;
        const char* result;  // the run's result
        const char* error;   // the first error, "" for none
    };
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
        g_scriptObjectMode = c.object_mode;
        ScriptValue result("none");  // stays when the run returns nothing
        vm_execute(code(c.text), nullptr, nullptr, &result);
        EXPECT_EQ(describe(result), c.result) << c.text;
        EXPECT_EQ(first_error(), c.error) << c.text;
        EXPECT_FALSE(js_exception_state().in_flight) << c.text;
    }
}

}  // namespace
