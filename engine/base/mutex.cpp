#include "engine/base/mutex.h"

void CMutex::mutex_init(const char*) {}

bool CMutex::mutex_enter() {
    section_.lock();
    return true;
}

void CMutex::mutex_leave() {
    section_.unlock();
}

// The section itself goes with the object.
void CMutex::mutex_destroy() {}
