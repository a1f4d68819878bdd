#pragma once
// "DsMutex": the recursive lock over the map table, the map built-ins, nested-structure destruction,
// the collector's marking and the asynchronous request list. Created on first use, never destroyed.

void ds_mutex_lock();
void ds_mutex_unlock();

// Holds DsMutex for a scope.
class DsLock {
public:
    DsLock() { ds_mutex_lock(); }
    ~DsLock() { ds_mutex_unlock(); }
    DsLock(const DsLock&) = delete;
    DsLock& operator=(const DsLock&) = delete;
};
