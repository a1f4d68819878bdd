// A slot layout's local indices: given in the order ids are first added, kept while the id table
// grows, and absent for every id never added.
#include "engine/object/slot_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(SlotLayoutTest, LocalIndicesStayWhileTheIdTableGrows) {
    SlotLayout layout;
    EXPECT_EQ(layout.local_of(0), SlotLayout::kAbsent);
    EXPECT_EQ(layout.id_limit(), 0);
    // Ids far apart and out of order, so that the table is made again several times.
    const std::vector<int32_t> ids = {3, 0, 40, 7, 1000, 41, 5000, 2};
    for (size_t n = 0; n < ids.size(); ++n) {
        EXPECT_EQ(layout.add(ids[n]), uint32_t(n));
        EXPECT_EQ(layout.add(ids[n]), uint32_t(n)) << "added again";
        for (size_t k = 0; k <= n; ++k) EXPECT_EQ(layout.local_of(ids[k]), uint32_t(k)) << ids[k];
    }
    EXPECT_EQ(layout.size(), int32_t(ids.size()));
    EXPECT_EQ(layout.id_limit(), 5001);
    for (int32_t id : {-1, 1, 39, 4999, 5001, INT32_MAX})
        EXPECT_EQ(layout.local_of(id), SlotLayout::kAbsent) << id;
}

}  // namespace
