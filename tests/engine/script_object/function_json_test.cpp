#include "engine/script_object/json_builtins.h"

#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/function/builtin_call.h"

namespace {

class JsonTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        ds_tables_reset();
    }
    void TearDown() override {
        ds_tables_reset();
        ErrorCaptureTest::TearDown();
    }

    static const ScriptValue* member(int32_t map, const char* key) {
        const CDS_Map* m = ds_map_get(map);
        if (m == nullptr) return nullptr;
        const ScriptValue name(key);
        const DsMapNode* node = m->find(&name);
        return node != nullptr ? &node->value : nullptr;
    }
    static std::string text_of(const ScriptValue* value) {
        return value != nullptr && value->kind_of() == VALUE_STRING ? value_get_text(value) : "<none>";
    }
    static int32_t decode(const char* text) { return int32_t(call_real(F_json_decode, {text})); }
};

TEST_F(JsonTest, EncodeUsesTheFixedSpacingAndNumberForms) {
    const int32_t map = call_ds_map_create();
    call_ds_map_add_real(map, "a", 1);
    call_ds_map_add_string(map, "b", "x\"/\\\n\x01");
    const std::string text = call_text(F_json_encode, {double(map)});
    // Member order is the map's iteration order; check both members and the framing.
    EXPECT_EQ(text.front(), '{');
    EXPECT_NE(text.find("\"a\": 1.000000"), std::string::npos) << text;
    EXPECT_NE(text.find("\"b\": \"x\\\"\\/\\\\\\n\\u0001\""), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), " }");
    EXPECT_EQ(call_text(F_json_encode, {double(call_ds_map_create())}), "{ }");
    EXPECT_EQ(call_text(F_json_encode, {99.0}), "");
}

TEST_F(JsonTest, NestedMapsListsAndNullRoundTrip) {
    const int32_t map =
        decode(R"({"n": {"k": [1, "two", null, true, {"z": false}]}, "gone": null, "e": []})");
    ASSERT_GE(map, 0);
    EXPECT_EQ(member(map, "gone"), nullptr);  // null members are left out
    const ScriptValue* n = member(map, "n");
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->kind & VALUE_MARK_MAP, 0u);
    const ScriptValue* k = member(int32_t(n->real), "k");
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->kind & VALUE_MARK_LIST, 0u);
    const CDS_List* list = ds_list_get(int32_t(k->real));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 5);
    EXPECT_EQ(list->at(0)->real, 1.0);
    EXPECT_EQ(text_of(list->at(1)), "two");
    EXPECT_EQ(list->at(2)->real, 0.0);  // null in an array is 0
    EXPECT_EQ(list->at(3)->real, 1.0);
    EXPECT_NE(list->at(4)->kind & VALUE_MARK_MAP, 0u);

    const std::string encoded = call_text(F_json_encode, {double(map)});
    const int32_t again = decode(encoded.c_str());
    ASSERT_GE(again, 0);
    EXPECT_EQ(call_text(F_json_encode, {double(again)}), encoded);
    EXPECT_NE(encoded.find("[ 1.000000, \"two\", 0.000000, 1.000000, { \"z\": 0.000000 } ]"),
              std::string::npos)
        << encoded;
    EXPECT_NE(encoded.find("\"e\": [ ]"), std::string::npos) << encoded;
}

TEST_F(JsonTest, UndefinedEncodesAsNull) {
    const int32_t map = call_ds_map_create();
    const ScriptValue key("u"), undefined;
    ds_map_get(map)->add(&key, &undefined);
    EXPECT_EQ(call_text(F_json_encode, {double(map)}), "{ \"u\": null }");
}

TEST_F(JsonTest, UnicodeEscapesBecomeUtf8) {
    const int32_t map = decode(R"({"s": "A\u00e9\u20ac\u0041"})");
    ASSERT_GE(map, 0);
    EXPECT_EQ(text_of(member(map, "s")),
              "A\xC3\xA9\xE2\x82\xAC"
              "A");
}

TEST_F(JsonTest, SurrogateEscapesStayTwoCharacters) {
    const struct {
        const char* json;
        const char* key;
        std::string text;
    } cases[] = {
        {R"({"s": "\ud83d\ude00"})", "s", "\xED\xA0\xBD\xED\xB8\x80"},    // a pair is not combined
        {R"({"s": "\ud800x"})", "s", "\xED\xA0\x80x"},                    // a lone high surrogate
        {R"({"s": "\uDC00"})", "s", "\xED\xB0\x80"},                      // a lone low surrogate
        {R"({"s": "\\ud800"})", "s", "\\ud800"},                          // an escaped backslash is no escape
        {R"({"\ud800": "\"\ud800"})", "\xED\xA0\x80", "\"\xED\xA0\x80"},  // keys too, after an escaped quote
    };
    for (const auto& c : cases) {
        const int32_t map = decode(c.json);
        ASSERT_GE(map, 0) << c.json;
        EXPECT_EQ(text_of(member(map, c.key)), c.text) << c.json;
    }
}

TEST_F(JsonTest, NonObjectTextsAreWrapped) {
    const int32_t list_map = decode("[1,2]");
    ASSERT_GE(list_map, 0);
    const ScriptValue* d = member(list_map, "default");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->kind & VALUE_MARK_LIST, 0u);
    EXPECT_EQ(ds_list_get(int32_t(d->real))->size(), 2);

    EXPECT_EQ(text_of(member(decode("hello"), "default")), "hello");
    EXPECT_EQ(text_of(member(int32_t(call_real(F_json_decode, {3.14159})), "default")), "3.14");
    EXPECT_EQ(member(decode(R"({"t": TRUE, "f": False})"), "t")->real, 1.0);  // words in any case
}

TEST_F(JsonTest, MalformedAndHostileTextsAreRefused) {
    EXPECT_EQ(decode("say \"hi\""), -1);
    EXPECT_EQ(decode("{\"a\": }"), -1);
    std::string deep(100000, '[');
    deep = "{\"a\": " + deep + "}";
    EXPECT_EQ(decode(deep.c_str()), -1);  // nesting beyond the parser's depth
    EXPECT_EQ(decode("{\"a\": 1"), -1);
}

TEST_F(JsonTest, SelfContainingMapEncodesWithoutRunningAway) {
    const int32_t map = call_ds_map_create();
    ScriptValue self{double(map)};
    self.kind |= VALUE_MARK_MAP;
    const ScriptValue key("me");
    ds_map_get(map)->add(&key, &self);
    const std::string text = call_text(F_json_encode, {double(map)});
    EXPECT_NE(text.find("null"), std::string::npos);
    // Remove the self reference so that destroying the map does not recurse.
    ds_map_get(map)->remove(&key);
}

TEST_F(JsonTest, RealKeysAreTruncatedAndTextToMapFillsExistingMaps) {
    const int32_t map = call_ds_map_create();
    const ScriptValue key(2.7), value("v");
    ds_map_get(map)->add(&key, &value);
    EXPECT_EQ(call_text(F_json_encode, {double(map)}), "{ \"2\": \"v\" }");

    const int32_t target = call_ds_map_create();
    call_ds_map_add_real(target, "keep", 5);
    EXPECT_EQ(json_text_to_ds_map(R"({"keep": 1, "new": 2})", target), -1);
    EXPECT_EQ(member(target, "keep")->real, 5.0);
    EXPECT_EQ(member(target, "new")->real, 2.0);
    EXPECT_GE(json_text_to_ds_map(R"({"x": 1})", -1), 0);
    EXPECT_EQ(json_text_to_ds_map("nope", -1), -1);
    std::string slot = "old";
    ds_map_to_json_text(99, &slot);
    EXPECT_EQ(slot, "old");
    ds_map_to_json_text(target, &slot);
    EXPECT_NE(slot.find("\"new\": 2.000000"), std::string::npos);
}

}  // namespace
