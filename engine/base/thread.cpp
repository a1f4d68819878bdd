/*
 * Runs a routine on its own thread with a stop flag the routine must poll, and keeps per-thread
 * values in numbered slots. Marking the main thread puts a non-null value in one slot, which other
 * threads see as null.
 */
#include "engine/base/thread.h"

#include "engine/base/base_state.h"

#include <atomic>
#include <chrono>
#include <system_error>

namespace {
constexpr int kTlsSlots = 64;
// Outside the record: one set per thread.
thread_local void* t_slots[kTlsSlots];
}  // namespace

CThread::CThread() : term_mutex_(new CMutex("TermMutex")) {}

CThread::~CThread() {
    // The join comes first: the routine may still poll the mutex, and destroying a joinable
    // std::thread ends the process.
    if (handle_.joinable()) handle_.join();
    delete term_mutex_;
}

void CThread::Entry(CThread* thread) {
    if (g_base.thread.main_slot >= 0) tls_set_value(g_base.thread.main_slot, nullptr);
    thread->result_ = thread->routine_(thread);
    thread->running_ = false;
}

bool CThread::thread_start(ThreadRoutine routine, void* user_data) {
    routine_ = routine;
    user_data_ = user_data;
    // Set before the thread exists, since a short routine may finish and clear it before the
    // constructor returns.
    running_ = true;
    try {
        handle_ = std::thread(Entry, this);
    } catch (const std::system_error& error) {
        last_error_ = error.code().value();
        running_ = false;
        return false;
    }
    return true;
}

void CThread::thread_wait() {
    if (handle_.joinable()) handle_.join();
}

// Only raises the flag; thread_wait is what waits for the routine to end.
void CThread::thread_request_stop() {
    CMutexLock lock(*term_mutex_);
    stop_requested_ = true;
}

bool CThread::thread_stop_requested() {
    CMutexLock lock(*term_mutex_);
    return stop_requested_;
}

void thread_sleep_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int tls_alloc() {
    int slot = g_base.thread.next_slot.fetch_add(1);
    // Slots are not given back; past the last one the answer is -1, which the setter ignores and
    // the getter reads as null.
    return slot < kTlsSlots ? slot : -1;
}

void tls_set_value(int slot, void* value) {
    if (slot >= 0 && slot < kTlsSlots) t_slots[slot] = value;
}

void* tls_get_value(int slot) {
    return slot >= 0 && slot < kTlsSlots ? t_slots[slot] : nullptr;
}

void main_thread_mark() {
    if (g_base.thread.main_slot < 0) g_base.thread.main_slot = tls_alloc();
    tls_set_value(g_base.thread.main_slot, reinterpret_cast<void*>(1));
}

bool is_main_thread() {
    return g_base.thread.main_slot >= 0 && tls_get_value(g_base.thread.main_slot) != nullptr;
}
