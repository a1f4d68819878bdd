#pragma once
// The indexed table every resource kind shares: resources by index with a parallel array of
// names. A slot may be empty; deleting empties a slot and never shrinks the table.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

template <class T>
class ResourceTable {
public:
    int32_t Count() const { return int32_t(items_.size()); }
    bool IsValid(int32_t index) const { return InRange(index) && items_[size_t(index)] != nullptr; }
    T* Get(int32_t index) const { return InRange(index) ? items_[size_t(index)].get() : nullptr; }
    const char* GetName(int32_t index) const {
        return IsValid(index) && names_[size_t(index)] ? names_[size_t(index)]->c_str() : "<undefined>";
    }
    // The stored name, null for an empty slot.
    const std::string* Name(int32_t index) const {
        return InRange(index) && names_[size_t(index)] ? &*names_[size_t(index)] : nullptr;
    }
    // Lowest valid index whose name equals the text, -1 when none.
    int32_t FindByName(const char* name) const {
        if (name == nullptr) return -1;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] != nullptr && names_[i] && *names_[i] == name) return int32_t(i);
        return -1;
    }
    // Grows or shrinks to count slots, keeping earlier contents.
    void Resize(int32_t count) {
        items_.resize(size_t(count < 0 ? 0 : count));
        names_.resize(items_.size());
    }
    void Set(int32_t index, std::unique_ptr<T> item, std::string name) {
        if (!InRange(index)) return;
        items_[size_t(index)] = std::move(item);
        names_[size_t(index)] =
            item_present(index) ? std::make_unique<std::string>(std::move(name)) : nullptr;
    }
    // Appends at index = count, named by the pattern with the index; returns the index.
    int32_t Append(std::unique_ptr<T> item, const char* pattern) {
        const int32_t index = Count();
        char name[64];
        std::snprintf(name, sizeof name, pattern, index);
        items_.push_back(std::move(item));
        names_.push_back(std::make_unique<std::string>(name));
        return index;
    }
    // Empties a valid slot; false otherwise.
    bool Delete(int32_t index) {
        if (!IsValid(index)) return false;
        items_[size_t(index)].reset();
        names_[size_t(index)].reset();
        return true;
    }
    // Removes a slot holding a resource: later resources move down one index. False otherwise.
    bool Erase(int32_t index) {
        if (!IsValid(index)) return false;
        items_.erase(items_.begin() + index);
        names_.erase(names_.begin() + index);
        return true;
    }
    // Removes the last slot (an append that failed).
    void TakeBackLast() {
        if (items_.empty()) return;
        items_.pop_back();
        names_.pop_back();
    }
    void Clear() {
        items_.clear();
        names_.clear();
    }

private:
    bool item_present(int32_t index) const { return items_[size_t(index)] != nullptr; }
    // A negative index widens to a size no table reaches.
    bool InRange(int32_t index) const { return size_t(index) < items_.size(); }

    std::vector<std::unique_ptr<T>> items_;
    // Each name on its own, so its characters stay put while the table grows.
    std::vector<std::unique_ptr<std::string>> names_;
};

// Defines an area's lookups in its table by the area's prefix: Prefix_Count(),
// Prefix_IsValid(index), Prefix_GetName(index) ("<undefined>" for an empty slot),
// Prefix_FindByName(name) (the lowest valid index, -1 when none) and Prefix_Get(index) (null for an
// empty slot), each answered by the table. The area's header declares them.
#define RESOURCE_TABLE_LOOKUPS(Prefix, Type, table) \
    int32_t Prefix##_Count() {                      \
        return (table).Count();                     \
    }                                               \
    bool Prefix##_IsValid(int32_t index) {          \
        return (table).IsValid(index);              \
    }                                               \
    const char* Prefix##_GetName(int32_t index) {   \
        return (table).GetName(index);              \
    }                                               \
    int32_t Prefix##_FindByName(const char* name) { \
        return (table).FindByName(name);            \
    }                                               \
    Type* Prefix##_Get(int32_t index) {             \
        return (table).Get(index);                  \
    }
