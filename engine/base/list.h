#pragma once
// Growable pointer list: starts with 32 zeroed slots and doubles when full.

#include <cstdint>

#include "engine/base/memory_manager.h"

template <class T>
class List {
public:
    List() { Reset(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { Free(); }

    // Returns the index of the new entry, or -1 when the list cannot grow.
    int32_t append(T* p) {
        if (items == nullptr) Reset();
        if (count == capacity) {
            void* grown = MemRealloc(items, sizeof(T*) * size_t(capacity) * 2, __FILE__, __LINE__);
            if (grown == nullptr) return -1;
            items = static_cast<T**>(grown);
            capacity *= 2;
        }
        items[count] = p;
        return count++;
    }

    // Adds p only when it is not in the list yet; returns its index either way.
    int32_t appendUnique(T* p) {
        for (int32_t i = 0; i < count; ++i)
            if (items[i] == p) return i;
        return append(p);
    }

    // Empties the list and keeps the storage.
    void clear() { count = 0; }

    // Frees the storage and zeroes the fields.
    void Free() {
        MemFree(items);
        items = nullptr;
        capacity = 0;
        count = 0;
    }

    T* operator[](int32_t i) const { return items[i]; }

    T** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

private:
    static constexpr int32_t kInitialCapacity = 32;
    void Reset() {
        items = static_cast<T**>(MemAlloc(sizeof(T*) * kInitialCapacity, __FILE__, __LINE__, true));
        capacity = kInitialCapacity;
        count = 0;
    }
};
