/*
 * Checks the thread wrapper, the mutex, the main thread mark and the thread local slots with real
 * worker threads. A worker gets its input through user_data or a static, as its lambda captures
 * nothing, and hands back its answer as the routine's return value. The test reads result only
 * after thread_wait, when the worker has ended.
 */
#include "engine/base/thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/base/base_state.h"
#include "tests/engine/harness/bounded_wait.h"

namespace {

TEST(ThreadTest, RoutineThatReturnsAtOnce) {
    CThread thread;
    EXPECT_FALSE(thread.running());
    // Lives on this stack frame, so the thread has to be waited for before the test returns.
    int data = 5;
    ASSERT_TRUE(
        thread.thread_start([](CThread* self) { return *static_cast<int*>(self->user_data()) * 2; }, &data));
    thread.thread_wait();
    EXPECT_FALSE(thread.running());
    EXPECT_EQ(thread.result(), 10);
    EXPECT_EQ(thread.last_error(), 0);
    thread.thread_wait();  // returns at once
}

TEST(ThreadTest, WorkerRunsUntilStopped) {
    struct Work {
        // Atomic because the worker counts while the test thread reads.
        std::atomic<int> units{0};
    } work;
    CThread thread;
    ASSERT_TRUE(thread.thread_start(
        [](CThread* self) {
            auto* w = static_cast<Work*>(self->user_data());
            while (!self->thread_stop_requested()) {
                ++w->units;
                thread_sleep_ms(1);
            }
            return 3;
        },
        &work));
    // Waits for real progress, so the stop request meets a running loop and not a thread that has
    // yet to start.
    EXPECT_TRUE(
        harness::WaitUntil("three units of the worker's work", [&] { return work.units.load() >= 3; }));
    EXPECT_FALSE(thread.thread_stop_requested());
    thread.thread_request_stop();
    thread.thread_wait();
    // The request stays set after the worker has ended.
    EXPECT_TRUE(thread.thread_stop_requested());
    EXPECT_FALSE(thread.running());
    EXPECT_EQ(thread.result(), 3);
}

TEST(ThreadTest, MutexIsReentrant) {
    CMutex mutex("TestMutex");
    EXPECT_TRUE(mutex.mutex_enter());
    EXPECT_TRUE(mutex.mutex_enter());
    // Each enter needs its own leave. With one missing, the worker below could not take the mutex
    // and thread_wait would not return.
    mutex.mutex_leave();
    mutex.mutex_leave();
    // Another thread can take it now.
    CThread other;
    static CMutex* shared;
    shared = &mutex;
    ASSERT_TRUE(other.thread_start(
        [](CThread*) {
            CMutexLock lock(*shared);
            return 1;
        },
        nullptr));
    other.thread_wait();
    EXPECT_EQ(other.result(), 1);
}

TEST(ThreadTest, MainThreadMark) {
    // The mark has to come before is_main_thread is asked, as it sets up the slot checked next.
    main_thread_mark();
    ASSERT_GE(g_base.thread.main_slot, 0);
    EXPECT_TRUE(is_main_thread());
    CThread worker;
    ASSERT_TRUE(worker.thread_start([](CThread*) { return is_main_thread() ? 1 : 0; }, nullptr));
    worker.thread_wait();
    EXPECT_EQ(worker.result(), 0);
}

TEST(ThreadTest, ThreadLocalSlotsAreSeparate) {
    const int slot = tls_alloc();
    ASSERT_GE(slot, 0);
    int mine = 0;
    tls_set_value(slot, &mine);
    CThread worker;
    static int s_slot;
    s_slot = slot;
    ASSERT_TRUE(worker.thread_start(
        [](CThread*) {
            // The slot number is shared but its value is per thread: the worker must see null
            // although the test thread has stored &mine, and its own store must not replace that.
            const bool empty = tls_get_value(s_slot) == nullptr;
            tls_set_value(s_slot, &s_slot);
            return empty ? 1 : 0;
        },
        nullptr));
    worker.thread_wait();
    EXPECT_EQ(worker.result(), 1);
    EXPECT_EQ(tls_get_value(slot), &mine);
    EXPECT_EQ(tls_get_value(-1), nullptr);
}

}  // namespace
