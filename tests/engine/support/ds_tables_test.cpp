/*
 * Exercises the tables that hold script data structures, mostly through the script built-ins and
 * partly through the engine's direct functions. A handle is an index into the table of its own
 * kind, so the same number can name a list and a map at once, and a freed index is given out
 * again. The tables are shared state in g_support, and the exact handles expected here rely on
 * each test starting with empty ones. Several tests follow ownership: a nested structure marked as
 * such in its holder is destroyed along with it.
 */
#include <gtest/gtest.h>

#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/support_state.h"
#include "tests/engine/function/ds_test_support.h"

namespace {

using DsTablesTest = DsTest;

// Freeing slot 1 of 0, 1, 2 makes the next list take 1, and the one after it takes 3. The loop
// then fills 4 to 16, which is 17 slots in use, one more than the first 16, so the capacity steps
// to 32.
TEST_F(DsTablesTest, LowestFreeSlotIsReusedAndTablesGrowBySixteen) {
    EXPECT_EQ(call(ds_list_create, {}).real, 0);
    EXPECT_EQ(call(ds_list_create, {}).real, 1);
    EXPECT_EQ(call(ds_list_create, {}).real, 2);
    call(ds_list_destroy, {1.0});
    EXPECT_EQ(call(ds_list_create, {}).real, 1);
    EXPECT_EQ(call(ds_list_create, {}).real, 3);
    EXPECT_EQ(call(ds_map_create, {}).real, 0);  // kinds are independent
    for (int i = 4; i < 17; ++i) call(ds_list_create, {});
    EXPECT_EQ(g_support.ds.lists.capacity, 32);
    EXPECT_EQ(ds_slot_count(ds_type_list), 17);
}

TEST_F(DsTablesTest, ExistsAnswersWithoutReports) {
    call(ds_list_create, {});
    call(ds_list_destroy, {0.0});
    // The rows are a freed slot, a kind that does not exist, a negative handle and a handle past
    // the table. All answer 0 without an error, so a script may ask about any number.
    const struct {
        double handle, kind, expected;
    } cases[] = {{0, ds_type_list, 0}, {0, 7, 0}, {-1, ds_type_map, 0}, {5, ds_type_grid, 0}};
    for (const auto& c : cases) EXPECT_EQ(call(ds_exists, {c.handle, c.kind}).real, c.expected);
    call(ds_grid_create, {2.0, 2.0});
    EXPECT_EQ(call(ds_exists, {0.0, double(ds_type_grid)}).real, 1);
    EXPECT_TRUE(errors().empty());
}

// Only the second destroy of the stack is reported. Repeating it for a list or a map is silent,
// because nested structures can reach a slot that is already free; a handle outside the table is
// still reported.
TEST_F(DsTablesTest, DestroyOfAFreeSlotReportsExceptForListsAndMaps) {
    call(ds_stack_create, {});
    call(ds_stack_destroy, {0.0});
    call(ds_stack_destroy, {0.0});
    EXPECT_EQ(bad_handle_reports(), 1u);
    call(ds_list_create, {});
    call(ds_list_destroy, {0.0});
    call(ds_list_destroy, {0.0});
    call(ds_map_create, {});
    call(ds_map_destroy, {0.0});
    call(ds_map_destroy, {0.0});
    EXPECT_EQ(bad_handle_reports(), 1u);
    call(ds_list_destroy, {40.0});  // outside the table
    EXPECT_EQ(bad_handle_reports(), 2u);
}

// ds_map_add stores the handle as an ordinary number, so the map does not own that list.
// ds_map_add_list marks the entry, and destroying the map destroys the list too.
TEST_F(DsTablesTest, MarkedListsAreDestroyedWithTheirMap) {
    const double map = call(ds_map_create, {}).real;
    const double plain = call(ds_list_create, {}).real;
    const double owned = call(ds_list_create, {}).real;
    call(ds_map_add, {map, "plain", plain});
    call(ds_map_add_list, {map, "owned", owned});
    call(ds_map_destroy, {map});
    EXPECT_NE(ds_list_get(int32_t(plain)), nullptr);
    EXPECT_EQ(ds_list_get(int32_t(owned)), nullptr);
}

// The shared list is marked in both the map and the other list. Destroying the map frees it, and
// the other list then meets the freed slot, which must neither fail nor add an error.
TEST_F(DsTablesTest, ASecondOwnerOfANestedListIgnoresItsFreedSlot) {
    const double map = call(ds_map_create, {}).real;
    const double other = call(ds_list_create, {}).real;
    const double shared = call(ds_list_create, {}).real;
    call(ds_map_add_list, {map, "k", shared});
    call(ds_list_add, {other, shared});
    call(ds_list_mark_as_list, {other, 0.0});
    call(ds_map_destroy, {map});
    EXPECT_EQ(ds_list_get(int32_t(shared)), nullptr);
    call(ds_list_destroy, {other});
    EXPECT_EQ(ds_list_get(int32_t(other)), nullptr);
    EXPECT_TRUE(errors().empty());
}

// Each structure holds its own handle as a marked entry, so following the entry leads back to the
// structure already being cleared or destroyed. That must end instead of recursing without limit
// or freeing it twice.
TEST_F(DsTablesTest, StructuresThatHoldThemselvesAreClearedAndDestroyedSafely) {
    const double map = call(ds_map_create, {}).real;
    call(ds_map_add_map, {map, "self", map});
    call(ds_map_clear, {map});  // destroys the map itself through its own entry
    EXPECT_EQ(ds_map_get(int32_t(map)), nullptr);
    const double list = call(ds_list_create, {}).real;
    call(ds_list_add, {list, list});
    call(ds_list_mark_as_list, {list, 0.0});
    call(ds_list_destroy, {list});
    EXPECT_EQ(ds_list_get(int32_t(list)), nullptr);
}

TEST_F(DsTablesTest, MapFromPairsKeepsTheFirstOfEqualKeys) {
    // A pair with a null text carries its number, otherwise its text. "id" comes twice, with 4 and
    // then 9, so the map ends with two entries and "id" stays 4.
    const DsPair pairs[] = {{"id", 4, nullptr}, {"url", 0, "http://x"}, {"id", 9, nullptr}};
    const int32_t handle = ds_map_from_pairs(pairs, 3);
    CDS_Map* map = ds_map_lookup(handle);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->size(), 2);
    const ScriptValue id("id"), url("url");
    EXPECT_EQ(map->find(&id)->value.real, 4);
    EXPECT_EQ(text_of(map->find(&url)->value), "http://x");
    EXPECT_TRUE(ds_map_add_real_checked(handle, "status", 1));
    // A null key and a handle without a map both answer false. The string call below also answers
    // false when the key is already there, and leaves the old value in place.
    EXPECT_FALSE(ds_map_add_real_checked(handle, nullptr, 1));
    EXPECT_FALSE(ds_map_add_real_checked(handle + 1, "x", 1));
    EXPECT_FALSE(ds_map_add_string_locked(handle, "url", "other"));
    EXPECT_EQ(text_of(map->find(&url)->value), "http://x");
}

TEST_F(DsTablesTest, EngineQueueCallsEnqueuePointersAndReals) {
    const int32_t q = call_ds_queue_create();
    int target = 0;
    // An entry with a null pointer is queued as its real, any other as the pointer. The dequeues
    // below check both forms and their first-in, first-out order.
    const DsQueueEntry entries[] = {{3.0, nullptr}, {0.0, &target}};
    call_ds_queue_enqueue(q, 2, entries);
    // With handle -1 the call is ignored: the valid queue keeps its two entries, and the size
    // asked for -1 is 0.
    call_ds_queue_enqueue(-1, 2, entries);
    EXPECT_EQ(call_ds_queue_size(q), 2);
    EXPECT_EQ(call_ds_queue_size(-1), 0);
    ScriptValue out;
    call_ds_queue_dequeue(q, &out);
    EXPECT_EQ(out.real, 3.0);
    call_ds_queue_dequeue(q, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_PTR));
    EXPECT_EQ(out.ptr, &target);
}

TEST_F(DsTablesTest, CollectorMarkingVisitsEveryHeldValue) {
    const double list = call(ds_list_create, {}).real;
    call(ds_list_add, {list, 1.0, 2.0});
    const double map = call(ds_map_create, {}).real;
    call(ds_map_add, {map, "k", 3.0});
    call(ds_grid_create, {2.0, 3.0});
    int visited = 0;
    ds_mark_all([](ScriptValue*, void* c) { ++*static_cast<int*>(c); }, &visited);
    // Two list elements, the map's key and its value, and the 2 x 3 grid's six cells, which count
    // although nothing was written to them.
    EXPECT_EQ(visited, 2 + 2 + 6);
}

}  // namespace

namespace {

// Each kind is stored in its own table: a structure stored is found by its handle under its kind
// only, the count covers it, and a freed grid slot is found no more and is reused.
TEST_F(DsTablesTest, StoredStructuresAreFoundByHandleInTheirOwnKindsTable) {
    auto* list = new CDS_List();
    auto* stack = new CDS_Stack();
    auto* queue = new CDS_Queue();
    auto* priority = new CDS_Priority();
    auto* grid = new CDS_Grid(2, 2);
    call(ds_list_create, {});  // lists start at 1 here, the other kinds at 0
    // The structures are stored while this array is being built, row by row, so the list created
    // just above already holds slot 0. The lambdas turn each kind's pointer into const void* so
    // that one loop can compare them all.
    const struct {
        int32_t kind;
        int32_t handle;
        const void* stored;
        const void* (*get)(int32_t);
    } cases[] = {
        {ds_type_list, ds_list_store(list), list, [](int32_t h) -> const void* { return ds_list_get(h); }},
        {ds_type_stack, ds_stack_store(stack), stack,
         [](int32_t h) -> const void* { return ds_stack_get(h); }},
        {ds_type_queue, ds_queue_store(queue), queue,
         [](int32_t h) -> const void* { return ds_queue_get(h); }},
        {ds_type_priority, ds_priority_store(priority), priority,
         [](int32_t h) -> const void* { return ds_priority_get(h); }},
        {ds_type_grid, ds_grid_store(grid), grid, [](int32_t h) -> const void* { return ds_grid_get(h); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.handle, c.kind == ds_type_list ? 1 : 0) << c.kind;
        EXPECT_EQ(c.get(c.handle), c.stored) << c.kind;
        // The next handle and -1 are the nearest ones outside, where an index off by one would
        // show.
        EXPECT_EQ(c.get(c.handle + 1), nullptr) << c.kind;
        EXPECT_EQ(c.get(-1), nullptr) << c.kind;
        // The count covers slots from 0 up to the highest one used: 2 for lists and 1 for the
        // other kinds.
        EXPECT_EQ(ds_slot_count(c.kind), c.handle + 1) << c.kind;
        EXPECT_TRUE(ds_exists_direct(c.handle, c.kind)) << c.kind;
    }
    // Nothing was stored as a map, so handle 0 is unknown there although it is in use for four
    // other kinds. An unknown kind such as 7 counts as having no slots.
    EXPECT_EQ(ds_map_get(0), nullptr);
    EXPECT_EQ(ds_slot_count(ds_type_map), 0);
    EXPECT_EQ(ds_slot_count(7), 0);
    ds_grid_free_slot(0);
    EXPECT_EQ(ds_grid_get(0), nullptr);
    EXPECT_FALSE(ds_exists_direct(0, ds_type_grid));
    EXPECT_EQ(ds_grid_store(new CDS_Grid(1, 1)), 0);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
