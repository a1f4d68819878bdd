/*
 * Converts maps to JSON text and back by walking them recursively with json-c. On the way out,
 * map_to_json and to_json call each other to build a json-c tree that is printed and released. On
 * the way in, from_json and map_from_json turn the parsed tree into new maps and lists, entered in
 * the global tables. Both entry points hold a DsLock while they work on those tables, and the
 * helpers rely on it.
 */
#include "engine/function/json_map_convert.h"

#include <json-c/json.h>

#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

// Structures may hold themselves; nesting deeper than this is written as null.
constexpr int kMaxDepth = 64;

json_object* to_json(const ScriptValue& value, int depth);

json_object* map_to_json(const CDS_Map* map, int depth) {
    json_object* object = json_object_new_object();
    for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node)) {
        // A key without text is taken as a number and written as its JSON text, so 2.5 becomes the
        // name "2.5".
        const char* key = value_get_text(&node->key);
        std::string number;
        if (key == nullptr) {
            number = json_object_to_json_string(json_object_new_double(node->key.real));
            key = number.c_str();
        }
        // The object takes ownership of the child, so releasing the root later releases the whole
        // tree.
        json_object_object_add(object, key, to_json(node->value, depth + 1));
    }
    return object;
}

json_object* to_json(const ScriptValue& value, int depth) {
    // The outermost map has depth 0 and its values depth 1, so values at depth 65 are the first to
    // be cut. json-c writes a null pointer as null.
    if (depth > kMaxDepth) return nullptr;
    const uint32_t kind = value.kind_of();
    // kind_of() gives the kind without the marks, so these are tested on the raw field. A marked
    // number whose handle names no map or list falls through and is written as a plain number.
    if (kind == VALUE_REAL && (value.kind & VALUE_MARK_MAP) != 0) {
        if (const CDS_Map* map = g_DsMaps.get(int32_t(value.real))) return map_to_json(map, depth);
    }
    if (kind == VALUE_REAL && (value.kind & VALUE_MARK_LIST) != 0) {
        if (const CDS_List* list = g_DsLists.get(int32_t(value.real))) {
            json_object* array = json_object_new_array();
            for (int32_t i = 0; i < list->size(); ++i)
                json_object_array_add(array, to_json(*list->at(i), depth + 1));
            return array;
        }
    }
    switch (kind) {
        case VALUE_STRING: {
            const char* text = value_get_text(&value);
            return json_object_new_string(text != nullptr ? text : "");
        }
        case VALUE_REAL:
            return json_object_new_double(value.real);
        case VALUE_BOOL:
            return json_object_new_boolean(value.real > 0.5);
        case VALUE_INT32:
            return json_object_new_int(value.i32);
        case VALUE_INT64:
            return json_object_new_int64(value.i64);
        // Undefined values, arrays, pointers and the remaining kinds become null.
        default:
            return nullptr;
    }
}

ScriptValue from_json(json_object* object);

int32_t map_from_json(json_object* object) {
    auto* map = new CDS_Map(256);
    json_object_object_foreach(object, key, child) {
        const ScriptValue k(key);
        const ScriptValue v = from_json(child);
        map->add(&k, &v);
    }
    // Children are converted first, so nested maps and lists enter the tables before their parent.
    return g_DsMaps.add(map);
}

ScriptValue from_json(json_object* object) {
    ScriptValue value;
    switch (json_object_get_type(object)) {
        case json_type_boolean:
            // Booleans come back as the reals 1.0 and 0.0, so they are numbers if written out
            // again.
            value = json_object_get_boolean(object) ? 1.0 : 0.0;
            break;
        case json_type_double:
        case json_type_int:
            value = json_object_get_double(object);
            break;
        case json_type_string:
            value = json_object_get_string(object);
            break;
        case json_type_object:
            value = double(map_from_json(object));
            // The mark is what lets to_json recognise the number as a map handle later.
            value.kind |= VALUE_MARK_MAP;
            break;
        case json_type_array: {
            auto* list = new CDS_List();
            const size_t count = json_object_array_length(object);
            for (size_t i = 0; i < count; ++i) {
                const ScriptValue item = from_json(json_object_array_get_idx(object, i));
                list->add(&item);
            }
            value = double(g_DsLists.add(list));
            value.kind |= VALUE_MARK_LIST;
            break;
        }
        // JSON null arrives as a null pointer, which json-c reports as its null type, and leaves
        // the value as constructed.
        default:
            break;
    }
    return value;
}

}  // namespace

bool ds_map_to_json_text(int32_t map, std::string* text) {
    DsLock lock;
    const CDS_Map* source = g_DsMaps.get(map);
    if (source == nullptr || text == nullptr) return false;
    json_object* object = map_to_json(source, 0);
    *text = json_object_to_json_string_ext(object, JSON_C_TO_STRING_PLAIN);
    // The printed text belongs to the tree, so it must be copied into *text before this release.
    json_object_put(object);
    return true;
}

int32_t json_text_to_ds_map(const char* text, int32_t fail_value) {
    if (text == nullptr) return fail_value;
    json_object* object = json_tokener_parse(text);
    if (object == nullptr) return fail_value;
    int32_t handle = fail_value;
    // Valid JSON with another root, such as an array, also answers fail_value.
    if (json_object_get_type(object) == json_type_object) {
        // Parsing is already done here, so the lock is held only while the structures are built.
        DsLock lock;
        handle = map_from_json(object);
    }
    json_object_put(object);
    return handle;
}
