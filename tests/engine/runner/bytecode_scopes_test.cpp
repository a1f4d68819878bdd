// Scope chains in a packed game whose code is bytecode: functions made from scripts close over the
// locals of the code that makes them, argument scopes, the global chain, deletes and unsets, and
// with-blocks on an object value.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/hot_counters.h"
#include "engine/code/function_table.h"
#include "engine/code/gc_collect.h"
#include "engine/function/function_instance.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_intrinsics.h"
#include "engine/script_object/js_object.h"
#include "tests/engine/runner/bytecode_game_fixture.h"

namespace {

void twice(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, argc > 0 ? 2 * args[0].real : 0);
}

// Whether the innermost running code has an instance as self, as the debugger sees it.
void self_is_instance(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    VmFrameView frame{};
    value_set_real(&result, vm_frames(&frame, 1) == 1 && frame.self != nullptr ? 1 : 0);
}

// What a built-in received as self and other: "none", "instance" or "object".
std::string g_seen;

const char* who(const CInstance* i) {
    return i == nullptr ? "none" : i->kind == 1 ? "instance" : "object";
}

void probe(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue*) {
    g_seen = std::string(who(self)) + "/" + who(other);
    value_set_real(&result, 0);
}

std::string describe(const ScriptValue& v) {
    switch (v.kind_of()) {
        case VALUE_REAL: {
            char text[64];
            std::snprintf(text, sizeof(text), "real %g", v.real);
            return text;
        }
        case VALUE_BOOL:
            return v.real != 0.0 ? "bool 1" : "bool 0";
        case VALUE_UNDEFINED:
            return "undefined";
        case VALUE_UNSET:
            return "unset";
        default:
            return "kind " + std::to_string(v.kind_of());
    }
}

class BytecodeScopes : public BytecodeGame {
protected:
    void SetUp() override {
        BytecodeGame::SetUp();
        saved_mode_ = script_object_mode();
        script_object_mode_set(true);
        JS_RegisterIntrinsics(Function_Add);
        Function_Add("twice", twice, 1, 0);
        Function_Add("self_is_instance", self_is_instance, 0, 0);
        Function_Add("probe", probe, 0, 0);
        Function_Add("instance_destroy", F_instance_destroy, -1, 0);
        int32_t slot = 0;
        for (const char* name :
             {"result", "outer_x", "f", "g", "twice", "probe", "instance_destroy", "@@This@@"})
            Variable_SetName(name, SCOPE_GLOBAL, slot++);
        Variable_SetName("hp", SCOPE_INSTANCE, 0);
        errors_.clear();
        previous_ = error_set_report_handler([](const char* text, bool) { errors_.push_back(text); });
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        script_object_mode_set(saved_mode_);
        JS_ExceptionReset();
        JS_FreeObjects();
        BytecodeGame::TearDown();
    }

    static std::string global(const char* name) {
        ScriptValue v;
        v.kind = VALUE_UNSET;
        global_variable_get(VARIABLE_ID_BASE + Variable_FindGlobal(name), ARRAY_INDEX_NONE, &v);
        return describe(v);
    }
    static std::string first_error() { return errors_.empty() ? std::string() : errors_.front(); }

    static inline std::vector<std::string> errors_;
    ErrorReportHandler previous_ = nullptr;
    bool saved_mode_ = false;
};

// scr_outer keeps x = 5 in its locals, makes scr_inner a function closing over them, calls it with
// the argument 3 and keeps its result in global result and its own x afterwards in global outer_x.
// scr_deep is a function scr_inner may make and call in turn. Every called script begins by
// reading local 0 (the slot that holds its arguments object) and x through the chain, so that its
// locals are numbered as scr_outer's are.
const char* const kOuter = R"(
    push.i 0
    conv.i.v
    pop.v.v local.arguments
    push.d 5
    conv.d.v
    pop.v.v local.x
    push.i 100001
    conv.i.v
    call.i @@script_ref@@ 1
    pop.v.v global.f
    push.d 3
    conv.d.v
    push.v global.f
    push.v global.f
    call.v 1
    pop.v.v global.result
    push.v local.x
    pop.v.v global.outer_x
)";
const char* const kCalledPrologue = "push.v local.arguments\npopz.v\npush.v chain.x\npopz.v\n";
// x of the closest scope that has one (scr_outer's), times scr_inner's argument, minus its own.
const char* const kDeep = R"(
    push.v chain.x
    push.v arg.0x100
    mul.v.v
    push.v arg.0
    sub.v.v
    ret.v
)";

TEST_F(BytecodeScopes, FunctionsReachTheLocalsAndArgumentsOfTheScopesTheyCloseOver) {
    struct Case {
        const char* inner;
        const char* result;  // global result
        const char* x;       // scr_outer's x after the call
        const char* error;
    };
    const Case cases[] = {
        {"push.v chain.x\nret.v", "real 5", "real 5", ""},
        {"push.v arg.0\nret.v", "real 3", "real 5", ""},
        {"push.v arg.1\nret.v", "undefined", "real 5", ""},
        // A store reaches the scope that holds the variable.
        {"push.v chain.x\npush.v arg.0\nmul.v.v\npop.v.v chain.x\npush.d 1\nconv.d.v\nret.v", "real 1",
         "real 15", ""},
        // The function's own local comes first.
        {"push.d 1\nconv.d.v\npop.v.v local.x\npush.v chain.x\nret.v", "real 1", "real 5", ""},
        // Two scopes up, and the arguments of the scope one up.
        {"push.i 100002\nconv.i.v\ncall.i @@script_ref@@ 1\npop.v.v global.g\npush.d 9\nconv.d.v\n"
         "push.v global.g\npush.v global.g\ncall.v 1\nret.v",
         "real 6", "real 5", ""},
        // A local stored through the chain may be deleted, one stored plainly may not.
        {"push.d 2\nconv.d.v\npop.v.v chain.y\npop.v.delete chain.y\nret.v", "bool 1", "real 5", ""},
        {"pop.v.delete chain.x\nret.v", "bool 0", "real 5", ""},
        {"pop.v.delete chain.y\nret.v", "bool 0", "real 5", ""},
        {"pop.v.delete arg.0\nret.v", "bool 0", "real 5", ""},
        // Unset: the local becomes undefined; the arguments object's slot stays.
        {"push.d 2\nconv.d.v\npop.v.v local.y\npop.v.unset chain.y\npush.v local.y\nret.v", "undefined",
         "real 5", ""},
        {"pop.v.unset chain.arguments\npush.v arg.0\nret.v", "real 3", "real 5", ""},
        // The global chain: global slots, then built-in functions by name.
        {"push.d 4\nconv.d.v\npop.v.v gchain.g\npush.v gchain.g\nret.v", "real 4", "real 5", ""},
        {"push.d 21\nconv.d.v\npush.v gchain.twice\npush.v gchain.twice\ncall.v 1\nret.v", "real 42",
         "real 5", ""},
        {"push.d 4\nconv.d.v\npop.v.v gchain.g\npop.v.delete gchain.g\npush.v global.g\nret.v", "unset",
         "unset", "Variable <unknown_object>.g(100003, -2147483648) not set before reading it."},
        {"pop.v.delete gchain.g\nret.v", "bool 1", "real 5", ""},
        // An argument scope past the end of the chain.
        {"push.d 1\nconv.d.v\npop.v.v arg.0x300\nret.v", "unset", "unset",
         "Unable to find any instance for argument scope '0 / 3'"},
    };
    for (const Case& c : cases) {
        errors_.clear();
        load(pack({{"scr_outer", kOuter},
                   {"scr_inner", std::string(kCalledPrologue) + c.inner},
                   {"scr_deep", std::string(kCalledPrologue) + kDeep}}),
             true);
        ScriptValue ignored;
        Script_Run(0, nullptr, nullptr, 0, &ignored, nullptr);
        EXPECT_EQ(first_error(), c.error) << c.inner;
        EXPECT_EQ(global("result"), c.result) << c.inner;
        EXPECT_EQ(global("outer_x"), c.x) << c.inner;
        for (const char* name : {"result", "outer_x", "g"}) {
            ScriptValue unset;
            unset.kind = VALUE_UNSET;
            *g_hot.code.global_object()->get_slot(Variable_FindGlobal(name)) = unset;
        }
        JS_ExceptionReset();
        Code_Reset();
    }
}

TEST_F(BytecodeScopes, TheRuntimeCallsAFunctionMadeFromBytecodeInTheScopeItClosedOver) {
    // Each call adds its argument to scr_outer's x, which outlives scr_outer's run.
    load(pack({{"scr_outer", kOuter},
               {"scr_inner",
                std::string(kCalledPrologue) +
                    "push.v chain.x\npush.v arg.0\nadd.v.v\npop.v.v chain.x\npush.v chain.x\nret.v"}}),
         true);
    ScriptValue ignored;
    Script_Run(0, nullptr, nullptr, 0, &ignored, nullptr);
    EXPECT_EQ(first_error(), "");
    EXPECT_EQ(global("result"), "real 8");
    ScriptValue function;
    global_variable_get(VARIABLE_ID_BASE + Variable_FindGlobal("f"), ARRAY_INDEX_NONE, &function);
    ASSERT_TRUE(JS_IsObjectValue(&function));
    ScriptValue self;
    JS_InitOrdinaryObject(&self);
    for (const double expected : {18.0, 19.0}) {
        ScriptValue argument(expected == 18.0 ? 10.0 : 1.0), result;
        EXPECT_EQ(JS_CallFunction(self.object, &result, function.object, 1, &argument), 0);
        EXPECT_EQ(describe(result), describe(ScriptValue(expected)));
    }
    EXPECT_EQ(first_error(), "");
}

TEST_F(BytecodeScopes, AWithBlockOnAnObjectValueRunsOnceWithTheObjectAsSelf) {
    struct Case {
        const char* block;
        const char* result;  // the object's hp
        const char* error;
    };
    const Case cases[] = {
        // self is the object, other the instance; both come back after the block.
        {"push.v other.hp\npush.d 10\nconv.d.v\nadd.v.v\npop.v.v self.hp", "real 11", ""},
        // The debugger sees no instance as self.
        {"call.i self_is_instance 0\npop.v.v self.hp", "real 0", ""},
        {"push.d 2\nconv.d.v\npop.v.v self.hp\npopenv.exit\nb done", "real 2", ""},
        // An object has none of an instance's built-in variables.
        {"push.v self.x\npop.v.v self.hp", "unset",
         "Push :: Execution Error - Variable Get -1.x(0, -2147483648)"},
    };
    for (const Case& c : cases) {
        errors_.clear();
        CInstance* instance = make(0);
        ScriptValue one(1.0);
        variable_set(instance, VARIABLE_ID_BASE, ARRAY_INDEX_NONE, &one);
        load(pack({{"scr_with", std::string("call.i @@NewObject@@ 0\npop.v.v global.g\npush.v global.g\n"
                                            "pushenv.v end\nbody:\n") +
                                    c.block + "\nend:\npopenv body\ndone:\npush.v self.hp\nret.v"}}),
             true);
        ScriptValue result;
        Script_Run(0, instance, nullptr, 0, &result, nullptr);
        EXPECT_EQ(first_error(), c.error) << c.block;
        // After the block self is the instance again.
        if (*c.error == 0) {
            EXPECT_EQ(describe(result), "real 1") << c.block;
        }
        ScriptValue object;
        global_variable_get(VARIABLE_ID_BASE + Variable_FindGlobal("g"), ARRAY_INDEX_NONE, &object);
        ASSERT_TRUE(JS_IsObjectValue(&object)) << c.block;
        ScriptValue hp;
        hp.kind = VALUE_UNSET;
        if (object.object->slot_count > 0) hp = *object.object->get_slot(0);
        EXPECT_EQ(describe(hp), c.result) << c.block;
        Code_Reset();
    }
    errors_.clear();
    load(pack({{"scr_with", "push.d 1\nconv.d.v\npushenv.v end\nbody:\nend:\npopenv body\npush.i 1\nret.i"}}),
         true);
    ScriptValue result;
    Script_Run(0, nullptr, nullptr, 0, &result, nullptr);
    EXPECT_EQ(first_error(), "FOo");
}

// Built-ins called while self or other is a runtime object (a with-block on an object value, a
// function called with an object as self) see no instance in its place; the object runtime's
// intrinsics still see the object.
TEST_F(BytecodeScopes, BuiltInsSeeNoInstanceWhereSelfOrOtherIsARuntimeObject) {
    const std::string make_object = "call.i @@NewObject@@ 0\npop.v.v global.g\n";
    const auto with_object = [](const std::string& block) {
        return "push.v global.g\npushenv.v end" + std::to_string(block.size()) + "\nbody" +
               std::to_string(block.size()) + ":\n" + block + "\nend" + std::to_string(block.size()) +
               ":\npopenv body" + std::to_string(block.size()) + "\n";
    };
    // scr_fn (script 1) as a function called with the object as self.
    const std::string call_on_object =
        "push.i 100001\nconv.i.v\ncall.i @@script_ref@@ 1\npop.v.v global.f\n"
        "push.v global.g\npush.v global.f\ncall.v 0\npopz.v\n";
    struct Case {
        std::string main;
        std::string function;
        const char* seen;    // by the probe
        const char* result;  // global result: "object", "instance" or "unset"
        bool alive;          // the instance running scr_main
    };
    const Case cases[] = {
        {with_object("call.i probe 0\npopz.v"), "", "none/instance", "unset", true},
        {with_object(with_object("call.i probe 0\npopz.v")), "", "none/none", "unset", true},
        // Instances in with-blocks of their own still reach built-ins as instances.
        {with_object("push.i -2\npushenv.i end\nbody:\ncall.i probe 0\npopz.v\nend:\npopenv body"), "",
         "instance/none", "unset", true},
        // instance_destroy of self destroys nothing, of other the instance.
        {with_object("call.i instance_destroy 0\npopz.v"), "", "", "unset", true},
        {with_object("push.d -2\nconv.d.v\ncall.i instance_destroy 1\npopz.v"), "", "", "unset", false},
        {with_object("call.i @@This@@ 0\npop.v.v global.result"), "", "", "object", true},
        {with_object("call.i @@Other@@ 0\npop.v.v global.result"), "", "", "instance", true},
        {call_on_object, "call.i probe 0\npopz.v\ncall.i instance_destroy 0\npopz.v", "none/instance",
         "unset", true},
        {call_on_object, "call.i @@This@@ 0\npop.v.v global.result", "", "object", true},
        // Built-ins read as function values from the global chain and called with the object as this.
        {"push.v global.g\npush.v gchain.probe\ncall.v 0\npopz.v", "", "none/none", "unset", true},
        {"push.v global.g\npush.v gchain.instance_destroy\ncall.v 0\npopz.v", "", "", "unset", true},
        {"push.v global.g\npush.v gchain.@@This@@\ncall.v 0\npop.v.v global.result", "", "", "object", true},
    };
    for (const Case& c : cases) {
        errors_.clear();
        g_seen.clear();
        CInstance* instance = make(0);
        load(pack({{"scr_main", make_object + c.main}, {"scr_fn", c.function + "\npush.i 0\nret.i"}}), true);
        ScriptValue ignored;
        Script_Run(0, instance, instance, 0, &ignored, nullptr);
        EXPECT_EQ(first_error(), "") << c.main << c.function;
        EXPECT_EQ(g_seen, c.seen) << c.main << c.function;
        EXPECT_EQ(instance->is_live(), c.alive) << c.main << c.function;
        ScriptValue object, result;
        global_variable_get(VARIABLE_ID_BASE + Variable_FindGlobal("g"), ARRAY_INDEX_NONE, &object);
        result.kind = VALUE_UNSET;
        global_variable_get(VARIABLE_ID_BASE + Variable_FindGlobal("result"), ARRAY_INDEX_NONE, &result);
        const char* got = result.kind_of() == VALUE_UNSET  ? "unset"
                          : !JS_IsObjectValue(&result)     ? "other kind"
                          : result.object == object.object ? "object"
                          : result.object == instance      ? "instance"
                                                           : "another object";
        EXPECT_EQ(got, std::string(c.result)) << c.main << c.function;
        ScriptValue unset;
        unset.kind = VALUE_UNSET;
        *g_hot.code.global_object()->get_slot(Variable_FindGlobal("result")) = unset;
        JS_ExceptionReset();
        Code_Reset();
    }
}

// Local 0 of a run holds its callee, the arguments object, when the runtime calls a function made
// from bytecode; a run of plain code has none and leaves the slot unset.
TEST_F(BytecodeScopes, ARunHoldsItsArgumentsObjectInLocalZeroOnlyWhenItHasOne) {
    const char* const kReport = "push.v local.arguments\npop.v.v global.result\npush.v arg.0\nret.v";
    load(pack({{"scr_report", kReport},
               {"scr_ref", "push.i 100000\nconv.i.v\ncall.i @@script_ref@@ 1\nret.v"}}),
         true);
    ScriptValue ignored;
    Script_Run(0, nullptr, nullptr, 0, &ignored, nullptr);
    EXPECT_EQ(global("result"), "unset");
    EXPECT_EQ(first_error(),
              "Variable <unknown_object>.<unknown variable>(100000, -2147483648) not set before "
              "reading it.");

    errors_.clear();
    ScriptValue function, self, argument(7.0), result;
    Script_Run(1, nullptr, nullptr, 0, &function, nullptr);
    ASSERT_TRUE(JS_IsObjectValue(&function));
    JS_InitOrdinaryObject(&self);
    EXPECT_EQ(JS_CallFunction(self.object, &result, function.object, 1, &argument), 0);
    EXPECT_EQ(first_error(), "");
    EXPECT_EQ(describe(result), "real 7");
    ScriptValue local0;
    global_variable_get(VARIABLE_ID_BASE + Variable_FindGlobal("result"), ARRAY_INDEX_NONE, &local0);
    ASSERT_TRUE(JS_IsObjectValue(&local0));
    EXPECT_STREQ(local0.object->class_name(), "Arguments");
}

// Compiled code running with a runtime object as self (as a script function called on the object
// does) calls built-ins as bytecode does: they see no instance in the object's place, the object
// runtime's intrinsics see the object.
TEST_F(BytecodeScopes, BuiltInsCalledFromCompiledCodeSeeNoInstanceWhereSelfIsARuntimeObject) {
    NameRecord variables[] = {{nullptr, 0}};
    NameRecord functions[] = {{"probe", 0}, {"@@This@@", 0}, {"@@NewObject@@", 0}, {nullptr, 0}};
    code::bind_names(variables, 0, functions);
    enum { probe_fn, this_fn, new_object_fn };
    CInstance* instance = make(0);
    const ScriptValue object = code::call(code::Fn(new_object_fn));
    ASSERT_TRUE(JS_IsObjectValue(&object));
    CInstance* stand_in = js_self(object.object);
    struct Case {
        CInstance* self;
        CInstance* other;
        const char* seen;
    };
    for (const Case& c :
         {Case{stand_in, instance, "none/instance"}, Case{instance, stand_in, "instance/none"},
          Case{stand_in, stand_in, "none/none"}, Case{instance, instance, "instance/instance"}}) {
        g_seen.clear();
        code::Frame frame("pvl_Script_scr_fn", c.self, c.other, __LINE__);
        code::call(code::Fn(probe_fn));
        EXPECT_EQ(g_seen, c.seen);
        const ScriptValue self = code::call(code::Fn(this_fn));
        EXPECT_TRUE(JS_IsObjectValue(&self) && self.object == c.self) << c.seen;
    }
    EXPECT_EQ(first_error(), "");
    code::bind_names(nullptr, 0, nullptr);
}

}  // namespace
