#pragma once
// Open-addressing map with Robin Hood displacement. Power-of-two capacity; grows to twice the
// capacity when the count passes 0.8 x capacity; removal by backward shift. Entries live in a
// block of mapped_blocks.h, so that the table a growth leaves goes back whole; keys are not copied
// (the caller keeps them alive). Each entry keeps its key's hash, 0 marking an empty one, unless
// the traits name a value no entry holds (kEmptyValue): the hash is then found again from the
// key, and an empty entry holds that value.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/base/base_report.h"
#include "engine/base/mapped_blocks.h"
#include "engine/base/slot_map_fwd.h"
#include "engine/base/string_hash.h"

struct SlotMapTextKey {
    static uint32_t Hash(const char* key) { return StringHash(key); }
    static bool Equal(const char* a, const char* b) {
        return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
    }
};

struct SlotMapIntegerKey {
    static uint32_t Hash(int32_t key) { return IntegerHash(key); }
    static bool Equal(int32_t a, int32_t b) { return a == b; }
};

template <class Key, class Value, bool kHashKept>
struct SlotMapEntry {
    Key key;
    Value value;
    uint32_t hash;  // 0: empty
};
template <class Key, class Value>
struct SlotMapEntry<Key, Value, false> {
    Key key;
    Value value;  // the traits' kEmptyValue: empty
};

template <class Key, class Value, class Traits>
class SlotMapOf {
    static constexpr bool kHashKept = !requires { Traits::kEmptyValue; };

public:
    using Entry = SlotMapEntry<Key, Value, kHashKept>;

    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);

    explicit SlotMapOf(int initial_capacity = 8) { init(initial_capacity); }
    SlotMapOf(const SlotMapOf&) = delete;
    SlotMapOf& operator=(const SlotMapOf&) = delete;
    ~SlotMapOf() { mapped_block_give_back(entries, sizeof(Entry) * capacity); }

    // The stored hash of a key. A key whose hash is 0 (the empty text) is kept as 1, since 0 marks
    // an empty entry; keys are compared in full on a hash match.
    static uint32_t KeyHash(Key key) {
        const uint32_t h = Traits::Hash(key) & 0x7FFFFFFFu;
        return h != 0 ? h : 1u;
    }

    // An entry holds a key, and the hash it keeps or that its key gives.
    static bool Used(const Entry& e) {
        if constexpr (kHashKept)
            return e.hash != 0;
        else
            return e.value != Traits::kEmptyValue;
    }
    static uint32_t EntryHash(const Entry& e) {
        if constexpr (kHashKept)
            return e.hash;
        else
            return KeyHash(e.key);
    }

    // Position of the key's entry, or -1.
    int find(Key key) const {
        const uint32_t h = KeyHash(key);
        uint32_t p = h & mask;
        for (uint32_t distance = 0;; ++distance, p = (p + 1) & mask) {
            const Entry& e = entries[p];
            if (!Used(e) || ProbeDistance(e, p) < distance) return -1;
            if constexpr (kHashKept) {
                if (e.hash == h && Traits::Equal(e.key, key)) return int(p);
            } else if (Traits::Equal(e.key, key)) {
                return int(p);
            }
        }
    }

    Value* find_value(Key key) {
        const int p = find(key);
        return p < 0 ? nullptr : &entries[p].value;
    }

    // Adds the key, or replaces the value of a key already present.
    void insert(Key key, Value value) {
        const int p = find(key);
        if (p >= 0) {
            entries[p].value = std::move(value);
            return;
        }
        if (threshold < count) grow();
        if constexpr (kHashKept)
            place(Entry{key, std::move(value), KeyHash(key)});
        else
            place(Entry{key, std::move(value)});
    }

    bool remove(Key key) {
        const int found = find(key);
        if (found < 0) return false;
        remove_at(found);
        return true;
    }

    // Removes the used entry at the position find gave.
    void remove_at(int position) {
        uint32_t p = uint32_t(position);
        for (;;) {
            const uint32_t next = (p + 1) & mask;
            if (!Used(entries[next]) || ProbeDistance(entries[next], next) == 0) break;
            entries[p] = entries[next];
            p = next;
        }
        entries[p] = Empty();
        --count;
    }

    // Removes every entry the test holds for, in one pass over the table that empties their places;
    // with some kept and some removed, the kept ones are placed again in a table of the same
    // capacity, since the emptied places cut their probe chains.
    template <class Drop>
    void remove_if(Drop drop) {
        uint32_t kept = 0;
        for (uint32_t p = 0; p < capacity; ++p) {
            Entry& e = entries[p];
            if (!Used(e)) continue;
            if (drop(e))
                e = Empty();
            else
                ++kept;
        }
        const bool removed = kept != count;
        count = kept;
        if (kept == 0 || !removed) return;
        place_again(capacity);
    }

    // The n-th used entry in table order, or null.
    const Entry* entry_at(int n) const {
        for (uint32_t p = 0; p < capacity; ++p)
            if (Used(entries[p]) && n-- == 0) return &entries[p];
        return nullptr;
    }

    const Entry& at(int position) const { return entries[position]; }

    // Forgets every entry and keeps the capacity.
    void clear() {
        empty_all(entries, capacity);
        count = 0;
    }

    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t mask = 0;
    uint32_t threshold = 0;
    Entry* entries = nullptr;

private:
    uint32_t ProbeDistance(const Entry& e, uint32_t p) const {
        return (capacity + p - (EntryHash(e) & mask)) & mask;
    }
    static Entry Empty() {
        if constexpr (kHashKept)
            return Entry{};
        else
            return Entry{Key{}, Traits::kEmptyValue};
    }
    static void empty_all(Entry* at, uint32_t size) {
        if constexpr (kHashKept) {
            std::memset(static_cast<void*>(at), 0, sizeof(Entry) * size);
        } else {
            for (uint32_t p = 0; p < size; ++p) at[p] = Empty();
        }
    }

    void init(int initial_capacity) {
        uint32_t size = 1;
        while (size < uint32_t(initial_capacity)) size <<= 1;
        capacity = size;
        count = 0;
        mask = size - 1;
        threshold = uint32_t(float(size) * 0.8f);
        entries = static_cast<Entry*>(mapped_block_take(sizeof(Entry) * size, kHashKept));
        if (entries == nullptr) base_out_of_memory(size * sizeof(Entry));
        if constexpr (!kHashKept) empty_all(entries, size);
    }

    void place(Entry carried) {
        ++count;
        uint32_t p = EntryHash(carried) & mask;
        for (uint32_t distance = 0;; ++distance, p = (p + 1) & mask) {
            Entry& e = entries[p];
            if (!Used(e)) {
                e = std::move(carried);
                return;
            }
            const uint32_t resident = ProbeDistance(e, p);
            if (resident < distance) {
                std::swap(e, carried);
                distance = resident;
            }
        }
    }

    // Every entry placed again in a new table of the capacity.
    void place_again(uint32_t new_capacity) {
        Entry* old = entries;
        const uint32_t old_capacity = capacity;
        init(int(new_capacity));
        for (uint32_t p = 0; p < old_capacity; ++p)
            if (Used(old[p])) place(std::move(old[p]));
        mapped_block_give_back(old, sizeof(Entry) * old_capacity);
    }

    void grow() { place_again(capacity * 2); }
};
