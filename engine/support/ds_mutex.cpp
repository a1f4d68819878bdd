#include "engine/support/ds_mutex.h"

#include <mutex>

namespace {
std::recursive_mutex& ds_mutex() {
    static auto* mutex = new std::recursive_mutex();  // lives for the whole process
    return *mutex;
}
}  // namespace

void ds_mutex_lock() {
    ds_mutex().lock();
}

void ds_mutex_unlock() {
    ds_mutex().unlock();
}
