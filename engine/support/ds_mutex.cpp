#include "engine/support/ds_mutex.h"

#include <mutex>

namespace {
std::recursive_mutex& ds_mutex() {
    // Outside the record: made once on first use from any thread, and lives for the whole process.
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}
}  // namespace

void ds_mutex_lock() {
    ds_mutex().lock();
}

void ds_mutex_unlock() {
    ds_mutex().unlock();
}
