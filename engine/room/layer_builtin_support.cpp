/*
 * Gathers the steps the layer built-ins share: checking the argument count, finding a layer or
 * element, and returning ids. Lookups by element id go through layer_target_room, while
 * layer_from_argument takes its room from the caller.
 */
#include "engine/room/layer_builtin_support.h"

#include <string>
#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/room/layer_model.h"

void layer_report(const char* name, const char* text) {
    const std::string message = std::string(name) + text;
    ReportError(message.c_str(), false);
}

// The fallback is stored before the count is tested, so a built-in that returns early still leaves
// a defined result.
bool layer_count(ScriptValue& result, double fallback, int argc, int count, const char* name) {
    result_set_real(result, fallback);
    if (argc == count) return true;
    layer_report(name);
    return false;
}

CRoomLayer* layer_from_argument(CRoom* room, ScriptValue* value) {
    if (value->kind_of() == VALUE_STRING) return room_find_layer_by_name(room, value_get_text(value));
    return room_find_layer_by_id(room, arg_int32(value, 0));
}

CLayerElement* layer_element_argument(ScriptValue* args, int32_t kind) {
    CLayerElement* e = room_find_element(layer_target_room(), arg_int32(args, 0));
    // An element of another kind counts as missing, so callers may cast the result to the type of
    // the kind they asked for.
    return e != nullptr && (kind == 0 || e->kind == kind) ? e : nullptr;
}

void layer_destroy_element_argument(ScriptValue* args) {
    CRoom* room = layer_target_room();
    layer_remove_element(room, arg_int32(args, 0), true, false);
}

void layer_result_ids(ScriptValue& result, const int32_t* ids, int count) {
    // The array setter takes doubles, and a double holds any int32 id exactly.
    std::vector<double> values(ids, ids + count);
    result_set_real_array(result, values.data(), count);
}
