/*
 * Checks how the growable arrays treat their storage and the objects their slots point at. The
 * cARRAY types are resized through setLength, which frees the storage at length 0, and they differ
 * in what then becomes of the elements: deleted, left alone or given back to the memory manager.
 * The stepped pointer array counts its used slots apart from its capacity and grows by a fixed
 * step.
 */
#include "engine/base/carray.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Counts destructor runs in a static shared by the tests, so each test that reads it sets it to 0
// first.
struct Counted {
    static inline int destroyed = 0;
    int value = 0;
    ~Counted() { ++destroyed; }
};

TEST(CArrayTest, GrowthZeroFillsAndShrinkKeepsStorage) {
    cARRAY_STRUCTURE<int32_t> array;
    ASSERT_TRUE(array.setLength(4));
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(array[i], 0);
    for (int32_t i = 0; i < 4; ++i) array[i] = i + 10;
    int32_t* storage = array.items;
    ASSERT_TRUE(array.setLength(2));
    EXPECT_EQ(array.length, 2);
    EXPECT_EQ(array.items, storage);
    ASSERT_TRUE(array.setLength(100));
    EXPECT_EQ(array[0], 10);
    EXPECT_EQ(array[1], 11);
    // Starts at 4 because slots 2 and 3 held 12 and 13 before the shrink, and nothing is claimed
    // about them here.
    for (int32_t i = 4; i < 100; ++i) EXPECT_EQ(array[i], 0) << i;
    array.setLength(0);
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.length, 0);
}

TEST(CArrayTest, ClassArrayDeletesItsObjectsAtLengthZero) {
    Counted::destroyed = 0;
    {
        cARRAY_CLASS<Counted> array;
        array.setLength(3);
        array[0] = new Counted;
        array[2] = new Counted;
        // Slot 1 was never set and is still null, so three slots give two deletions.
        array.setLength(0);
        EXPECT_EQ(Counted::destroyed, 2);
        array.setLength(1);
        array[0] = new Counted;
    }
    // The array's destructor deletes the object added after the reset, the third in all.
    EXPECT_EQ(Counted::destroyed, 3);
}

TEST(CArrayTest, NoDeleteArrayLeavesItsObjects) {
    Counted::destroyed = 0;
    Counted kept;
    {
        cARRAY_CLASS_NO_DELETE<Counted> array;
        array.setLength(2);
        array[1] = &kept;
        array.setLength(0);
    }
    // Read while kept is still alive, as its own destructor would raise the count.
    EXPECT_EQ(Counted::destroyed, 0);
}

TEST(CArrayTest, MemoryArrayFreesOnlyManagerBlocks) {
    static char not_a_block[32];
    cARRAY_MEMORY<char> array;
    array.setLength(3);
    array[0] = static_cast<char*>(MemAlloc(600, __FILE__, __LINE__, false));
    array[1] = not_a_block + 16;  // must be neither freed nor read in front of
    array[2] = nullptr;
    array.setLength(0);
    EXPECT_EQ(array.items, nullptr);
}

// The hole at 1 is filled before the end is extended, so used stays at 4.
TEST(SteppedPointerArrayTest, AddFillsTheFirstEmptySlotBelowUsed) {
    int values[5];
    SteppedPointerArray<int> array(8, 8);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(array.add(&values[i]), i);
    array.set(1, nullptr);
    EXPECT_EQ(array.add(&values[4]), 1);
    EXPECT_EQ(array.get(1), &values[4]);
    EXPECT_EQ(array.used, 4);
}

TEST(SteppedPointerArrayTest, FullArrayGrowsByItsStep) {
    int values[9];
    SteppedPointerArray<int> array(8, 8);
    for (int i = 0; i < 8; ++i) array.add(&values[i]);
    EXPECT_EQ(array.capacity, 8);
    EXPECT_EQ(array.add(&values[8]), 8);
    EXPECT_EQ(array.capacity, 16);
    EXPECT_EQ(array.used, 9);
    // Slot 15 is within the capacity but unset, while 16 and -1 are out of range. All three read
    // as null.
    EXPECT_EQ(array.get(15), nullptr);
    EXPECT_EQ(array.get(16), nullptr);
    EXPECT_EQ(array.get(-1), nullptr);
}

TEST(SteppedPointerArrayTest, SetRaisesUsedAndCapacityZeroFrees) {
    int value = 0;
    SteppedPointerArray<int> array(8, 8);
    // Used is one past the highest slot set: 5 gives 6, and setting slot 2 later does not lower
    // it. Slot 0 is still empty, so add picks it.
    array.set(5, &value);
    EXPECT_EQ(array.used, 6);
    array.set(2, &value);
    EXPECT_EQ(array.used, 6);
    EXPECT_EQ(array.add(&value), 0);
    array.setCapacity(0);
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.capacity, 0);
}

}  // namespace
