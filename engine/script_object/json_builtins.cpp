/*
 * Turns script values into JSON text and JSON text into ds_maps and ds_lists. Outwards, to_json
 * builds a json-c tree recursively and print lays it out with its own spacing, escapes and number
 * formats. Inwards, parse runs json-c over text whose surrogate escapes were rewritten, and
 * map_from_json and list_from_json build the structures through value_from_json. The depth cut-off
 * is reported through json_cut in the shared state, so value_to_json_text resets, converts and
 * reads it under one lock. Finished trees are released with json_object_put.
 */
#include "engine/script_object/json_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <json-c/json.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/code/argument_getters.h"
#include "engine/script_object/js_json.h"
#include "engine/script_object/script_object_state.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

// Deeper nesting (or a structure that holds itself) is cut off as "none".
constexpr int kMaxDepth = 64;

// Its address is the mark of an explicit null; the value is not read.
char kNullTag;

// The explicit null: an object that prints as null, unlike json-c's absent value.
int print_null(json_object*, printbuf* pb, int, int) {
    return printbuf_memappend(pb, "null", 4);
}

json_object* make_null() {
    json_object* null = json_object_new_object();
    // The last argument is the delete function for the user data. It is null because kNullTag is a
    // static that must not be freed.
    json_object_set_serializer(null, print_null, &kNullTag, nullptr);
    return null;
}

bool is_explicit_null(json_object* object) {
    return object != nullptr && json_object_get_type(object) == json_type_object &&
           json_object_get_userdata(object) == &kNullTag;
}

json_object* to_json(const ScriptValue* value, int depth);

// Builds one JSON object from a map. Real keys lose their fraction, so 1.7 is named "1"; when two
// keys end up with the same name, the later one in map order replaces the earlier, as
// json_object_object_add does.
json_object* map_to_json(const CDS_Map* map, int depth) {
    json_object* object = json_object_new_object();
    for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node)) {
        std::string name;
        if (node->key.kind_of() == VALUE_STRING)
            name = value_get_text(&node->key) != nullptr ? value_get_text(&node->key) : "";
        else if (node->key.kind == VALUE_REAL)
            name = std::to_string(static_cast<long long>(node->key.real));
        else
            continue;  // other key kinds have no member name
        // The object takes ownership of the member, so releasing the root later releases the whole
        // tree.
        json_object_object_add(object, name.c_str(), to_json(&node->value, depth + 1));
    }
    return object;
}

json_object* to_json(const ScriptValue* value, int depth) {
    if (value == nullptr) return nullptr;
    // The root is depth 0, so depths 0 to 64 are converted and a value at depth 65 is dropped.
    // This also ends the recursion for a map that contains itself.
    if (depth > kMaxDepth) {
        g_script_object.json_cut = true;
        return nullptr;
    }
    // The marks are extra bits in kind, so they are tested before the switch, whose cases compare
    // the whole kind. A marked value keeps its handle in real; a handle that names no structure
    // gives none, printed as null.
    if ((value->kind & VALUE_MARK_MAP) != 0) {
        const auto handle = static_cast<int32_t>(value->real);
        const CDS_Map* map = ds_map_get(handle);
        return map != nullptr ? map_to_json(map, depth) : nullptr;
    }
    if ((value->kind & VALUE_MARK_LIST) != 0) {
        const CDS_List* list = ds_list_get(static_cast<int32_t>(value->real));
        if (list == nullptr) return nullptr;
        json_object* array = json_object_new_array();
        for (int32_t i = 0; i < list->size(); ++i)
            json_object_array_add(array, to_json(list->at(i), depth + 1));
        return array;
    }
    switch (value->kind) {
        case VALUE_INT32:
            return json_object_new_int(value->i32);
        case VALUE_INT64:
            return json_object_new_int(static_cast<int32_t>(value->i64));
        case VALUE_BOOL:
            return json_object_new_boolean(value->real != 0.0);
        case VALUE_REAL:
            return json_object_new_double(value->real);
        case VALUE_PTR: {
            char text[32];
            std::snprintf(text, sizeof(text), "%p", value->ptr);
            return json_object_new_string(text);
        }
        case VALUE_STRING: {
            const char* text = value_get_text(value);
            return json_object_new_string(text != nullptr ? text : "");
        }
        case VALUE_ARRAY: {
            json_object* array = json_object_new_array();
            const SharedArray* shared = value->array;
            // The rows are joined into one flat array: rows of 2 and 3 items give 5 elements. A
            // null shared array gives an empty one.
            for (int32_t row = 0; shared != nullptr && row < shared->row_count; ++row)
                for (int32_t column = 0; column < shared->rows[row].length; ++column)
                    json_object_array_add(array, to_json(&shared->rows[row].items[column], depth + 1));
            return array;
        }
        case VALUE_UNDEFINED:
            return make_null();
        case VALUE_OBJECT:
            // The depth is handed on, so nesting through objects counts towards the same limit.
            return value->object != nullptr ? JS_ObjectToJson(value->object, depth + 1) : nullptr;
        default:
            return nullptr;
    }
}

void append_string(std::string& out, const char* text, size_t length) {
    out += '"';
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '/':
                out += "\\/";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof(escape), "\\u00%02x", c);
                    out += escape;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

void print(std::string& out, json_object* object) {
    // The explicit null is a json-c object without members, so it has to be caught before the type
    // switch or it would print as "{ }".
    if (object == nullptr || is_explicit_null(object)) {
        out += "null";
        return;
    }
    // Large enough for "%lf" of the largest double, which has 309 digits before the point, six
    // after it and perhaps a sign.
    char number[512];
    switch (json_object_get_type(object)) {
        case json_type_object: {
            out += '{';
            bool first = true;
            json_object_object_foreach(object, key, member) {
                // The separator comes before each member, so one member gives { "a": 1.000000 }
                // for a real 1, and an empty object gives "{ }".
                out += first ? " " : ", ";
                first = false;
                append_string(out, key, std::strlen(key));
                out += ": ";
                print(out, member);
            }
            out += " }";
            break;
        }
        case json_type_array: {
            out += '[';
            const size_t count = json_object_array_length(object);
            for (size_t i = 0; i < count; ++i) {
                out += i == 0 ? " " : ", ";
                print(out, json_object_array_get_idx(object, i));
            }
            out += " ]";
            break;
        }
        case json_type_string:
            append_string(out, json_object_get_string(object), size_t(json_object_get_string_len(object)));
            break;
        case json_type_double:
            std::snprintf(number, sizeof(number), "%lf", json_object_get_double(object));
            out += number;
            break;
        case json_type_int:
            std::snprintf(number, sizeof(number), "%d", json_object_get_int(object));
            out += number;
            break;
        case json_type_boolean:
            out += json_object_get_boolean(object) ? "true" : "false";
            break;
        default:
            out += "null";
    }
}

int32_t list_from_json(json_object* array);
int32_t map_from_json(json_object* object, int32_t into);

// A JSON value as a script value; a nested object or array becomes a marked map or list.
ScriptValue value_from_json(json_object* member, double null_value) {
    ScriptValue value;
    switch (json_object_get_type(member)) {
        case json_type_null:
            // json-c represents a JSON null as a null pointer, for which json_object_get_type
            // answers json_type_null.
            value = ScriptValue(null_value);
            break;
        case json_type_boolean:
            value = ScriptValue(json_object_get_boolean(member) ? 1.0 : 0.0);
            break;
        case json_type_double:
        case json_type_int:
            // Integers and doubles both become reals, so a decoded 3 and 3.0 are the same to a
            // script.
            value = ScriptValue(json_object_get_double(member));
            break;
        case json_type_string:
            value = ScriptValue(json_object_get_string(member));
            break;
        case json_type_object:
            // The handle is stored as a real and the mark added afterwards; to_json relies on that
            // mark to see a structure and not a plain number.
            value = ScriptValue(double(map_from_json(member, -1)));
            value.kind |= VALUE_MARK_MAP;
            break;
        case json_type_array:
            value = ScriptValue(double(list_from_json(member)));
            value.kind |= VALUE_MARK_LIST;
            break;
    }
    return value;
}

int32_t list_from_json(json_object* array) {
    auto* list = new CDS_List();
    const size_t count = json_object_array_length(array);
    for (size_t i = 0; i < count; ++i) {
        // A null element is stored as 0 and not skipped, so the elements after it keep their
        // positions.
        const ScriptValue value = value_from_json(json_object_array_get_idx(array, i), 0.0);
        list->add(&value);
    }
    return ds_list_store(list);
}

// Fills a new map (into < 0) or an existing one; keys an existing map has keep their values.
int32_t map_from_json(json_object* object, int32_t into) {
    // For a new map the slot is allocated first and then looked up like an existing one, so the
    // filling below is shared.
    const int32_t handle = into >= 0 ? into : ds_map_alloc_slot();
    CDS_Map* map = ds_map_get(handle);
    if (map == nullptr) return -1;
    json_object_object_foreach(object, key, member) {
        if (member == nullptr) continue;  // null members are left out
        const ScriptValue name(key);
        const ScriptValue value = value_from_json(member, 0.0);
        if (into >= 0) {
            // The value is converted before add decides on the key. When add refuses it, a nested
            // map or list just built has no owner and must be destroyed here.
            if (!map->add(&name, &value)) ds_destroy_nested(&value);
        } else {
            map->set(&name, &value);
        }
    }
    return handle;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Every "\u" escape of a surrogate inside a string becomes the three UTF-8 bytes of that 16-bit
// code, so a pair stays two characters instead of being combined by the parser.
std::string keep_surrogates_apart(const std::string& text) {
    std::string out;
    // The text does not get longer, as a six-character escape shrinks to three bytes.
    out.reserve(text.size());
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!in_string) {
            if (c == '"') in_string = true;
            out.push_back(c);
            continue;
        }
        if (c == '"') {
            in_string = false;
            out.push_back(c);
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            out.push_back(c);
            continue;
        }
        unsigned code = 0;
        // All four digits must lie inside the text; otherwise the escape is copied as it stands
        // and left to the parser.
        bool hex = text[i + 1] == 'u' && i + 5 < text.size();
        for (size_t k = 2; hex && k < 6; ++k) {
            const int digit = hex_digit(text[i + k]);
            hex = digit >= 0;
            // After a bad digit code is meaningless, but hex is then false, which ends the loop
            // and blocks the use of code below.
            code = code << 4 | unsigned(digit);
        }
        if (hex && code >= 0xD800 && code <= 0xDFFF) {
            out.push_back(char(0xE0 | code >> 12));
            out.push_back(char(0x80 | (code >> 6 & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
            // Together with the loop's own step this passes over the six characters of the escape.
            i += 5;
            continue;
        }
        out.push_back(c);  // any other escape is the parser's
        // The character after the backslash is copied along with it, so an escaped quote does not
        // end the string and the second backslash of a pair does not start a new escape.
        out.push_back(text[++i]);
    }
    return out;
}

// Returns a tree the caller must release with json_object_put, or null. A text that is JSON null
// also gives null, since json-c has no object for it.
json_object* parse(const std::string& source) {
    json_tokener* tokener = json_tokener_new();
    if (tokener == nullptr) return nullptr;
    const std::string text = keep_surrogates_apart(source);
    json_object* object = json_tokener_parse_ex(tokener, text.c_str(), int(text.size()));
    // Anything but success counts as failure, including a text that stops before its value is
    // complete. A partial object is released here.
    if (json_tokener_get_error(tokener) != json_tokener_success) {
        if (object != nullptr) json_object_put(object);
        object = nullptr;
    }
    json_tokener_free(tokener);
    return object;
}

std::string formatted_with(const char* format, const std::string& text) {
    // The first call measures and the second writes. The extra byte is for the terminator snprintf
    // adds, and the final resize takes it off again.
    const int length = std::snprintf(nullptr, 0, format, text.c_str());
    std::string out(size_t(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, text.c_str());
    out.resize(size_t(length));
    return out;
}

}  // namespace

json_object* value_to_json(const ScriptValue* value) {
    DsLock lock;
    return to_json(value, 0);
}

// Takes no lock and leaves json_cut as it is, because it continues a conversion that is already
// running.
json_object* value_to_json_nested(const ScriptValue* value, int depth) {
    return to_json(value, depth);
}

std::string value_to_json_text(const ScriptValue* value, bool* cut) {
    DsLock lock;
    g_script_object.json_cut = false;
    json_object* object = to_json(value, 0);
    // Read before the lock is released, as another conversion could otherwise reset the flag
    // first.
    if (cut != nullptr) *cut = g_script_object.json_cut;
    std::string out;
    print(out, object);
    if (object != nullptr) json_object_put(object);
    return out;
}

std::string json_encode_map(int32_t handle) {
    DsLock lock;
    const CDS_Map* map = ds_map_get(handle);
    if (map == nullptr) return std::string();
    json_object* object = map_to_json(map, 0);
    std::string out;
    print(out, object);
    json_object_put(object);
    return out;
}

// Text in braces is parsed as it is, text in brackets becomes the member "default", and any other
// text becomes a string under that name: 5 gives { "default" : "5" }. The trimmed ends serve this
// choice alone; source keeps its white space.
int32_t json_decode_text(const char* text) {
    std::string source = text != nullptr ? text : "";
    size_t first = 0, last = source.size();
    while (first < last && std::isspace(static_cast<unsigned char>(source[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(source[last - 1]))) --last;
    const char open = first < last ? source[first] : 0, close = first < last ? source[last - 1] : 0;
    if (open != '{' || close != '}') {
        if (open == '[' && close == ']')
            source = formatted_with("{ \"default\" : %s }", source);
        else
            source = formatted_with("{ \"default\" : \"%s\" }", source);
    }
    json_object* object = parse(source);
    // A text that does not parse gets a second chance as a string: {abc} fails as an object and
    // then becomes the "default" member with the value "{abc}".
    if (object == nullptr) object = parse(formatted_with("{ \"default\" : \"%s\" }", source));
    if (object == nullptr) return -1;
    int32_t handle = -1;
    if (json_object_get_type(object) == json_type_object) {
        // Parsing works on local data and needs no lock; building the map does.
        DsLock lock;
        handle = map_from_json(object, -1);
    }
    json_object_put(object);
    return handle;
}

void ds_map_to_json_text(int32_t map, std::string* text) {
    // json_encode_map takes the lock again while this one is held, so DsLock has to be re-entrant.
    DsLock lock;
    if (text == nullptr || ds_map_get(map) == nullptr) return;
    *text = json_encode_map(map);
}

double json_text_to_ds_map(const char* text, int32_t map) {
    json_object* object = parse(text != nullptr ? text : "");
    if (object == nullptr) return -1;
    double result = -1;
    if (json_object_get_type(object) == json_type_object) {
        // One lock covers both the lookup of the map and its filling.
        DsLock lock;
        if (map < 0)
            result = map_from_json(object, -1);
        else if (ds_map_get(map) != nullptr)
            map_from_json(object, map);
    }
    json_object_put(object);
    return result;
}

BUILTIN_ROUTINE(json_encode) {
    result_set_text(result, json_encode_map(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(json_decode) {
    if (args[0].kind_of() == VALUE_STRING && value_get_text(&args[0]) != nullptr) {
        result_set_real(result, json_decode_text(value_get_text(&args[0])));
        return;
    }
    // Any other argument is written with two decimals and stored as a string, so 5 decodes to a
    // map whose "default" is "5.00". The text is already in braces, so json_decode_text does not
    // wrap it.
    char text[512];
    std::snprintf(text, sizeof(text), "{ \"default\" : \"%.2f\" }", arg_real(args, 0));
    result_set_real(result, json_decode_text(text));
}

void register_json_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"json_encode", F_json_encode, 1},
        {"json_decode", F_json_decode, 1},
    };
    add_builtins(builtins, kEntries);
}
