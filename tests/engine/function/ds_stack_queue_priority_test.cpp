/*
 * Covers the stack, queue and priority built-ins on the plain data-structure fixture, with each
 * test creating the containers it needs. Stack and priority behaviour is read mostly from returned
 * values, while the queue tests also look at head and tail indexes, since dequeuing moves the head
 * and only now and then shifts the elements down.
 */
#include <gtest/gtest.h>

#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "tests/engine/function/ds_test_support.h"

namespace {

using DsStackQueueTest = DsTest;

TEST_F(DsStackQueueTest, StackPushPopTop) {
    const double s = call(ds_stack_create, {}).real;
    call(ds_stack_push, {s, 1.0, 2.0, 3.0});
    EXPECT_EQ(call(ds_stack_pop, {s}).real, 3);
    EXPECT_EQ(call(ds_stack_top, {s}).real, 2);
    EXPECT_EQ(call(ds_stack_size, {s}).real, 2);
    call(ds_stack_copy, {s, s});
    EXPECT_EQ(call(ds_stack_size, {s}).real, 2);
    call(ds_stack_clear, {s});
    EXPECT_EQ(call(ds_stack_pop, {s}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(call(ds_stack_top, {s}).kind, uint32_t(VALUE_UNDEFINED));
    // A push without values counts as a bad handle even though the stack is live. The pop and top
    // on the empty stack reported nothing, so the total is 1.
    call(ds_stack_push, {s});
    EXPECT_EQ(bad_handle_reports(), 1u);
}

TEST_F(DsStackQueueTest, QueueCompactsPastSixteenAndHalfTheTail) {
    // Compaction needs a head above 16 and above half the tail. With 20 queued, head 16 stays and
    // head 17 shifts the 3 remaining to the front. With 40 queued, 17 is below 20 and stays; 21
    // shifts 19 down. Compacting already at 20 would leave head 1 and tail 20.
    const struct {
        int enqueued, dequeued, head, tail;
    } cases[] = {{20, 16, 16, 20}, {20, 17, 0, 3}, {40, 17, 17, 40}, {40, 21, 0, 19}};
    for (const auto& c : cases) {
        const double q = call(ds_queue_create, {}).real;
        for (int i = 0; i < c.enqueued; ++i) call(ds_queue_enqueue, {q, double(i)});
        for (int i = 0; i < c.dequeued; ++i) EXPECT_EQ(call(ds_queue_dequeue, {q}).real, i);
        const CDS_Queue& queue = *ds_queue_get(int32_t(q));
        EXPECT_EQ(queue.head_index(), c.head) << c.enqueued << " " << c.dequeued;
        EXPECT_EQ(queue.tail_index(), c.tail);
        // Elements equal their queue position, so the front equals the number taken out. The tail
        // index is one past the last element.
        EXPECT_EQ(call(ds_queue_head, {q}).real, c.dequeued);
        EXPECT_EQ(call(ds_queue_tail, {q}).real, c.enqueued - 1);
    }
}

TEST_F(DsStackQueueTest, QueueEdgeCases) {
    const double q = call(ds_queue_create, {}).real;
    // Unlike the stack's push, an enqueue without values reports nothing.
    call(ds_queue_enqueue, {q});
    EXPECT_TRUE(errors().empty());
    for (const DsRoutine r : {ds_queue_dequeue, ds_queue_head, ds_queue_tail})
        EXPECT_EQ(call(r, {q}).kind, uint32_t(VALUE_UNDEFINED));
    for (int i = 0; i < 16; ++i) call(ds_queue_enqueue, {q, double(i)});
    const double copy = call(ds_queue_create, {}).real;
    call(ds_queue_copy, {copy, q});
    EXPECT_EQ(call(ds_queue_tail, {copy}).real, 15);
    // The tail had reached 16; had the clear kept it, the next enqueue would need a seventeenth
    // slot and a larger capacity.
    call(ds_queue_clear, {q});
    EXPECT_EQ(call(ds_queue_size, {q}).real, 0);
    call(ds_queue_enqueue, {q, 1.0});
    EXPECT_EQ(ds_queue_get(int32_t(q))->capacity(), 16);
}

TEST_F(DsStackQueueTest, PriorityMinimumMaximumAndRemoval) {
    const double p = call(ds_priority_create, {}).real;
    call(ds_priority_add, {p, "P", 1.0});
    call(ds_priority_add, {p, "Q", 5.0});
    call(ds_priority_add, {p, "R", 1.0});
    // "P" and "R" tie at 1, and the earlier entry wins.
    EXPECT_EQ(text_of(call(ds_priority_find_min, {p})), "P");
    EXPECT_EQ(text_of(call(ds_priority_delete_min, {p})), "P");
    EXPECT_EQ(text_of(call(ds_priority_delete_min, {p})), "R");
    EXPECT_EQ(text_of(call(ds_priority_delete_min, {p})), "Q");
    EXPECT_EQ(call(ds_priority_delete_min, {p}).real, 0);
    EXPECT_EQ(call(ds_priority_find_min, {p}).kind, uint32_t(VALUE_UNDEFINED));
    for (const char* v : {"P", "Q", "R"}) call(ds_priority_add, {p, v, 2.0});
    // All three tie, so the first entry goes. The last one fills its place, turning P, Q, R into
    // R, Q, which is why "R" leaves before "Q".
    EXPECT_EQ(text_of(call(ds_priority_delete_max, {p})), "P");
    EXPECT_EQ(text_of(call(ds_priority_delete_max, {p})), "R");
    EXPECT_EQ(text_of(call(ds_priority_delete_max, {p})), "Q");
}

TEST_F(DsStackQueueTest, PriorityChangeFindCopyAndGrowth) {
    const double p = call(ds_priority_create, {}).real;
    call(ds_priority_add, {p, "x", 0.1 + 0.2});
    // Slightly less than the first priority, but equal within 1e-8, so "x" stays the minimum as
    // the earlier entry.
    call(ds_priority_add, {p, "y", 0.3});
    call(ds_priority_add, {p, "x", 9.0});
    EXPECT_EQ(text_of(call(ds_priority_find_min, {p})), "x");
    // The value "x" is stored twice; the change and the lookup both act on the first, and the
    // entry at 9 remains.
    call(ds_priority_change_priority, {p, "x", 7.0});
    EXPECT_EQ(call(ds_priority_find_priority, {p, "x"}).real, 7);
    EXPECT_EQ(call(ds_priority_find_priority, {p, "none"}).kind, uint32_t(VALUE_UNDEFINED));
    call(ds_priority_delete_value, {p, "y"});
    EXPECT_EQ(call(ds_priority_size, {p}).real, 2);
    call(ds_priority_copy, {p, p});
    EXPECT_EQ(call(ds_priority_size, {p}).real, 2);
    // Two entries plus 15 make 17, one more than 16 slots hold.
    for (int i = 0; i < 15; ++i) call(ds_priority_add, {p, double(i), double(i)});
    EXPECT_EQ(ds_priority_get(int32_t(p))->capacity(), 32);
}

}  // namespace
