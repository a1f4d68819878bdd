#pragma once
// Array objects of the object runtime: the element store in slot 1 (its slot count is the element
// count, its slot capacity the room allocated), the "length" accessor, the element writer, the
// Array constructor and isArray, and the Array prototype with its members.

#include <cstdint>

#include "engine/code/script_value.h"

class VQObjectBase;

// A new "Array" with `count` elements: copies of the values (attributes 7), or holes without them.
void JS_NewArray(ScriptValue* out, int32_t count, const ScriptValue* values);
void JS_ArrayGetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name);
// Writes element `index` of a store with attributes 6; false with a RangeError past the limit.
bool JS_ArrayStoreElement(VQObjectBase* store, uint32_t index, const ScriptValue* value);
// The realm's element writer for arrays.
void JS_ArrayPutElement(VQObjectBase* array, int32_t index, const ScriptValue* descriptor);

void JS_ArrayLengthGet(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ArrayLengthSet(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Array_Construct(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Array_isArray(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// Builds the Array prototype and constructor and sets "Array" on the global object.
void JS_Array_Init();
