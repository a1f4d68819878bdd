/*
 * Checks how List, which stores pointers to its caller's objects, grows, finds duplicates, clears
 * and frees its storage.
 */
#include "engine/base/list.h"

#include <gtest/gtest.h>

namespace {

TEST(ListTest, StartsWithThirtyTwoSlotsAndDoubles) {
    int values[33];
    List<int> list;
    EXPECT_EQ(list.capacity, 32);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(list.append(&values[i]), i);
    EXPECT_EQ(list.capacity, 32);
    // The 33rd append finds all 32 slots taken, so the capacity doubles, and the pointers already
    // stored keep their indexes.
    EXPECT_EQ(list.append(&values[32]), 32);
    EXPECT_EQ(list.capacity, 64);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(list[i], &values[i]);
}

TEST(ListTest, AppendUniqueReturnsTheExistingIndex) {
    int a = 0, b = 0;
    List<int> list;
    EXPECT_EQ(list.appendUnique(&a), 0);
    EXPECT_EQ(list.appendUnique(&b), 1);
    EXPECT_EQ(list.appendUnique(&a), 0);
    EXPECT_EQ(list.count, 2);
}

TEST(ListTest, ClearKeepsStorageAndFreeZeroes) {
    int a = 0;
    List<int> list;
    list.append(&a);
    int** storage = list.items;
    list.clear();
    EXPECT_EQ(list.count, 0);
    // clear resets the count but keeps the same array, whereas Free below gives it up.
    EXPECT_EQ(list.items, storage);
    list.Free();
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.capacity, 0);
    // A freed list takes appends again.
    EXPECT_EQ(list.append(&a), 0);
    EXPECT_EQ(list.capacity, 32);
}

}  // namespace
