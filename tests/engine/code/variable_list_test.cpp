/*
 * Checks the hash table that holds an instance's or a map's variables, keyed by integer id, by
 * name or by any script value. Nodes are created separately, linked into one of the list's buckets
 * by their hash and released through a free list. The first tests cover nodes, lookup, removal,
 * copying and iteration. The later ones write a list to a byte buffer and read it back, where ids
 * are stored as names, including input that is cut short or malformed.
 */
#include "engine/code/variable_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/buffer/ibuffer.h"
#include "engine/buffer/value_serialise.h"
#include "engine/code/code_state.h"
#include "engine/code/crc32.h"
#include "engine/code/ds_key_hash.h"
#include "engine/code/value_conversions.h"
#include "engine/code/variable_names.h"
#include "engine/data/game_options.h"

namespace {

// The options and the precision are globals shared with other tests, so they are put back both
// before and after each test.
class VariableListTest : public ::testing::Test {
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override {
        GameOptions_Get().variable_errors = false;
        g_code.ds_precision = 1e-8;
    }
    // Ids that share bucket 5.
    static constexpr int32_t kA = 100037, kB = 100037 + 64, kC = 100037 + 128;
    // The bucket is the low six bits of the id: 100037 is 1563 * 64 + 5. Adding 64 or 128 leaves
    // those bits alone, so the three ids collide on purpose.
    static_assert((kA & 63) == 5);
};

// The iterator starts with no node, at the first bucket, and has to be advanced once before it
// points at anything. A null node after a step marks the end. Reading key.i32 makes sense just for
// lists keyed by id.
std::vector<int32_t> ids_of(const CVariableList& list) {
    std::vector<int32_t> ids;
    VariableListIterator it{nullptr, list.buckets, list.buckets + CVariableList::kBucketCount};
    for (bucket_iter_next(&it); it.node != nullptr; bucket_iter_next(&it)) ids.push_back(it.node->key.i32);
    return ids;
}

TEST(Crc32Text, IsTheComplementOfTheStandardCrc) {
    EXPECT_EQ(crc32_text("abc"), 0xCADBBE3Du);
    EXPECT_EQ(~crc32_text("abc"), 0x352441C2u);
    EXPECT_EQ(crc32_text(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(crc32_bytes("abc", 3), crc32_text("abc"));
}

TEST_F(VariableListTest, NewNodesHaveTheirKeysAndHashes) {
    VariableNode* id = variable_node_new_id(100077);
    EXPECT_EQ(id->key.kind, uint32_t(VALUE_INT32));
    EXPECT_EQ(id->key.i32, 100077);
    EXPECT_EQ(id->value.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(id->value.real, 0.0);
    // An id node stores only the bucket part of its id, here 45, while a name node below stores
    // the full 32-bit CRC.
    EXPECT_EQ(id->hash, 100077u & 63u);

    VariableNode* name = variable_node_new_name("speed");
    EXPECT_STREQ(value_get_text(&name->key), "speed");
    EXPECT_EQ(name->hash, crc32_text("speed"));
    EXPECT_EQ(name->value.real, 0.0);

    ScriptValue text("key");
    VariableNode* any = variable_node_new_value_key(&text);
    // The key points at the same text record as the caller's value, so the count of references
    // rises to 2 and no characters are copied.
    EXPECT_EQ(any->key.text, text.text);  // shared
    EXPECT_EQ(text.text->ref_count, 2);
    EXPECT_EQ(any->hash, value_hash(&text));
    EXPECT_EQ(any->value.kind, uint32_t(VALUE_UNDEFINED));

    variable_node_free(any);
    // Freeing the node lets go of its key, which drops the shared text back to one reference. The
    // node's memory goes to the free list, so its key can still be looked at here.
    EXPECT_EQ(text.text->ref_count, 1);
    EXPECT_EQ(any->key.kind, uint32_t(VALUE_UNDEFINED));
    // The free list hands back the last freed node first.
    EXPECT_EQ(variable_node_new_id(1), any);
    variable_node_free(any);
    variable_node_free(name);
    variable_node_free(id);
}

TEST_F(VariableListTest, SetGetAndArrays) {
    CVariableList list;
    const ScriptValue five(5.0);
    list.set(kA, ARRAY_INDEX_NONE, &five);
    const ScriptValue word("w");
    list.set(kB, 2, &word);  // element 2 of an array
    // The count is of variables: the array counts once, however many elements it has.
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(list.contains(kA));
    EXPECT_FALSE(list.contains(kC));

    // Both markers are set as if left over from an earlier failure, to show that a successful read
    // clears them.
    g_code.no_instance = 1;
    g_code.array_index_error.flag = 1;
    ScriptValue out;
    EXPECT_TRUE(list.get(kA, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 5.0);
    EXPECT_EQ(g_code.no_instance, 0);
    EXPECT_EQ(g_code.array_index_error.flag, 0);
    EXPECT_TRUE(list.get(kB, 2, &out));
    EXPECT_STREQ(value_get_text(&out), "w");
    // Setting an existing variable replaces its value, even with another kind, and adds no second
    // node.
    list.set(kA, ARRAY_INDEX_NONE, &word);
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(list.get(kA, ARRAY_INDEX_NONE, &out));
    EXPECT_STREQ(value_get_text(&out), "w");
}

TEST_F(VariableListTest, UnsetVariableReadsZeroOrTheErrorMarker) {
    CVariableList list;
    // The text already in the output shows that reading a missing variable overwrites it with 0.
    ScriptValue out("old");
    EXPECT_TRUE(list.get(kA, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(out.real, 0.0);
    // With the option on, the same read fails and leaves a marker number in the output.
    GameOptions_Get().variable_errors = true;
    EXPECT_FALSE(list.get(kA, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 12345678.9);
    // Neither read added the missing variable to the list.
    EXPECT_EQ(list.count, 0);
}

TEST_F(VariableListTest, IdKeysNeverMatchNameKeys) {
    CVariableList list;
    VariableNode* name = variable_node_new_name("x");
    list.add_node(name);
    // Forge a name node in an id's bucket whose payload's low word equals the id.
    name->hash = uint32_t(kA);
    list.remove_node(name);
    VariableNode* forged = variable_node_new_name("y");
    forged->hash = uint32_t(kA);
    const int32_t low = forged->key.i32;
    list.add_node(forged);
    // The key is text, so a lookup by id must not match it on 32 equal payload bits alone.
    EXPECT_EQ(list.find_by_id(low), nullptr);
}

TEST_F(VariableListTest, RemovingAMiddleNodeKeepsTheChain) {
    CVariableList list;
    for (int32_t id : {kA, kB, kC}) list.add_node(variable_node_new_id(id));
    ASSERT_EQ(list.count, 3);
    // Added at the head: the chain is C, B, A.
    VariableNode* middle = list.find_by_id(kB);
    ASSERT_EQ(list.buckets[5]->next, middle);
    // The node before the removed one has to be linked to the node after it, or A would be lost
    // along with B.
    list.remove_node(middle);
    EXPECT_EQ(list.count, 2);
    EXPECT_NE(list.find_by_id(kA), nullptr);
    EXPECT_NE(list.find_by_id(kC), nullptr);
    EXPECT_EQ(list.find_by_id(kB), nullptr);
    // A node of another list is not touched.
    CVariableList other;
    VariableNode* foreign = variable_node_new_id(kB);
    other.add_node(foreign);
    // This node has the id and the bucket of the one just removed, but it is linked into another
    // list, so both lists must stay as they are.
    list.remove_node(foreign);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(other.find_by_id(kB), foreign);
    list.remove_node(list.find_by_id(kA));
    list.remove_node(list.find_by_id(kC));
    EXPECT_EQ(list.count, 0);
    // Removing the last node also clears the bucket's head.
    EXPECT_EQ(list.buckets[5], nullptr);
}

TEST_F(VariableListTest, FindByNameIsExactAndCaseSensitive) {
    CVariableList list;
    list.add_node(variable_node_new_name("Speed"));
    // A key without text shares the list, so a search by name has to cope with keys that are not
    // names.
    list.add_node(variable_node_new_id(100000));
    EXPECT_NE(list.find_by_name("Speed"), nullptr);
    EXPECT_EQ(list.find_by_name("speed"), nullptr);
    EXPECT_EQ(list.find_by_name("Spee"), nullptr);
    EXPECT_EQ(list.find_by_name(nullptr), nullptr);
}

// Keys are compared as values with g_code.ds_precision, which the fixture sets to 1e-8. Text keys
// have to match in case as well.
TEST_F(VariableListTest, FindByValueKeyUsesThePrecision) {
    CVariableList list;
    const ScriptValue one(1.0), text("k");
    list.add_node(variable_node_new_value_key(&one));
    list.add_node(variable_node_new_value_key(&text));
    EXPECT_NE(list.find_by_value_key(&one), nullptr);
    EXPECT_NE(list.find_by_value_key(&text), nullptr);
    const ScriptValue other_text("K");
    EXPECT_EQ(list.find_by_value_key(&other_text), nullptr);
    const ScriptValue two(2.0);
    EXPECT_EQ(list.find_by_value_key(&two), nullptr);
}

TEST_F(VariableListTest, CopyFromSharesValuesAndReplacesContents) {
    CVariableList source, copy;
    const ScriptValue text("shared");
    source.set(kA, ARRAY_INDEX_NONE, &text);
    source.add_node(variable_node_new_name("named"));
    // This variable is not in the source, so its absence afterwards shows that the copy replaces
    // and does not merge.
    copy.set(kC, ARRAY_INDEX_NONE, &text);
    copy.copy_from(&source);
    EXPECT_EQ(copy.count, 2);
    EXPECT_FALSE(copy.contains(kC));
    EXPECT_NE(copy.find_by_name("named"), nullptr);
    ScriptValue out;
    EXPECT_TRUE(copy.get(kA, ARRAY_INDEX_NONE, &out));
    // Both lists point at one text record; the characters were not duplicated.
    EXPECT_EQ(out.text, text.text);
    copy.copy_from(&copy);  // copying onto itself changes nothing
    EXPECT_EQ(copy.count, 2);
    copy.clear();
    EXPECT_EQ(copy.count, 0);
    // Clearing the copy leaves the source with its variables, since each list has its own nodes.
    EXPECT_TRUE(source.contains(kA));
}

TEST_F(VariableListTest, IteratorVisitsEveryNodeOnce) {
    CVariableList list;
    EXPECT_TRUE(ids_of(list).empty());
    for (int32_t id : {kA, kB, 100000, 100063, kC}) list.add_node(variable_node_new_id(id));
    std::vector<int32_t> ids = ids_of(list);
    // Buckets are visited in rising order and the newest node in a bucket comes first. The three
    // colliding ids are in bucket 5, 100063 in bucket 31 and 100000 in bucket 32.
    const std::vector<int32_t> expected = {kC, kB, kA, 100063, 100000};
    EXPECT_EQ(ids, expected);
}

// Saved data refers to variables by name, so these tests need names that are known while a list is
// saved and loaded. The ids are looked up again for each test, because freeing the names would
// leave old ones without meaning.
class VariableListSaveTest : public VariableListTest {
protected:
    void SetUp() override {
        VariableListTest::SetUp();
        Variable_NamesFree();  // names resolve through the dynamic list
        hp_ = Variable_FindName("vl_hp");
        name_ = Variable_FindName("vl_name");
        grid_ = Variable_FindName("vl_grid");
    }
    void TearDown() override {
        Variable_NamesFree();
        VariableListTest::TearDown();
    }
    int32_t hp_ = 0, name_ = 0, grid_ = 0;
};

// The buffer starts at 16 bytes and grows as needed, and the position after writing is the length
// of the saved data.
std::vector<uint8_t> save(const CVariableList& list) {
    IBuffer buffer(16, BUFFER_GROW, 1);
    variable_list_serialise(&list, &buffer);
    return std::vector<uint8_t>(buffer.m_data, buffer.m_data + buffer.m_position);
}

bool load(CVariableList* list, std::vector<uint8_t> bytes) {
    IBuffer buffer(bytes.data(), int32_t(bytes.size()), BUFFER_FIXED, 1, false);
    // The bytes were not written through the buffer, so it has to be told how many of them are
    // valid.
    buffer.m_used_size = int32_t(bytes.size());
    return variable_list_deserialise(list, &buffer);
}

TEST_F(VariableListSaveTest, SaveAndLoadGiveTheSameVariables) {
    EXPECT_EQ(Variable_FindName("vl_hp"), hp_);
    CVariableList list;
    const ScriptValue hp(42.5), text("pilot"), cell(7.0);
    list.set(hp_, ARRAY_INDEX_NONE, &hp);
    list.set(name_, ARRAY_INDEX_NONE, &text);
    // The index packs row and element into one number: this is row 1, element 2.
    list.set(grid_, 1 * ARRAY_INDEX_STRIDE + 2, &cell);
    const std::vector<uint8_t> bytes = save(list);
    int32_t stored_count = 0;
    // Saved data opens with the number of variables in four bytes. Copying them avoids reading an
    // int32 through a byte pointer.
    std::memcpy(&stored_count, bytes.data(), 4);
    EXPECT_EQ(stored_count, 3);

    CVariableList loaded;
    loaded.set(100999, ARRAY_INDEX_NONE, &hp);  // replaced by the load
    ASSERT_TRUE(load(&loaded, bytes));
    EXPECT_EQ(loaded.count, 3);
    EXPECT_FALSE(loaded.contains(100999));
    ScriptValue out;
    EXPECT_TRUE(loaded.get(hp_, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 42.5);
    EXPECT_TRUE(loaded.get(name_, ARRAY_INDEX_NONE, &out));
    EXPECT_STREQ(value_get_text(&out), "pilot");
    EXPECT_TRUE(loaded.get(grid_, 1 * ARRAY_INDEX_STRIDE + 2, &out));
    EXPECT_EQ(out.real, 7.0);
    EXPECT_EQ(save(loaded), save(loaded));
}

// An entry whose name cannot be found is not an error: its value is read past, the rest is loaded
// and the load still succeeds.
TEST_F(VariableListSaveTest, UnknownNamesAreSkippedWithAWarning) {
    CVariableList list;
    const ScriptValue hp(3.0), gone("x");
    list.set(hp_, ARRAY_INDEX_NONE, &hp);
    list.set(199999, ARRAY_INDEX_NONE, &gone);  // no name: saved as "<unknown variable>"
    const std::vector<uint8_t> bytes = save(list);
    CVariableList loaded;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load(&loaded, bytes));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("WARNING: Load game failed to find variable \"<unknown variable>\"\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(loaded.count, 1);
    EXPECT_TRUE(loaded.contains(hp_));
}

TEST_F(VariableListSaveTest, TruncatedOrHostileBytesAreRefused) {
    CVariableList list;
    const ScriptValue text("pilot"), hp(1.0);
    list.set(name_, ARRAY_INDEX_NONE, &text);
    list.set(hp_, ARRAY_INDEX_NONE, &hp);
    const std::vector<uint8_t> bytes = save(list);
    testing::internal::CaptureStderr();  // the warnings of cut-short names
    // Every proper prefix is refused and leaves the list empty.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CVariableList loaded;
        // Something is put in the list first, so the check for zero shows that a failed load
        // empties it and does not merely leave it untouched.
        loaded.set(hp_, ARRAY_INDEX_NONE, &hp);
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(load(&loaded, prefix)) << length;
        EXPECT_EQ(loaded.count, 0) << length;
    }
    // An entry is the name with its NUL, a four-byte kind and then the value. The counts read as
    // 2147483647 and -1, so they cannot be trusted for a loop or an allocation. The last case has
    // one byte where an int32 needs four.
    const std::vector<std::vector<uint8_t>> hostile = {
        {0xFF, 0xFF, 0xFF, 0x7F},  // huge count, no entries
        {0xFF, 0xFF, 0xFF, 0xFF},  // negative count
        {0x01, 0x00, 0x00, 0x00, 'v', 'l', '_', 'h', 'p', 0, 0x02, 0x00, 0x00, 0x00,  // an array
         0xFF, 0xFF, 0xFF, 0x7F},                                                     // with a huge row count
        {0x01, 0x00, 0x00, 0x00, 'v', 'l', '_', 'h', 'p', 0, 0x07, 0x00, 0x00, 0x00,
         0x01},  // int32 cut short
    };
    for (const auto& bytes_in : hostile) {
        SCOPED_TRACE(bytes_in.size());
        CVariableList loaded;
        EXPECT_FALSE(load(&loaded, bytes_in));
        EXPECT_EQ(loaded.count, 0);
    }
    // Ends the capture begun above, since GoogleTest allows one at a time; the text itself is not
    // needed.
    testing::internal::GetCapturedStderr();
    CVariableList empty;
    // A count of zero with nothing after it is complete data, unlike the cut-short prefixes, so
    // this load succeeds.
    EXPECT_TRUE(load(&empty, {0, 0, 0, 0}));
    EXPECT_EQ(empty.count, 0);
}

}  // namespace
