/*
 * Checks the R-tree against answers worked out by other means: random boxes against a linear scan,
 * then small hand-placed boxes for early stopping, inclusive edges and line crossing. Item
 * supplies distinct keys, and Search gathers the hits of a rectangle query into a set, so results
 * compare without regard to the order the tree yields them. The line test brings a collecting
 * callback of its own.
 */
#include "engine/object/rtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Stand-ins for instances: only their addresses are stored.
CInstance* Item(size_t n) {
    // Keys are addresses into this array, so n must stay below 4096 and the pointers must not be
    // dereferenced.
    static char items[4096];
    return reinterpret_cast<CInstance*>(&items[n]);
}

std::set<CInstance*> Search(const RTree& tree, const RTreeRect& r) {
    std::set<CInstance*> out;
    tree.search_rect(
        r,
        [](CInstance* hit, void* c) {
            static_cast<std::set<CInstance*>*>(c)->insert(hit);
            // True lets the search go on; false would end it at this hit.
            return true;
        },
        &out);
    return out;
}

TEST(RTreeTest, SearchesMatchABruteForceScanThroughInsertsAndRemovals) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int32_t> pos(0, 500), size(0, 30);
    RTree tree;
    std::map<CInstance*, RTreeRect> live;
    for (size_t n = 0; n < 2000; ++n) {
        const int32_t x = pos(random), y = pos(random);
        const RTreeRect r{x, y, x + size(random), y + size(random)};
        tree.insert(r, Item(n));
        live[Item(n)] = r;
    }
    EXPECT_GT(tree.root_level(), 1);
    // Remove every third entry, some under a stale box (found through the root's cover).
    size_t k = 0;
    for (auto it = live.begin(); it != live.end(); ++k) {
        // k counts the removed entries too, so 0, 3, 6 and so on go: even ones by their own box,
        // odd ones by the stale box first.
        if (k % 3 != 0) {
            ++it;
            continue;
        }
        const RTreeRect stale{9000, 9000, 9001, 9001};
        if (k % 2 == 0) {
            EXPECT_TRUE(tree.remove(it->second, it->first));
        } else {
            // No box reaches past 530, so the search by this box finds nothing and must leave the
            // entry for the next call.
            EXPECT_FALSE(tree.remove(stale, it->first));
            EXPECT_TRUE(tree.remove(tree.cover(), it->first));
        }
        it = live.erase(it);
    }
    EXPECT_EQ(tree.count_entries(), int32_t(live.size()));
    EXPECT_FALSE(tree.remove(tree.cover(), Item(4095)));
    for (int q = 0; q < 200; ++q) {
        const int32_t x = pos(random), y = pos(random);
        const RTreeRect r{x, y, x + size(random) * 3, y + size(random) * 3};
        std::set<CInstance*> expected;
        for (const auto& [item, box] : live)
            if (rtree_overlap(box, r)) expected.insert(item);
        ASSERT_EQ(Search(tree, r), expected);
    }
}

TEST(RTreeTest, ASearchStopsAtTheFirstRefusingCallbackAndRectanglesAreInclusive) {
    RTree tree;
    for (size_t n = 0; n < 20; ++n) tree.insert({int32_t(n) * 10, 0, int32_t(n) * 10 + 5, 5}, Item(n));
    int calls = 0;
    const int32_t hits = tree.search_rect(
        {0, 0, 1000, 5},
        [](CInstance*, void* c) {
            ++*static_cast<int*>(c);
            return false;
        },
        &calls);
    EXPECT_EQ(calls, 1);
    // The refused hit still counts, so the result is 1 and not 0.
    EXPECT_EQ(hits, 1);
    // Boxes 10..15 and 20..25 touch this query only at its edges; one unit further in, both are
    // missed.
    EXPECT_EQ(Search(tree, {15, 5, 20, 9}).size(), 2u);
    EXPECT_EQ(Search(tree, {16, 6, 19, 9}).size(), 0u);
}

TEST(RTreeTest, LineSearchFindsOnlyBoxesTheLineCrosses) {
    RTree tree;
    tree.insert({10, 10, 19, 19}, Item(1));
    tree.insert({10, 40, 19, 49}, Item(2));
    tree.insert({40, 10, 49, 19}, Item(3));
    tree.insert({40, 40, 49, 49}, Item(4));
    std::set<CInstance*> found;
    tree.search_line(
        0, 0, 60, 60,
        [](CInstance* hit, void* c) {
            static_cast<std::set<CInstance*>*>(c)->insert(hit);
            return true;
        },
        &found);
    // Items 2 and 3 lie within the line's bounding rectangle but off the diagonal, so testing that
    // rectangle alone would wrongly return all four.
    EXPECT_EQ(found, (std::set<CInstance*>{Item(1), Item(4)}));
}

}  // namespace
