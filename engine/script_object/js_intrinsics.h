#pragma once
// The intrinsic built-ins that compiled code of the object runtime calls for the constructs without
// plain counterparts (typeof, new, delete, try and throw, function and object literals, instanceof,
// this, for-in), and the three test helpers that end the game with a message.

#include "engine/code/builtin_registrar.h"
#include "engine/code/script_value.h"
#include "engine/script_object/js_array.h"

class VQObjectBase;

// Registers the 24 entries, in order, with flag 1.
void JS_RegisterIntrinsics(BuiltinRegistrar add);
// Whether the routine is one of them: they take self and other as the object runtime's objects
// (this, other, new), where every other built-in needs a game instance.
bool JS_IsIntrinsic(TRoutine routine);

void JS_Intrinsic_Error(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Intrinsic_TypeOf(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Intrinsic_New(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Intrinsic_Delete(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Intrinsic_InstanceOf(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                             ScriptValue* args);
void JS_Intrinsic_This(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Intrinsic_Null(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Intrinsic_Other(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Intrinsic_GlobalScope(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                              ScriptValue* args);
void JS_Intrinsic_NewPVLArray(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                              ScriptValue* args);
void JS_Intrinsic_NewArray(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                           ScriptValue* args);
void JS_Intrinsic_NewObject(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                            ScriptValue* args);
void JS_Intrinsic_NewProperty(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                              ScriptValue* args);
