#pragma once
// Worker threads, thread-local slots and the main-thread mark.

#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/base/mutex.h"

class CThread;
using ThreadRoutine = int32_t (*)(CThread* thread);

class CThread {
public:
    CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // Waits for a started routine that has not been waited for.
    ~CThread();

    // Starts the routine on a new thread; false (error code kept) when the thread cannot be made.
    bool thread_start(ThreadRoutine routine, void* user_data);
    // Waits without limit for the thread to end.
    void thread_wait();

    // Stop flag, guarded by the thread's "TermMutex".
    void thread_request_stop();
    bool thread_stop_requested();

    bool running() const { return running_; }
    int32_t last_error() const { return last_error_; }
    int32_t result() const { return result_; }
    void* user_data() const { return user_data_; }

private:
    static void Entry(CThread* thread);

    std::thread handle_;
    int32_t last_error_ = 0;
    bool stop_requested_ = false;
    std::atomic<bool> running_{false};
    void* user_data_ = nullptr;
    ThreadRoutine routine_ = nullptr;
    CMutex* term_mutex_;
    int32_t result_ = 0;
};

void thread_sleep_ms(int milliseconds);

// Thread-local slots: an index from tls_alloc, -1 when none is left.
int tls_alloc();
void tls_set_value(int slot, void* value);
void* tls_get_value(int slot);

// Start-up: allocates the slot (once) and marks the calling thread as the main thread.
void main_thread_mark();
// True when the slot exists and holds a non-null value for the calling thread.
bool is_main_thread();
