#pragma once
// The object runtime's library: the builders that make the standard prototypes and constructors
// at start in the runtime's full mode, in a fixed order, and the global object they hang from.

#include "engine/code/script_value.h"

class VQObjectBase;

// Runs every builder in order: Function, the global object, Object, Array, then the rest; from then
// on every new instance gets its properties (JS_InitInstanceProperties).
void JS_InitGlobalObjects();
// Fills the global object and makes the built-ins object (its scope link).
void JS_InitGlobalObject();
// The built-ins object, or null before the global object was built.
VQObjectBase* JS_BuiltinsObject();
// True for the built-in variables that live on the built-ins object rather than on each instance.
bool is_global_builtin_variable(const char* name);
// A new instance in the full mode: its property list, the ordinary own-property lookup and an
// enumerable accessor property for each built-in variable that is not global.
void JS_InitInstanceProperties(VQObjectBase* instance);

void JS_Function_Init();
void JS_Object_Init();
void JS_String_Init();
void JS_Boolean_Init();
void JS_Error_Init();
void JS_Number_Init();
void JS_RegExp_Init();
// Makes the "resource" object (every resource's name to its index) and sets it on the global object.
void JS_CreateResourceObject();
// Makes an error prototype (stored at `place`, with the parent) and the constructor over the routine.
VQObjectBase* JS_Error_MakeConstructor(const char* kind_name, TRoutine routine, VQObjectBase** place,
                                       VQObjectBase* parent);

// Members that exist only as names: a ReferenceError "unimplemented function".
void JS_UnimplementedFunction(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                              ScriptValue* args);
// The own-property hook of String objects: index names read the characters of the text.
void JS_String_GetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name);
void JS_String_Construct(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// ToUint16: out becomes a real from 0 to 65535.
void JS_ToUint16(ScriptValue* out, const ScriptValue* value);
void JS_parseInt(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_parseFloat(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Object_prototype_toString(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                  ScriptValue* args);
