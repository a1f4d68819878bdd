#pragma once
// JSON text and the data structures: ds_maps become JSON objects and ds_lists arrays (and back),
// through json-c. Decoded maps and lists are new structures the scripts own.

#include <string>

#include "engine/code/function_common.h"

struct json_object;

// A JSON value for a script value (under DsMutex); null stands for "none", which containers print
// as null. Undefined becomes the engine's explicit null object.
json_object* value_to_json(const ScriptValue* value);
// The same, at a nesting depth, for converters already running under the lock (too deep: none).
json_object* value_to_json_nested(const ScriptValue* value, int depth);
// The JSON text of a value as json_encode lays it out ("null" for a value without a JSON form);
// cut, when given, tells whether anything nested too deeply was left out.
std::string value_to_json_text(const ScriptValue* value, bool* cut = nullptr);
// The JSON text of a map ("" when the handle names no map).
std::string json_encode_map(int32_t map);
// A new map from a JSON text (wrapped as the json_decode rules say); -1 when it does not parse.
int32_t json_decode_text(const char* text);
// The map's JSON text into the slot; nothing for a handle that names no map.
void ds_map_to_json_text(int32_t map, std::string* text);
// Parses the text unwrapped: -1 when it does not parse or is no object; a negative map gives a new
// map (its handle is the result); a live map is filled (keys it has keep their values; result -1).
double json_text_to_ds_map(const char* text, int32_t map);

BUILTIN_ROUTINE(json_encode);
BUILTIN_ROUTINE(json_decode);

struct BuiltinContext;
// Adds the JSON built-ins of the "File.." group to the function table.
void register_json_functions(const BuiltinContext& builtins);
