/*
 * Checks the integer-keyed hash: lookup, removal, iteration and what happens to the stored values.
 * A key's low bits pick its bucket, and nodes in a bucket keep the order of insertion, which
 * settles both duplicate keys and the iteration order. The hash does not know how a value was
 * allocated, so the caller names the disposal mode with each remove or clear.
 */
#include "engine/base/hash.h"

#include <gtest/gtest.h>

#include <new>
#include <set>

namespace {

struct Tracked {
    static inline int destroyed = 0;
    int id = 0;
    ~Tracked() { ++destroyed; }
};

TEST(HashTest, DuplicateKeysFindAndDeleteTheFirstInserted) {
    int first = 1, second = 2;
    Hash<int> hash(16);
    hash.insert(7, &first);
    hash.insert(7, &second);
    EXPECT_EQ(hash.count, 2);
    EXPECT_EQ(hash.find(7), &first);
    EXPECT_TRUE(hash.remove(7, kHashKeepValue));
    EXPECT_EQ(hash.find(7), &second);
    EXPECT_TRUE(hash.remove(7, kHashKeepValue));
    EXPECT_FALSE(hash.remove(7, kHashKeepValue));
    EXPECT_EQ(hash.find(7), nullptr);
    EXPECT_EQ(hash.count, 0);
}

// With 4 buckets the mask is 3, so 1, 5, 9 and -3 all land in bucket 1. Removing 5 from the middle
// must keep the chain and its first and last links whole.
TEST(HashTest, KeysShareBucketsByMask) {
    int values[4] = {0, 1, 2, 3};
    Hash<int> hash(4);
    hash.insert(1, &values[0]);
    hash.insert(5, &values[1]);
    hash.insert(9, &values[2]);
    hash.insert(-3, &values[3]);  // -3 & 3 == 1
    EXPECT_EQ(hash.find(5), &values[1]);
    EXPECT_TRUE(hash.remove(5, kHashKeepValue));
    EXPECT_EQ(hash.find(1), &values[0]);
    EXPECT_EQ(hash.find(9), &values[2]);
    EXPECT_EQ(hash.find(-3), &values[3]);
    EXPECT_EQ(hash.buckets[1].first->value, &values[0]);
    EXPECT_EQ(hash.buckets[1].last->value, &values[3]);
}

// With mask 7, keys 1 and 9 share bucket 1, 3 is alone in bucket 3, and 6 and 14 share bucket 6.
// That gives the order 1, 9, 3, 6, 14.
TEST(HashTest, IteratorVisitsEveryNodeInBucketOrder) {
    int values[5];
    Hash<int> hash(8);
    const int keys[] = {6, 1, 14, 3, 9};
    for (int i = 0; i < 5; ++i) hash.insert(keys[i], &values[i]);
    std::vector<int> visited;
    Hash<int>::Iterator it(hash);
    for (; !it.Done(); it.Next()) visited.push_back(it.Key());
    EXPECT_EQ(visited, (std::vector<int>{1, 9, 3, 6, 14}));
    EXPECT_EQ(it.BucketIndex(), -1);
    EXPECT_EQ(it.Value(), nullptr);

    Hash<int> empty(8);
    EXPECT_TRUE(Hash<int>::Iterator(empty).Done());
}

TEST(HashTest, DisposalModes) {
    Tracked::destroyed = 0;
    Hash<Tracked> hash(8);
    hash.insert(1, new Tracked);
    // Built in a memory manager block, so it needs its destructor run and then the block freed; a
    // plain delete would not match.
    auto* managed = new (MemAlloc(sizeof(Tracked), __FILE__, __LINE__, true)) Tracked;
    hash.insert(2, managed);
    // A raw block in which no object was built. Freeing it must run no destructor, so the count
    // stays at 2.
    hash.insert(3, static_cast<Tracked*>(MemAlloc(sizeof(Tracked), __FILE__, __LINE__, true)));
    Tracked kept;
    hash.insert(4, &kept);

    EXPECT_TRUE(hash.remove(1, kHashDeleteValue));
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_TRUE(hash.remove(2, kHashDestroyFreeValue));
    EXPECT_EQ(Tracked::destroyed, 2);
    EXPECT_TRUE(hash.remove(3, kHashFreeValue));
    EXPECT_EQ(Tracked::destroyed, 2);
    hash.clear(kHashKeepValue);
    EXPECT_EQ(Tracked::destroyed, 2);
    EXPECT_EQ(hash.count, 0);
}

// Twenty keys in four buckets make chains of five, so clearing has to walk whole chains and not
// just their heads.
TEST(HashTest, ClearDeletesEveryValue) {
    Tracked::destroyed = 0;
    Hash<Tracked> hash(4);
    for (int key = 0; key < 20; ++key) hash.insert(key, new Tracked);
    hash.clear(kHashDeleteValue);
    EXPECT_EQ(Tracked::destroyed, 20);
    EXPECT_EQ(hash.count, 0);
    EXPECT_EQ(hash.find(3), nullptr);
    // A null value still takes a node and counts, and the hash is usable again after clear.
    hash.insert(3, nullptr);
    EXPECT_EQ(hash.count, 1);
}

}  // namespace
