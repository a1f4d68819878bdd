#pragma once
// Function objects of the object runtime (built-in routines, built-in variable accessors and
// compiled scripts), the one path through which calls, getter calls and setter calls run them,
// construction with new, the instanceof test and the arguments object.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/variable/builtin_variables.h"

class VQObjectBase;

// 0, or 2 when an exception is propagating afterwards; a function without a call property leaves
// the result as the caller set it.
int JS_CallFunction(VQObjectBase* this_object, ScriptValue* result, VQObjectBase* function, int argc,
                    ScriptValue* args);
// 1 when the callee is not an object value.
int JS_Call(VQObjectBase* this_object, ScriptValue* result, const ScriptValue* callee, int argc,
            ScriptValue* args);
void JS_CallGetter(VQObjectBase* this_object, ScriptValue* out, const ScriptValue* pair);
void JS_CallSetter(VQObjectBase* this_object, const ScriptValue* value, const ScriptValue* pair);

void JS_ConstructScriptFunction(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                ScriptValue* args);
// 0 false, 1 true, 2 the function's prototype slot holds no object.
int JS_HasInstance(VQObjectBase* function, const ScriptValue* value);
void JS_CreateArgumentsObject(ScriptValue* out, VQObjectBase* function, int argc, const ScriptValue* args,
                              bool no_callee);
void JS_CreateFunctionFromScript(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                 ScriptValue* args);
void JS_NewNativeFunction(ScriptValue* value, TRoutine routine, int32_t argument_count);
// An engine built-in as a function value: called with a plain object as this, it gets no instance.
void JS_NewEngineFunction(ScriptValue* value, TRoutine routine, int32_t argument_count);
VQObjectBase* JS_NewBuiltinVariableFunction(const void* routine, int32_t length);
VQObjectBase* JS_MakeNativeAccessor(BuiltinGetter getter, BuiltinSetter setter);
VQObjectBase* JS_NewNativeAccessorPair(TRoutine getter, TRoutine setter);

// The most slots a declared "length" adds to an arguments object's element store.
constexpr int32_t JS_DECLARED_ARGUMENTS_LIMIT = 65536;

using HasInstanceRoutine = int (*)(VQObjectBase* function, const ScriptValue* value);
