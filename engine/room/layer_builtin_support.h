#pragma once
// Conventions shared by the layer built-ins: the default result first, an exact argument count
// (reported with the built-in's name), the room worked on, a layer given by name or id and an
// element given by id.

#include <cstdint>

#include "engine/code/function_common.h"
#include "engine/code/script_value.h"

class CRoom;
struct CRoomLayer;
struct CLayerElement;

// "<name>() - wrong number of arguments" (or the text given) through the error report.
void layer_report(const char* name, const char* text = "() - wrong number of arguments");
// Sets the result to the default; false (reported) when argc is not count.
bool layer_count(ScriptValue& result, double fallback, int argc, int count, const char* name);
// A string finds the layer by name, anything else by id, in the room.
CRoomLayer* layer_from_argument(CRoom* room, ScriptValue* value);
// The element of that id and kind in the room worked on (any kind for kind 0).
CLayerElement* layer_element_argument(ScriptValue* args, int32_t kind);
// Destroys any element of the id, and its dynamic layer when that empties.
void layer_destroy_element_argument(ScriptValue* args);
void layer_result_ids(ScriptValue& result, const int32_t* ids, int count);
