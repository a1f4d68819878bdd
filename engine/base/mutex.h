#pragma once
// Re-entrant named lock.

#include <mutex>

class CMutex {
public:
    explicit CMutex(const char* name) { mutex_init(name); }
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;
    ~CMutex() { mutex_destroy(); }

    // The name is accepted for the record and not used.
    void mutex_init(const char* name);
    bool mutex_enter();
    void mutex_leave();
    void mutex_destroy();

private:
    std::recursive_mutex section_;
};

// Holds a CMutex for a scope.
class CMutexLock {
public:
    explicit CMutexLock(CMutex& mutex) : mutex_(mutex) { mutex_.mutex_enter(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;
    ~CMutexLock() { mutex_.mutex_leave(); }

private:
    CMutex& mutex_;
};
