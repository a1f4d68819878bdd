/*
 * Checks the ds_map built-ins from the script side and, where kinds or bucket counts matter, on
 * the CDS_Map itself. Iteration order follows from the key hash and the number of buckets, so the
 * tests fix the hashes first and then walk the keys. The fixture supplies one map of default size
 * per test; others are created with an explicit bucket argument.
 */
#include <gtest/gtest.h>

#include "engine/support/ds_map.h"
#include "tests/engine/function/ds_test_support.h"

namespace {

class DsMapTest : public DsTest {
protected:
    void SetUp() override {
        DsTest::SetUp();
        // Must follow the base set-up, which resets the tables and would drop the map.
        h_ = call(ds_map_create, {}).real;
    }
    CDS_Map& map() { return *ds_map_get(int32_t(h_)); }
    double h_ = 0;
};

TEST_F(DsMapTest, IterationFollowsTheBucketsOfTheHashes) {
    const ScriptValue a("a"), b("b"), two(2.0);
    // "b" and 2.0 share bucket 6 and "a" sits in bucket 188. The walk is therefore "b", 2.0, "a":
    // by bucket first, then by insertion within a bucket. A change to the hash changes the order
    // scripts see.
    EXPECT_EQ(ds_key_hash(&b) & 255, 6u);
    EXPECT_EQ(ds_key_hash(&a) & 255, 188u);
    EXPECT_EQ(ds_key_hash(&two) & 255, 6u);
    call(ds_map_add, {h_, "a", 1.0});
    call(ds_map_add, {h_, "b", 2.0});
    call(ds_map_add, {h_, 2.0, 3.0});
    EXPECT_EQ(text_of(call(ds_map_find_first, {h_})), "b");
    EXPECT_EQ(call(ds_map_find_next, {h_, "b"}).real, 2.0);
    EXPECT_EQ(text_of(call(ds_map_find_next, {h_, 2.0})), "a");
    EXPECT_EQ(text_of(call(ds_map_find_last, {h_})), "a");
    EXPECT_EQ(call(ds_map_find_next, {h_, "a"}).kind, uint32_t(VALUE_UNDEFINED));
    // A key that is not in the map gives undefined, just like stepping past either end.
    EXPECT_EQ(call(ds_map_find_next, {h_, "zz"}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(call(ds_map_find_previous, {h_, "b"}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(call(ds_map_find_previous, {h_, 2.0}).kind, uint32_t(VALUE_STRING));
}

TEST_F(DsMapTest, OneBucketIteratesInInsertionOrder) {
    const double one = call(ds_map_create, {1.0}).real;
    for (const char* k : {"z", "a", "m"}) call(ds_map_add, {one, k, 0.0});
    EXPECT_EQ(text_of(call(ds_map_find_first, {one})), "z");
    EXPECT_EQ(text_of(call(ds_map_find_next, {one, "z"})), "a");
    EXPECT_EQ(text_of(call(ds_map_find_last, {one})), "m");
    // A negative bucket argument ends up as one bucket.
    EXPECT_EQ(ds_map_get(int32_t(call(ds_map_create, {-4.0}).real))->bucket_count(), 1);
}

TEST_F(DsMapTest, AddSetReplaceResults) {
    EXPECT_EQ(call(ds_map_add, {h_, "k", 1.0}).real, 1);
    // Adding an existing key returns 0 and keeps the old value, 1.
    EXPECT_EQ(call(ds_map_add, {h_, "k", 2.0}).real, 0);
    EXPECT_EQ(call(ds_map_find_value, {h_, "k"}).real, 1);
    // Replace on a missing key still stores the pair; the 0 tells that nothing was there before.
    EXPECT_EQ(call(ds_map_replace, {h_, "n", 5.0}).real, 0);
    EXPECT_EQ(call(ds_map_replace, {h_, "n", 6.0}).real, 1);
    // With no earlier value to hand back, the post form returns the new one; the second call
    // returns the 7 it overwrites.
    EXPECT_EQ(call(ds_map_set_post, {h_, "new", 7.0}).real, 7);
    EXPECT_EQ(call(ds_map_set_post, {h_, "new", 8.0}).real, 7);
    EXPECT_EQ(call(ds_map_set_pre, {99.0, "x", 3.0}).real, 3);
    // The keys are "k", "n" and "new"; the call on handle 99 stored nothing but made the one
    // report.
    EXPECT_EQ(call(ds_map_size, {h_}).real, 3);
    EXPECT_EQ(bad_handle_reports(), 1u);
}

TEST_F(DsMapTest, NumberKeysMatchByHashAndComparison) {
    call(ds_map_add, {h_, 1.0, "one"});
    EXPECT_EQ(call(ds_map_exists, {h_, int32_value(1)}).real, 1);
    // 1e-9 is within the comparison precision of 1e-8, but the hash differs, so the lookup misses.
    EXPECT_EQ(call(ds_map_exists, {h_, 1.0 + 1e-9}).real, 0);
    // Setting through an equal key of another kind replaces the stored key as well as the value.
    call(ds_map_set, {h_, int32_value(1), "uno"});
    EXPECT_EQ(map().first()->key.kind, uint32_t(VALUE_INT32));
    EXPECT_EQ(text_of(call(ds_map_find_value, {h_, 1.0})), "uno");
}

TEST_F(DsMapTest, NestedAddsCheckTheirArguments) {
    const double list = call(ds_list_create, {}).real;
    // The list exists, but add refuses its handle as an int32 and stores nothing. Replace accepts
    // the same handle and keeps the int32 kind under the list mark.
    EXPECT_EQ(call(ds_map_add_list, {h_, "l", int32_value(int32_t(list))}).real, 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Invalid list index for value");
    EXPECT_EQ(call(ds_map_replace_list, {h_, "l", int32_value(int32_t(list))}).real, 0);
    EXPECT_EQ(map().first()->value.kind, VALUE_MARK_LIST | VALUE_INT32);
    EXPECT_EQ(call(ds_map_add_map, {h_, "m", 5.0}).real, 0);
    call(ds_map_replace_map, {h_, "m", h_});
    EXPECT_EQ(errors().back(), "Unable to use same map for replace");
    // The map add with 5.0 and the replace with the map itself left no entry, so "l" is alone.
    EXPECT_EQ(call(ds_map_size, {h_}).real, 1);
}

TEST_F(DsMapTest, DeleteCopyAndClear) {
    call(ds_map_add, {h_, "a", "x"});
    call(ds_map_add, {h_, "b", 2.0});
    call(ds_map_delete, {h_, "zz"});
    EXPECT_EQ(call(ds_map_size, {h_}).real, 2);
    call(ds_map_copy, {h_, h_});
    EXPECT_EQ(call(ds_map_size, {h_}).real, 2);
    // The target has a different bucket argument and an entry of its own; after the copy the
    // source's keys must be found and "old" must be gone.
    const double other = call(ds_map_create, {4.0}).real;
    call(ds_map_add, {other, "old", 1.0});
    call(ds_map_copy, {other, h_});
    EXPECT_EQ(call(ds_map_size, {other}).real, 2);
    EXPECT_EQ(text_of(call(ds_map_find_value, {other, "a"})), "x");
    EXPECT_EQ(call(ds_map_exists, {other, "old"}).real, 0);
    call(ds_map_delete, {h_, "a"});
    EXPECT_EQ(call(ds_map_empty, {h_}).real, 0);
    call(ds_map_clear, {h_});
    EXPECT_EQ(call(ds_map_empty, {h_}).real, 1);
    EXPECT_EQ(call(ds_map_find_first, {h_}).kind, uint32_t(VALUE_UNDEFINED));
}

}  // namespace
