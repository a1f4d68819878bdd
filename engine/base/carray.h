#pragma once
// The engine's growable arrays. Storage comes from MemRealloc: growth keeps the contents and
// zero-fills the new tail; a smaller length keeps the storage. The forms differ in what setting
// the length to 0 does to the elements.

#include <cstdint>
#include <cstring>

#include "engine/base/memory_manager.h"

namespace carray_detail {

template <class Item, class Release>
class Array {
public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { setLength(0); }

    // Length 0 releases the elements and frees the storage; a negative length reads as 0.
    // False (nothing changed) when the storage cannot grow.
    bool setLength(int32_t n) {
        if (n < 0) n = 0;
        if (n == length) return true;
        if (n == 0) {
            for (int32_t i = 0; i < length; ++i) Release::Free(items[i]);
            MemFree(items);
            items = nullptr;
            length = 0;
            return true;
        }
        void* grown = MemRealloc(items, size_t(n) * sizeof(Item), __FILE__, __LINE__);
        if (grown == nullptr) return false;
        items = static_cast<Item*>(grown);
        length = n;
        return true;
    }

    Item& operator[](int32_t i) { return items[i]; }
    const Item& operator[](int32_t i) const { return items[i]; }
    Item* begin() { return items; }
    Item* end() { return items + length; }

    int32_t length = 0;
    Item* items = nullptr;
};

template <class T>
struct DeleteObject {
    static void Free(T*& item) {
        delete item;
        item = nullptr;
    }
};

template <class T>
struct ClearSlot {
    static void Free(T*& item) { item = nullptr; }
};

template <class T>
struct FreeManagerBlock {
    static void Free(T*& item) {
        if (MemIsAllocated(item)) MemFree(item);
        item = nullptr;
    }
};

template <class T>
struct KeepRecord {
    static void Free(T&) {}
};

}  // namespace carray_detail

// Pointers to objects the array owns; length 0 deletes them.
template <class T>
using cARRAY_CLASS = carray_detail::Array<T*, carray_detail::DeleteObject<T>>;
// Pointers the array does not own.
template <class T>
using cARRAY_CLASS_NO_DELETE = carray_detail::Array<T*, carray_detail::ClearSlot<T>>;
// Memory-manager blocks; length 0 frees those MemIsAllocated recognises.
template <class T>
using cARRAY_MEMORY = carray_detail::Array<T*, carray_detail::FreeManagerBlock<T>>;
// Plain records of one fixed size.
template <class T>
using cARRAY_STRUCTURE = carray_detail::Array<T, carray_detail::KeepRecord<T>>;

// Pointer array that grows by a fixed step; used is one past the highest slot ever written.
// Does not own its elements.
template <class T>
class SteppedPointerArray {
public:
    explicit SteppedPointerArray(int32_t initial_capacity = 8, int32_t step_size = 8) : step(step_size) {
        setCapacity(initial_capacity);
    }
    SteppedPointerArray(const SteppedPointerArray&) = delete;
    SteppedPointerArray& operator=(const SteppedPointerArray&) = delete;
    ~SteppedPointerArray() { setCapacity(0); }

    T* get(int32_t i) const { return i >= 0 && i < capacity ? items[i] : nullptr; }

    // The caller keeps i below the capacity.
    void set(int32_t i, T* p) {
        items[i] = p;
        if (used < i + 1) used = i + 1;
    }

    void setCapacity(int32_t n) {
        if (n == capacity) return;
        if (n <= 0) {
            MemFree(items);
            items = nullptr;
            capacity = 0;
            used = 0;
            return;
        }
        void* grown = MemRealloc(items, size_t(n) * sizeof(T*), __FILE__, __LINE__);
        if (grown == nullptr) return;
        items = static_cast<T**>(grown);
        capacity = n;
        if (used > capacity) used = capacity;
    }

    // Fills the first free slot below used, else appends (growing by step when full).
    int32_t add(T* p) {
        for (int32_t i = 0; i < used; ++i) {
            if (i >= capacity || items[i] == nullptr) {
                if (i >= capacity) setCapacity(capacity + step);
                items[i] = p;
                return i;
            }
        }
        if (used == capacity) setCapacity(capacity + step);
        items[used] = p;
        return used++;
    }

    int32_t capacity = 0;
    int32_t used = 0;
    int32_t step;
    T** items = nullptr;
};
