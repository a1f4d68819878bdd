// A slot layout's local indices: given in the order ids are first added, kept while the id table
// grows, and absent for every id never added.
#include "engine/object/slot_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/runner/engine_reset.h"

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

// Compiled code reads the ids below the covered count without a bound test: every layout, made
// before the count was raised, after it, or after an engine reset, has their entries.
TEST(SlotLayoutTest, EveryLayoutCoversTheCompiledIdsWhenEverItIsMade) {
    engine_reset();
    SlotLayout* before = slot_layout_of_object(3);
    EXPECT_EQ(before->add(1), 0u);
    slot_layouts_cover(6);
    slot_layouts_cover(2);  // the count only grows
    const auto covers_six = [](const SlotLayout* layout) {
        EXPECT_GE(layout->id_limit(), 6);
        for (int32_t id = 0; id < 6; ++id)
            EXPECT_EQ(layout->local_of_covered(id), layout->local_of(id)) << id;
    };
    covers_six(before);
    covers_six(slot_layout_of_object(4));
    EXPECT_EQ(before->local_of_covered(1), 0u);
    EXPECT_EQ(before->local_of_covered(5), SlotLayout::kAbsent);
    engine_reset();
    SlotLayout* after_reset = slot_layout_of_object(4);
    covers_six(after_reset);
    // A covered id is given its local index in the order of adding, as any other.
    EXPECT_EQ(after_reset->add(5), 0u);
    EXPECT_EQ(after_reset->add(9), 1u);
    EXPECT_EQ(after_reset->local_of_covered(5), 0u);
    engine_reset();
}

// The objects' fixed variables take a layout's first local indices when it is made after the lists
// are given, and it is published from then until a reset. One made before stays as it was, and so
// does one whose list is unsound.
TEST(SlotLayoutTest, AnObjectsFixedVariablesComeFirstInTheLayoutsMadeWithThem) {
    engine_reset();
    SlotLayout* before = slot_layout_of_object(1);
    before->add(4);
    SlotLayout* published[4] = {};
    const int32_t lists[] = {1, 2, 7, 3, 2, 2, 5, 6, 3, 2, 8, 8, -1};
    slot_layouts_fix(published, 4, lists);
    EXPECT_EQ(published[1], nullptr) << "made before";
    EXPECT_EQ(before->fixed_count(), 0);
    SlotLayout* made = slot_layout_of_object(2);
    EXPECT_EQ(published[2], made);
    EXPECT_EQ(made->fixed_count(), 2);
    EXPECT_EQ(made->local_of(5), 0u);
    EXPECT_EQ(made->local_of(6), 1u);
    EXPECT_EQ(made->add(9), 2u) << "later variables come after";
    EXPECT_EQ(slot_layout_of_object(3)->fixed_count(), 0) << "an id listed twice";
    EXPECT_EQ(published[3], nullptr);
    EXPECT_EQ(slot_layout_of_object(0)->fixed_count(), 0);
    // A reset takes the layouts back; the one made after it is published in its place.
    engine_reset();
    for (SlotLayout* p : published) EXPECT_EQ(p, nullptr);
    SlotLayout* again = slot_layout_of_object(2);
    EXPECT_EQ(published[2], again);
    EXPECT_EQ(again->local_of(6), 1u);
    EXPECT_EQ(slot_layout_of_object(1), published[1]);
    EXPECT_EQ(published[1]->local_of(7), 0u);
    slot_layouts_fix(nullptr, 0, nullptr);
    engine_reset();
}

}  // namespace
