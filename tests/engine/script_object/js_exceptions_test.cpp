/*
 * Drives the exception runtime directly, with hand-built contexts and frames in place of running
 * bytecode. The unwinding tests enter contexts, push frames, hook try records onto the current
 * frame and throw, then read where the search ended from the shared exception state and from the
 * context that holds the handler. Nothing resumes by itself: a test calls the resume step, then
 * finishes the catch or finally, and leaves its contexts before these locals go out of scope.
 * Other tests throw with no context entered, which ends in an error report, or inspect the objects
 * the error constructors build.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/script_object/js_fixture.h"

namespace {

class JsExceptionsTest : public JsRuntimeTest {
protected:
    // Offsets travel as script numbers, catch first and finally second, and -1 marks a part the
    // try does not have: Hook(40, -1) has only a catch, at 40. The record lands on the frame that
    // is current at the call, so the frame has to be pushed first.
    static void Hook(int32_t catch_offset, int32_t finally_offset) {
        ScriptValue unused;
        ScriptValue offsets[2] = {ScriptValue(double(catch_offset)), ScriptValue(double(finally_offset))};
        JS_TryHook(unused, nullptr, nullptr, 2, offsets);
    }
    static void Throw(const ScriptValue& value) {
        ScriptValue unused;
        ScriptValue args[1] = {value};
        JS_Throw(unused, nullptr, nullptr, 1, args);
    }
};

TEST_F(JsExceptionsTest, CatchInACallingFrameUnwindsTheFramesBetween) {
    JSExecutionContext context;
    JSFrame base;
    JSFrame caller;
    JSFrame callee;
    context.stack_position = 3;
    JS_ContextEnter(&context, &base);
    context.stack_position = 5;
    JS_FramePush(&context, &caller);
    Hook(40, -1);
    // Set before the push because the frame begins at this position. The 12 set afterwards plays
    // the part of values the callee pushed, and resuming at 9 drops them.
    context.stack_position = 9;
    JS_FramePush(&context, &callee);
    context.stack_position = 12;
    JS_ThrowTypeError("bad thing");
    const JSExceptionState& state = js_exception_state();
    EXPECT_TRUE(state.unwinding);
    EXPECT_TRUE(state.in_flight);
    EXPECT_EQ(state.handler_context, &context);
    EXPECT_EQ(context.frame, &caller);
    // The base frame entered with the context is not counted: caller and callee make 2, and
    // dropping the callee leaves 1.
    EXPECT_EQ(context.call_depth, 1);
    EXPECT_EQ(context.code_position, 40);
    EXPECT_EQ(state.handler_stack_position, 9);  // where the callee's frame began
    ScriptValue caught;
    // Resuming stops the unwinding and hands over the value, while the current exception stays
    // readable, which Thrown() relies on below. JS_FinishCatch then clears the in-flight mark and
    // the handler.
    JS_ResumeAtHandler(&caught);
    EXPECT_FALSE(JS_ExceptionUnwinding());
    ASSERT_TRUE(JS_IsObjectValue(&caught));
    EXPECT_STREQ(caught.object->class_name(), "Error");
    EXPECT_EQ(Thrown(), "TypeError: bad thing");
    ScriptValue unused;
    JS_FinishCatch(unused, nullptr, nullptr, 0, nullptr);
    EXPECT_FALSE(state.in_flight);
    EXPECT_EQ(state.handler_context, nullptr);
    JS_TryUnhook(unused, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(caller.tries, nullptr);
    JS_ContextLeave(&context);
    EXPECT_EQ(JS_CurrentContext(), nullptr);
    EXPECT_TRUE(errors().empty());
}

TEST_F(JsExceptionsTest, FinallyRethrowsToTheOuterContext) {
    JSExecutionContext outer;
    JSFrame outer_base;
    JS_ContextEnter(&outer, &outer_base);
    Hook(70, -1);
    JSExecutionContext inner;
    JSFrame inner_base;
    JS_ContextEnter(&inner, &inner_base);
    Hook(-1, 20);
    Throw(ScriptValue(42.0));
    const JSExceptionState& state = js_exception_state();
    // The context entered last is searched first, so the inner finally at 20 is chosen before the
    // outer catch at 70.
    EXPECT_EQ(state.handler_context, &inner);
    EXPECT_EQ(inner.code_position, 20);
    JS_ResumeAtHandler(nullptr);
    // The finally block ends: the exception is still in flight, the outer catch takes over.
    ScriptValue unused;
    // The inner record is removed before the finally is finished, which leaves the outer record as
    // the one the renewed search can find.
    JS_TryUnhook(unused, nullptr, nullptr, 0, nullptr);
    ScriptValue result;
    JS_FinishFinally(result, nullptr, nullptr, 0, nullptr);
    // Finishing the finally gives back the pending value and also sends it onward, so the state is
    // unwinding again, now towards offset 70.
    EXPECT_EQ(result.real, 42.0);
    EXPECT_EQ(state.handler_context, &outer);
    EXPECT_EQ(outer.code_position, 70);
    EXPECT_TRUE(state.unwinding);
    JS_ContextLeave(&inner);
    JS_ContextLeave(&outer);
    EXPECT_TRUE(errors().empty());
}

TEST_F(JsExceptionsTest, RecordsWithoutOffsetsArePassedOver) {
    JSExecutionContext outer;
    JSFrame outer_base;
    JS_ContextEnter(&outer, &outer_base);
    Hook(11, -1);
    JSExecutionContext inner;
    JSFrame inner_base;
    JS_ContextEnter(&inner, &inner_base);
    // With both offsets at -1 this record offers nowhere to resume, so the search continues into
    // the outer context and stops at 11.
    Hook(-1, -1);
    Throw(Text("x"));
    EXPECT_EQ(js_exception_state().handler_context, &outer);
    EXPECT_EQ(outer.code_position, 11);
    JS_ContextLeave(&inner);
    JS_ContextLeave(&outer);
}

TEST_F(JsExceptionsTest, NoHandlerEndsTheGameWithTheText) {
    struct Case {
        ScriptValue thrown;
        const char* message;
    };
    // No context is entered here, so the throw becomes an error report at once and leaves no
    // unwinding pending.
    JS_ThrowTypeError("NoMessage");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Unable to find a handler for exception TypeError: NoMessage");
    EXPECT_FALSE(JS_ExceptionUnwinding());
    const Case cases[] = {{ScriptValue(1.5), "Unable to find a handler for exception 1.5"},
                          {Text("text"), "Unable to find a handler for exception text"},
                          {ObjectValue(NewObject()), "Unable to find a handler for exception [[unknown]]"}};
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one and index 0 refer to this throw alone.
        captured_errors().clear();
        Throw(c.thrown);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], c.message);
    }
    // The try intrinsics outside any frame do nothing.
    Hook(1, 2);
    ScriptValue unused;
    JS_TryUnhook(unused, nullptr, nullptr, 0, nullptr);
}

TEST_F(JsExceptionsTest, ErrorObjectsOfEveryKind) {
    const struct {
        TRoutine construct;
        const char* name;
    } kinds[] = {{JS_ConstructError, "Error"},
                 {JS_ConstructEvalError, "EvalError"},
                 {JS_ConstructRangeError, "RangeError"},
                 {JS_ConstructReferenceError, "ReferenceError"},
                 {JS_ConstructSyntaxError, "SyntaxError"},
                 {JS_ConstructTypeError, "TypeError"},
                 {JS_ConstructURIError, "URIError"}};
    VQObjectBase* object_prototype = NewObject();
    js_realm().object_prototype = object_prototype;
    VQObjectBase* range_prototype = NewObject();
    // Only the range error gets a prototype of its own; the other kinds are expected to come out
    // with a null one.
    js_error_prototype(JS_RANGE_ERROR) = range_prototype;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ScriptValue args[1] = {Text("x")};
        ScriptValue error;
        kind.construct(error, nullptr, nullptr, 1, args);
        ASSERT_TRUE(JS_IsObjectValue(&error));
        VQObjectBase* object = error.object;
        // The class name is the same for all kinds; the "name" property is what tells them apart.
        EXPECT_STREQ(object->class_name(), "Error");
        EXPECT_EQ(Describe(object, "message"), "0:x");
        EXPECT_EQ(Describe(object, "name"), std::string("0:") + kind.name);
        // Slot 0 of the new error holds a second object, derived from the realm's object
        // prototype, whose "constructor" leads back to the error itself.
        VQObjectBase* holder = JS_SlotObject(object, 0);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(object->get_slot(0)->flags, JS_WRITABLE | JS_CONFIGURABLE);
        EXPECT_EQ(holder->prototype(), object_prototype);
        EXPECT_EQ(JS_FindOwnValue(holder, "constructor")->object, object);
        EXPECT_EQ(object->prototype(), std::string(kind.name) == "RangeError" ? range_prototype : nullptr);
    }
    ScriptValue error;
    JS_ConstructRangeError(error, nullptr, nullptr, 0, nullptr);
    // Without an argument the message still exists as empty text: "0:" and not "absent".
    EXPECT_EQ(Describe(error.object, "message"), "0:");
    // Cleared before TearDown frees the runtime objects, so the entry does not go on pointing at a
    // freed prototype.
    js_error_prototype(JS_RANGE_ERROR) = nullptr;
}

}  // namespace

namespace {

TEST_F(JsExceptionsTest, ContextsLeftOutOfOrderAreUnlinked) {
    JSExecutionContext outer;
    JSExecutionContext inner;
    JSFrame outer_base;
    JSFrame inner_base;
    JSFrame called;
    JS_ContextEnter(&outer, &outer_base);
    Hook(5, -1);
    JS_ContextEnter(&inner, &inner_base);
    JS_FramePush(&inner, &called);
    Hook(6, -1);
    JS_ContextLeave(&outer);  // the older one goes first: its records go with it
    EXPECT_EQ(JS_CurrentContext(), &inner);
    // Inner stays current and loses only its link to the context that was left.
    EXPECT_EQ(inner.older, nullptr);
    EXPECT_EQ(outer_base.tries, nullptr);
    JS_ContextLeave(&inner);
    EXPECT_EQ(JS_CurrentContext(), nullptr);
    // Leaving the context also drops the frame pushed above its base, which brings the depth from
    // 1 to 0 and clears that frame's records.
    EXPECT_EQ(inner.call_depth, 0);
    EXPECT_EQ(called.tries, nullptr);
    Throw(ScriptValue(1.0));  // no context left: no handler
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Unable to find a handler for exception 1");
}

}  // namespace
