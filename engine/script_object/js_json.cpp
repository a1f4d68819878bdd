/*
 * Carries values both ways between json-c trees and the runtime's objects, and publishes the two
 * directions as the global JSON object. Parsing builds a whole json-c tree first, then
 * JS_JsonToValue walks it, recursing through the array and object helpers. Stringifying starts in
 * JS_JSON_stringify and reaches JS_ObjectToJson for objects, which hands each member to
 * value_to_json_nested. The chain of objects under conversion and the cycle flag are shared in
 * g_script_object.stringify, so JSON.stringify resets them before it starts.
 */
#include "engine/script_object/js_json.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/script_object/js_array.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_forin.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/json_builtins.h"
#include "engine/script_object/script_object_state.h"

namespace {

// The objects being converted, outermost first, and whether one was met again.
using StringifyState = ScriptObjectState::StringifyFields;
StringifyState& stringify_state() {
    return g_script_object.stringify;
}

void json_array_to_array(json_object* json, ScriptValue* out) {
    const auto count = int32_t(json_object_array_length(json));
    JS_NewArray(out, count, nullptr);
    // Elements live in the array's separate store object, not among its named properties; [4,5]
    // fills store slots 0 and 1.
    VQObjectBase* store = JS_ElementStore(out->object);
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue element;
        JS_JsonToValue(json_object_array_get_idx(json, size_t(i)), &element);
        JS_SetSlot(store, i, &element, JS_WRITABLE | JS_CONFIGURABLE);
    }
}

void json_object_to_object(json_object* json, ScriptValue* out) {
    JS_InitOrdinaryObject(out);
    json_object_object_foreach(json, key, member) {
        ScriptValue value;
        JS_JsonToValue(member, &value);
        // Written straight into the new object, so no setter or inherited property has a say in
        // what a parsed key does.
        JS_SetOwnValue(out->object, key, &value, JS_ATTRIBUTES);
    }
}

}  // namespace

void JS_JsonToValue(json_object* json, ScriptValue* out) {
    // json-c represents a JSON null by a null pointer, at the top level and inside containers
    // alike; it ends up as undefined here.
    switch (json != nullptr ? json_object_get_type(json) : json_type_null) {
        case json_type_object:
            json_object_to_object(json, out);
            break;
        case json_type_array:
            json_array_to_array(json, out);
            break;
        case json_type_null:
            value_set_undefined(out);
            break;
        // Booleans arrive as the numbers 1 and 0, so a parsed true is not of the boolean kind.
        case json_type_boolean:
            *out = json_object_get_boolean(json) ? 1.0 : 0.0;
            break;
        case json_type_double:
            *out = json_object_get_double(json);
            break;
        // Doubles hold integers exactly up to 2^53; 9007199254740993 becomes 9007199254740992.
        case json_type_int:
            *out = double(json_object_get_int64(json));
            break;
        case json_type_string:
            *out = json_object_get_string(json);
            break;
        default:
            break;
    }
}

json_object* JS_ObjectToJson(VQObjectBase* object, int depth) {
    StringifyState& state = stringify_state();
    // The path holds ancestors only, since each call pops its object before returning. One object
    // stored under two sibling keys is therefore no cycle, while an object that contains itself at
    // any depth is.
    if (std::find(state.path.begin(), state.path.end(), object) != state.path.end()) {
        state.cycle = true;
        return nullptr;
    }
    state.path.push_back(object);
    json_object* json = json_object_new_object();
    ForInIterator iterator;
    JS_ForInIteratorInit(&iterator, object, 1);
    ScriptValue name;
    // A cycle found further down ends the loop at every enclosing level too. The partial tree is
    // still returned, and the caller has to look at the flag.
    while (!state.cycle && JS_ForInIteratorNext(&iterator, &name)) {
        ScriptValue text;
        if (JS_ToString(&text, &name) != 0) continue;
        ScriptValue value;
        JS_GetProperty(object, &value, value_get_text(&text));
        // json-c takes over the reference to the member, so it must not be released here; a null
        // member is kept as a JSON null.
        json_object_object_add(json, value_get_text(&text), value_to_json_nested(&value, depth));
    }
    JS_ForInIteratorRelease(&iterator);
    state.path.pop_back();
    return json;
}

void JS_JSON_parse(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue text;
    const int status = JS_ToString(&text, &JS_Argument(argc, args, 0));
    if (status == 1) JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
    if (status != 0) return;
    const std::string source = value_get_text(&text);
    json_tokener* tokener = json_tokener_new();
    if (tokener == nullptr) return;
    json_object* parsed = json_tokener_parse_ex(tokener, source.c_str(), int(source.size()));
    // Error and end position belong to the tokener and have to be read before it is freed; the
    // parsed tree has its own reference and survives.
    const bool failed = json_tokener_get_error(tokener) != json_tokener_success;
    const size_t offset = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    // Unread input is tested first, so text that goes wrong in the middle gets the message with
    // the position. The failed test below is left for input that was consumed whole but is
    // incomplete, such as "[1,".
    if (offset < source.size()) {
        if (parsed != nullptr) json_object_put(parsed);
        char message[96];
        std::snprintf(message, sizeof message,
                      "JSON.parse - unexpected non-whitespace character at pos %d of input", int(offset));
        JS_ThrowSyntaxError(message);
        return;
    }
    if (failed) {
        if (parsed != nullptr) json_object_put(parsed);
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    JS_JsonToValue(parsed, &result);
    if (parsed != nullptr) json_object_put(parsed);
}

void JS_JSON_stringify(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    StringifyState& state = stringify_state();
    state = StringifyState();
    bool cut = false;
    const std::string text = value_to_json_text(&JS_Argument(argc, args, 0), &cut);
    if (state.cycle) {
        // A cycle flag left set would make the next JS_ObjectToJson stop before its first member.
        state = StringifyState();
        JS_ThrowTypeError("JSON.stringify - cyclic object value");
        return;
    }
    if (cut) {
        JS_ThrowTypeError("JSON.stringify - value nested too deeply");
        return;
    }
    result = text.c_str();
}

void JS_JSON_Init() {
    ScriptValue json;
    JS_InitOrdinaryObject(&json);
    json.object->set_class_name("Object");
    // Without JS_ENUMERABLE the methods can be replaced or deleted but are not marked for
    // enumeration.
    JS_AddMethod(json.object, "parse", JS_JSON_parse, 0, JS_WRITABLE | JS_CONFIGURABLE);
    JS_AddMethod(json.object, "stringify", JS_JSON_stringify, 0, JS_WRITABLE | JS_CONFIGURABLE);
    JS_SetGlobal("JSON", &json, 0);
}
