#include "engine/base/mapped_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/slot_map.h"
#include "tests/test_paths.h"

namespace {

// A sanitized build takes every block from the heap, whose checks watch it.
size_t mapped_while_held(size_t bytes) {
    return test_paths::kAddressSanitizer ? 0 : bytes;
}

TEST(MappedBlocksTest, AVectorGrownPastTheMappedSizeKeepsItsValuesAndGivesItsBlocksBack) {
    const size_t before = mapped_block_bytes();
    {
        MappedVector<uint32_t> values;
        // From the heap's blocks to mapped ones, through several growths of each.
        constexpr uint32_t kCount = 200000;
        for (uint32_t k = 0; k < kCount; ++k) {
            values.push_back(k * 2654435761u);
            if (k == 1000) {
                EXPECT_EQ(mapped_block_bytes(), before);
            }
        }
        for (uint32_t k = 0; k < kCount; ++k) ASSERT_EQ(values[k], k * 2654435761u) << k;
        EXPECT_EQ(mapped_block_bytes(), before + mapped_while_held(values.capacity() * sizeof(uint32_t)));
        values.clear();
        values.shrink_to_fit();
        EXPECT_EQ(mapped_block_bytes(), before);
        values.assign(kCount, 7);
    }
    EXPECT_EQ(mapped_block_bytes(), before);
}

struct NoHashKept : SlotMapIntegerKey {
    static constexpr uint32_t kEmptyValue = UINT32_MAX;
};

// Tables that grow from the heap's blocks into mapped ones: a kept hash needs its table
// zero-filled, an empty entry without one needs its marker written.
template <class Map>
void FindsEveryKeyThroughGrowthAndRemoval() {
    const size_t before = mapped_block_bytes();
    {
        Map map(8);
        constexpr int32_t kKeys = 60000;
        for (int32_t k = 0; k < kKeys; ++k) map.insert(100000 + k * 3, uint32_t(k));
        EXPECT_GT(map.capacity * sizeof(typename Map::Entry), kMappedBlockFrom);
        EXPECT_EQ(mapped_block_bytes(),
                  before + mapped_while_held(map.capacity * sizeof(typename Map::Entry)));
        for (int32_t k = 0; k < kKeys; k += 2) ASSERT_TRUE(map.remove(100000 + k * 3)) << k;
        for (int32_t k = 0; k < kKeys; ++k) {
            const uint32_t* value = map.find_value(100000 + k * 3);
            if (k % 2 == 0) {
                ASSERT_EQ(value, nullptr) << k;
            } else {
                ASSERT_NE(value, nullptr) << k;
                ASSERT_EQ(*value, uint32_t(k));
            }
            ASSERT_EQ(map.find(100000 + k * 3 + 1), -1) << k;
        }
        EXPECT_EQ(map.count, uint32_t(kKeys / 2));
    }
    EXPECT_EQ(mapped_block_bytes(), before);
}

TEST(MappedBlocksTest, SlotMapsWhoseTablesAreMappedFindEveryKeyThroughGrowthAndRemoval) {
    FindsEveryKeyThroughGrowthAndRemoval<SlotMapOf<int32_t, uint32_t, SlotMapIntegerKey>>();
    FindsEveryKeyThroughGrowthAndRemoval<SlotMapOf<int32_t, uint32_t, NoHashKept>>();
}

}  // namespace
