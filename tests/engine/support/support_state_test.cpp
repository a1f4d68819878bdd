#include "engine/support/support_state.h"

#include <gtest/gtest.h>

#include "engine/support/ds_tables.h"

namespace {

// The reset releases the data structures before it empties their tables: a structure made before
// it is gone and handles start again from 0.
TEST(SupportState, ResetReleasesTheDataStructures) {
    ds_tables_reset();
    const SupportState saved = g_support;
    const DsPair pairs[] = {{"key", 1.0, nullptr}};
    ds_map_from_pairs(pairs, 1);
    const int32_t map = ds_map_from_pairs(pairs, 1);
    ASSERT_EQ(map, 1);
    g_support.ds.grid_check_mode = false;

    support_state_reset();

    EXPECT_FALSE(ds_exists_direct(map, ds_type_map));
    EXPECT_EQ(g_support.ds.maps.slots, nullptr);
    EXPECT_TRUE(g_support.ds.grid_check_mode);
    EXPECT_EQ(ds_map_from_pairs(pairs, 1), 0);

    ds_tables_reset();
    g_support = saved;
}

}  // namespace
