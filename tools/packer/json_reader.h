#pragma once
// Checked reading of the JSON descriptions in data/: every error names the file and the key.

#include <json-c/json.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class JsonNode {
public:
    JsonNode(json_object* value, std::string file, std::string where)
        : value_(value), file_(std::move(file)), where_(std::move(where)) {}

    bool Has(const char* key) const;
    // Fails when the object has a key outside the list (a misspelt setting is an error).
    void AllowOnly(std::initializer_list<const char*> keys) const;

    std::string Text(const char* key, const std::string& fallback) const;
    // Integers may also be written as texts in decimal or "0x" hexadecimal.
    int64_t Int(const char* key, int64_t fallback) const;
    // An integer that must lie in the signed 32-bit range.
    int32_t Int32(const char* key, int32_t fallback) const;
    double Real(const char* key, double fallback) const;
    bool Bool(const char* key, bool fallback) const;
    // Array elements, or none when the key is absent.
    std::vector<JsonNode> Items(const char* key) const;
    JsonNode Object(const char* key) const;  // the key must hold an object

    bool IsObject() const { return json_object_is_type(value_, json_type_object); }
    bool IsNull() const { return value_ == nullptr || json_object_is_type(value_, json_type_null); }
    int64_t AsInt() const;
    double AsReal() const;
    std::string AsText() const;

    [[noreturn]] void Fail(const std::string& problem) const;
    const std::string& File() const { return file_; }

private:
    json_object* Get(const char* key) const;
    JsonNode Child(json_object* value, const std::string& name) const;

    json_object* value_;
    std::string file_;
    std::string where_;
};

class JsonDocument {
public:
    // Reads and parses a file whose top level must be an object.
    explicit JsonDocument(const std::string& path);
    JsonNode Root() const { return JsonNode(root_.get(), path_, ""); }

private:
    std::string path_;
    std::unique_ptr<json_object, decltype(&json_object_put)> root_;
};
