/*
 * Parses a JSON file into a tree and hands out typed, checked views of it. The document owns the
 * tree; a node holds a bare pointer into it with its own copies of the file name and key path, so
 * a node must not be used after its document is gone. Keyed getters share one lookup, which treats
 * a JSON null like a missing key, and then wrap the value in a child node whose path is longer by
 * that key. Failures leave as std::runtime_error.
 */
#include "tools/packer/json_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

JsonDocument::JsonDocument(const std::string& path) : path_(path), root_(nullptr, json_object_put) {
    const std::string text = ReadText(path);
    json_tokener* tokener = json_tokener_new();
    // The length counts the closing NUL, which tells the tokener that the input has ended, so a
    // cut-off object ends in an error.
    root_.reset(json_tokener_parse_ex(tokener, text.c_str(), int(text.size() + 1)));
    const json_tokener_error error = json_tokener_get_error(tokener);
    // The error code is copied out first, so the tokener can be freed ahead of both throws.
    json_tokener_free(tokener);
    if (root_ == nullptr || error != json_tokener_success)
        throw std::runtime_error(path + ": " + json_tokener_error_desc(error));
    if (!json_object_is_type(root_.get(), json_type_object))
        throw std::runtime_error(path + ": expected an object");
}

void JsonNode::Fail(const std::string& problem) const {
    throw std::runtime_error(file_ + ": " + (where_.empty() ? "" : where_ + ": ") + problem);
}

// At the top level where_ is empty and the name stands alone; deeper down, "rooms[2]" and "width"
// join to "rooms[2].width".
JsonNode JsonNode::Child(json_object* value, const std::string& name) const {
    return JsonNode(value, file_, where_.empty() ? name : where_ + "." + name);
}

// The returned pointer is borrowed from the tree without taking a reference, so callers must not
// release it.
json_object* JsonNode::Get(const char* key) const {
    if (!IsObject()) Fail("expected an object");
    json_object* value = nullptr;
    if (!json_object_object_get_ex(value_, key, &value) || json_object_is_type(value, json_type_null))
        return nullptr;
    return value;
}

bool JsonNode::Has(const char* key) const {
    return Get(key) != nullptr;
}

void JsonNode::AllowOnly(std::initializer_list<const char*> keys) const {
    if (!IsObject()) Fail("expected an object");
    // Walks the stored members instead of using Get, so an unknown key fails even when its value
    // is null.
    json_object_object_foreach(value_, key, value) {
        (void)value;
        bool known = false;
        for (const char* allowed : keys) known = known || std::string(allowed) == key;
        if (!known) Fail("unknown key \"" + std::string(key) + "\"");
    }
}

int64_t JsonNode::AsInt() const {
    if (json_object_is_type(value_, json_type_int)) return json_object_get_int64(value_);
    if (json_object_is_type(value_, json_type_string)) {
        const char* text = json_object_get_string(value_);
        char* end = nullptr;
        errno = 0;
        // Base 0 lets the prefix choose the base: "0x10" gives 16 and "10" gives 10.
        const long long value = std::strtoll(text, &end, 0);
        // end != text rules out an empty text, and *end rules out trailing characters as in
        // "12px".
        if (errno == 0 && end != text && *end == '\0') return value;
        const unsigned long long unsignedValue = std::strtoull(text, &end, 0);
        if (errno == 0 && end != text && *end == '\0') return int64_t(unsignedValue);
    }
    Fail("expected an integer");
}

double JsonNode::AsReal() const {
    if (json_object_is_type(value_, json_type_int) || json_object_is_type(value_, json_type_double))
        return json_object_get_double(value_);
    Fail("expected a number");
}

std::string JsonNode::AsText() const {
    // Tested first because json-c would otherwise turn a number or a list into its JSON text.
    if (!json_object_is_type(value_, json_type_string)) Fail("expected a text");
    return json_object_get_string(value_);
}

std::string JsonNode::Text(const char* key, const std::string& fallback) const {
    json_object* value = Get(key);
    return value ? Child(value, key).AsText() : fallback;
}

int64_t JsonNode::Int(const char* key, int64_t fallback) const {
    json_object* value = Get(key);
    return value ? Child(value, key).AsInt() : fallback;
}

int32_t JsonNode::Int32(const char* key, int32_t fallback) const {
    const int64_t value = Int(key, fallback);
    // Checked before narrowing: 2147483648 fails here instead of wrapping to a negative number.
    if (value < INT32_MIN || value > INT32_MAX) Fail("\"" + std::string(key) + "\" is out of range");
    return int32_t(value);
}

double JsonNode::Real(const char* key, double fallback) const {
    json_object* value = Get(key);
    return value ? Child(value, key).AsReal() : fallback;
}

bool JsonNode::Bool(const char* key, bool fallback) const {
    json_object* value = Get(key);
    if (value == nullptr) return fallback;
    // Without this test json-c would convert other types, such as a nonzero integer to true.
    if (!json_object_is_type(value, json_type_boolean)) Child(value, key).Fail("expected true or false");
    return json_object_get_boolean(value);
}

std::vector<JsonNode> JsonNode::Items(const char* key) const {
    json_object* value = Get(key);
    std::vector<JsonNode> items;
    if (value == nullptr) return items;
    if (!json_object_is_type(value, json_type_array)) Child(value, key).Fail("expected a list");
    // Null elements stay in as nodes, so positions in the result match the array's indices.
    for (size_t i = 0; i < json_object_array_length(value); ++i)
        items.push_back(
            Child(json_object_array_get_idx(value, i), std::string(key) + "[" + std::to_string(i) + "]"));
    return items;
}

JsonNode JsonNode::Object(const char* key) const {
    json_object* value = Get(key);
    // Made before the test, so that the message names the key even when it is absent.
    JsonNode child = Child(value, key);
    if (value == nullptr || !child.IsObject()) child.Fail("expected an object");
    return child;
}
