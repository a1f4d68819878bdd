#pragma once
// The JSON object of the runtime's library: parse and stringify through json-c.

#include "engine/code/script_value.h"

class VQObjectBase;
struct json_object;

// A json-c object of the object's enumerable own properties, or none when the object is already
// being converted further up (a cycle, remembered for JSON.stringify) or nested too deep.
json_object* JS_ObjectToJson(VQObjectBase* object, int depth);
// Converts a json-c value (none reads as null) into a runtime value.
void JS_JsonToValue(json_object* json, ScriptValue* out);

void JS_JSON_parse(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_JSON_stringify(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_JSON_Init();
