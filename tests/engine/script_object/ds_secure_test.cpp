#include "engine/script_object/ds_secure_builtins.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/script_object/json_builtins.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

using SecureRoutine = void (*)(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*);

ScriptValue call_secure(SecureRoutine routine, std::initializer_list<ScriptValue> arguments) {
    std::vector<ScriptValue> args(arguments);
    ScriptValue result;
    routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result;
}

class DsSecureTest : public SaveAreaTest {
protected:
    void SetUp() override {
        SaveAreaTest::SetUp();
        ds_tables_reset();
        buffer_table_reset();
        ds_secure_set_identity("machine-A");
    }
    void TearDown() override {
        ds_secure_set_identity("");
        ds_tables_reset();
        buffer_table_reset();
        SaveAreaTest::TearDown();
    }
    // A map {"name": "ship", "score": 1200, "inner": {"k": 1}, "list": [1, "two"]}.
    static int32_t sample_map() {
        const int32_t map = call_ds_map_create();
        call_ds_map_add_string(map, "name", "ship");
        call_ds_map_add_real(map, "score", 1200);
        const int32_t inner = call_ds_map_create();
        call_ds_map_add_real(inner, "k", 1);
        ScriptValue nested{double(inner)};
        nested.kind |= VALUE_MARK_MAP;
        const ScriptValue key("inner");
        ds_map_lookup(map)->add(&key, &nested);
        const int32_t list = call_ds_list_create();
        const ScriptValue one(1.0), two("two");
        ds_list_get(list)->add(&one);
        ds_list_get(list)->add(&two);
        call_ds_map_add_list(map, "list", list);
        return map;
    }
    static const ScriptValue* lookup(int32_t map, const char* key) {
        CDS_Map* m = ds_map_lookup(map);
        const ScriptValue k(key);
        DsMapNode* node = m != nullptr ? m->find(&k) : nullptr;
        return node != nullptr ? &node->value : nullptr;
    }
};

TEST_F(DsSecureTest, TheTagIs80LowerCaseHexDigitsAndDependsOnTheIdentity) {
    const std::string tag = ds_secure_machine_tag();
    ASSERT_EQ(tag.size(), 80u);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ds_secure_machine_tag(), tag);
    ds_secure_set_identity("machine-B");
    EXPECT_NE(ds_secure_machine_tag(), tag);
    ds_secure_set_identity("");
    EXPECT_EQ(ds_secure_machine_tag().size(), 80u);
}

TEST_F(DsSecureTest, AFileRoundTripGivesANewEqualMapWithNesting) {
    const int32_t map = sample_map();
    EXPECT_EQ(call_secure(ds_map_secure_save, {double(map), "save/profile.dat"}).real, 0);
    const std::string record = read_file(save_ + "/save/profile.dat");
    EXPECT_EQ(record.substr(0, 80), ds_secure_machine_tag());
    const int32_t loaded = int32_t(call_secure(ds_map_secure_load, {"save/profile.dat"}).real);
    ASSERT_GE(loaded, 0);
    EXPECT_NE(loaded, map);
    EXPECT_STREQ(value_get_text(lookup(loaded, "name")), "ship");
    EXPECT_EQ(lookup(loaded, "score")->real, 1200);
    const ScriptValue* inner = lookup(loaded, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner->kind & VALUE_MARK_MAP, 0u);
    EXPECT_EQ(lookup(int32_t(inner->real), "k")->real, 1);
    const ScriptValue* list = lookup(loaded, "list");
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->kind & VALUE_MARK_LIST, 0u);
    CDS_List* items = ds_list_get(int32_t(list->real));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 2);
    EXPECT_STREQ(value_get_text(items->at(1)), "two");
}

TEST_F(DsSecureTest, ForeignTamperedAndBrokenFilesLoadAsMinusOne) {
    const int32_t map = sample_map();
    call_secure(ds_map_secure_save, {double(map), "good.dat"});
    const std::string good = read_file(save_ + "/good.dat");
    std::string tag_changed = good;
    tag_changed[17] = tag_changed[17] == '0' ? '1' : '0';
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"tag.dat", tag_changed},
        {"short.dat", good.substr(0, 40)},
        {"empty.dat", ""},
        {"tag_only.dat", good.substr(0, 80)},
        {"not_base64.dat", good.substr(0, 80) + "!!!!"},
        {"not_json.dat", good.substr(0, 80) + "bm90IGpzb24A"},  // "not json\0"
        {"array.dat", good.substr(0, 80) + "WzEsMl0A"},         // "[1,2]\0"
        {"binary.dat", good.substr(0, 80) + std::string("\0\xFF\x80\x01", 4)},
    };
    for (const auto& [name, bytes] : cases) {
        write_file(save_ + "/" + name, bytes);
        EXPECT_EQ(call_secure(ds_map_secure_load, {name}).real, -1) << name;
    }
    EXPECT_EQ(call_secure(ds_map_secure_load, {"missing.dat"}).real, -1);
    ds_secure_set_identity("machine-B");
    EXPECT_EQ(call_secure(ds_map_secure_load, {"good.dat"}).real, -1);
}

TEST_F(DsSecureTest, AMissingMapIsSavedAsAnEmptyObject) {
    call_secure(ds_map_secure_save, {99.0, "none.dat"});
    const std::string record = read_file(save_ + "/none.dat");
    EXPECT_EQ(record.substr(80), "eyB9AA==");  // "{ }" and its zero byte
    const int32_t loaded = int32_t(call_secure(ds_map_secure_load, {"none.dat"}).real);
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(ds_map_lookup(loaded)->size(), 0);
}

TEST_F(DsSecureTest, BufferRecordsLoadFromTheCurrentPosition) {
    const int32_t map = sample_map();
    const int32_t buffer = buffer_new(16, 1, 1);
    EXPECT_EQ(call_secure(ds_map_secure_save_buffer, {double(map), double(buffer)}).real, 0);
    EXPECT_EQ(call_secure(ds_map_secure_load_buffer, {double(buffer)}).real, -1);  // position at the end
    buffer_get(buffer)->m_position = 0;
    const int32_t loaded = int32_t(call_secure(ds_map_secure_load_buffer, {double(buffer)}).real);
    ASSERT_GE(loaded, 0);
    EXPECT_STREQ(value_get_text(lookup(loaded, "name")), "ship");
    EXPECT_EQ(call_secure(ds_map_secure_load_buffer, {55.0}).real, -1);
}

TEST_F(DsSecureTest, SelfNestedMapsDoNotRecurseForever) {
    const int32_t map = call_ds_map_create();
    ScriptValue self{double(map)};
    self.kind |= VALUE_MARK_MAP;
    const ScriptValue key("me");
    ds_map_lookup(map)->add(&key, &self);
    std::string json;
    ds_map_to_json_text(map, &json);
    EXPECT_FALSE(json.empty());
    EXPECT_FALSE(json.empty());
}

}  // namespace
