#include "engine/object/instance_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/object/instance.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

using InstancePoolTest = ExecTest;

// Enough slots to fill more than two blocks, each written whole: slots that overlapped, crossed a
// block's end or were handed out twice would show as a wrong pattern or a sanitizer report. The
// bytes in use count the slots taken and not given back.
TEST(InstancePool, SlotsAcrossBlocksAreAlignedApartAndWhole) {
    constexpr size_t kCount = 8000;
    const size_t in_use = instance_pool::bytes_in_use();
    std::vector<unsigned char*> slots;
    for (size_t k = 0; k < kCount; ++k) {
        auto* slot = static_cast<unsigned char*>(instance_pool::take());
        ASSERT_EQ(reinterpret_cast<uintptr_t>(slot) % instance_pool::kSlotAlignment, 0u) << k;
        std::memset(slot, int(k & 0xFF), instance_pool::kSlotSize);
        slots.push_back(slot);
    }
    for (size_t k = 0; k < kCount; ++k) {
        const unsigned char* slot = slots[k];
        EXPECT_EQ(slot[0], k & 0xFF) << k;
        EXPECT_EQ(slot[instance_pool::kSlotSize - 1], k & 0xFF) << k;
    }
    std::vector<unsigned char*> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 1; k < kCount; ++k)
        EXPECT_GE(size_t(sorted[k] - sorted[k - 1]), instance_pool::kSlotSize);
    EXPECT_EQ(instance_pool::bytes_in_use(), in_use + kCount * instance_pool::kSlotSize);
    EXPECT_GE(instance_pool::bytes_mapped(), instance_pool::bytes_in_use());
    for (unsigned char* slot : slots) instance_pool::give_back(slot);
    EXPECT_EQ(instance_pool::bytes_in_use(), in_use);
}

// A freed slot is the next one taken, and an instance is made in one.
TEST_F(InstancePoolTest, InstancesReuseTheSlotFreedLast) {
    void* first = instance_pool::take();
    void* second = instance_pool::take();
    instance_pool::give_back(first);
    instance_pool::give_back(second);
    EXPECT_EQ(instance_pool::take(), second);
    EXPECT_EQ(instance_pool::take(), first);
    instance_pool::give_back(first);
    auto* instance = new CInstance(1.0f, 2.0f, 0, -1, false);
    EXPECT_EQ(static_cast<void*>(instance), first);
    EXPECT_EQ(instance->x, 1.0f);
    delete instance;
    instance_pool::give_back(second);
}

}  // namespace
