#pragma once
// Exceptions of the object runtime: throw, try, catch and finally over execution contexts and their
// frames, without native unwinding. A throw records the value, finds the handler by popping frames
// without try records, points the handler's context at its catch or finally code and raises the
// unwinding flag, which native callers pass up as status 2. Also the seven kinds of error object.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/script_object/js_exceptions_types.h"

class VQObjectBase;

// The context becomes the current one, with `base` as its frame.
void JS_ContextEnter(JSExecutionContext* context, JSFrame* base);
// Leaves the current context; its frames' try records are freed.
void JS_ContextLeave(JSExecutionContext* context);
void JS_FramePush(JSExecutionContext* context, JSFrame* frame);
// Pops the current frame (never the base frame); its try records are freed.
void JS_FramePop(JSExecutionContext* context);
JSExecutionContext* JS_CurrentContext();

JSExceptionState& js_exception_state();
bool JS_ExceptionUnwinding();
// The handler context resumes: the unwinding flag drops and the exception is handed to it.
void JS_ResumeAtHandler(ScriptValue* exception);
// Back to no exception at all (end of a run).
void JS_ExceptionReset();

void JS_FindHandler();

// Intrinsics.
void JS_TryHook(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_TryUnhook(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Throw(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FinishCatch(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FinishFinally(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// Throwers: make an error of their kind with the message and throw it.
void JS_ThrowTypeError(const char* message);
void JS_ThrowSyntaxError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowReferenceError(const char* message);

const char* JS_ErrorKindName(JSErrorKind kind);
// The prototype objects of the kinds, built by the library; none until then.
VQObjectBase*& js_error_prototype(JSErrorKind kind);

void JS_NewError(const char* kind_name, VQObjectBase* prototype, ScriptValue* out, int argc,
                 ScriptValue* args);
void JS_ConstructError(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ConstructEvalError(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                           ScriptValue* args);
void JS_ConstructRangeError(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                            ScriptValue* args);
void JS_ConstructReferenceError(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                ScriptValue* args);
void JS_ConstructSyntaxError(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                             ScriptValue* args);
void JS_ConstructTypeError(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                           ScriptValue* args);
void JS_ConstructURIError(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                          ScriptValue* args);
