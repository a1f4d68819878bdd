/*
 * Keeps script values in a growable block where the first m_size slots are elements and the rest,
 * up to m_capacity, are spare storage. Insert, remove, sort and shuffle move elements as raw
 * bytes, so a reference travels with its bytes and the slot left behind is wiped without a
 * release. Clearing also hands each element to ds_destroy_nested, and both the destructor and
 * reset_exact do this before they free the block.
 */
#include "engine/support/ds_list.h"

#include <cstring>
#include <utility>

#include "engine/base/random_generator.h"
#include "engine/code/ds_key_hash.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_storage.h"
#include "engine/support/ds_tables.h"

namespace {
void swap_slots(ScriptValue* a, ScriptValue* b) {
    unsigned char t[sizeof(ScriptValue)];
    std::memcpy(t, static_cast<void*>(a), sizeof t);
    std::memcpy(static_cast<void*>(a), static_cast<void*>(b), sizeof t);
    std::memcpy(static_cast<void*>(b), t, sizeof t);
}
}  // namespace

CDS_List::~CDS_List() {
    clear();
    ds_slots_free(&m_values, m_capacity);
}

bool CDS_List::grow_to(int32_t capacity) {
    // Never shrinks, and m_capacity changes only once the storage is there.
    if (capacity <= m_capacity) return true;
    if (!ds_slots_reserve(&m_values, capacity)) return false;
    m_capacity = capacity;
    return true;
}

ScriptValue* CDS_List::at(int32_t position) const {
    return position >= 0 && position < m_size ? &m_values[position] : nullptr;
}

void CDS_List::add(const ScriptValue* value) {
    if (m_size == m_capacity) {
        // Grows by an eighth, but by at least 16: 40 becomes 56 and 200 becomes 225.
        const int32_t step = m_capacity / 8 > 16 ? m_capacity / 8 : 16;
        if (!grow_to(m_size + step)) return;
    }
    value_assign(&m_values[m_size], value);
    ++m_size;
}

bool CDS_List::insert(int32_t position, const ScriptValue* value) {
    if (position < 0 || position > m_size) return false;
    if (m_size == m_capacity && !grow_to(m_size + 16)) return false;
    // The slot at size is storage only; it takes the moved tail's last element.
    ScriptValue pin;
    value_pin(&pin, value);  // the value may be an element that moves
    ds_slot_zero(&m_values[m_size]);
    std::memmove(static_cast<void*>(&m_values[position + 1]), static_cast<void*>(&m_values[position]),
                 sizeof(ScriptValue) * size_t(m_size - position));
    // These bytes now belong to the slot above. Without the wipe, value_assign would release a
    // reference that the moved element still holds.
    std::memset(static_cast<void*>(&m_values[position]), 0, sizeof(ScriptValue));
    value_assign(&m_values[position], &pin);
    value_unpin(&pin);
    ++m_size;
    return true;
}

bool CDS_List::replace(int32_t position, const ScriptValue* value) {
    ScriptValue* slot = at(position);
    if (slot == nullptr) return false;
    value_assign(slot, value);
    return true;
}

bool CDS_List::remove(int32_t position) {
    ScriptValue* slot = at(position);
    if (slot == nullptr) return false;
    value_release(slot);
    std::memmove(static_cast<void*>(slot), static_cast<void*>(slot + 1),
                 sizeof(ScriptValue) * size_t(m_size - position - 1));
    --m_size;
    // After the move the last slot still repeats the final element's bytes, so it is wiped without
    // a release. Removing position 1 of 4 moves two elements and wipes slot 3.
    std::memset(static_cast<void*>(&m_values[m_size]), 0, sizeof(ScriptValue));
    return true;
}

bool CDS_List::set(int32_t position, const ScriptValue* value, ScriptValue* previous) {
    if (position < 0) return false;
    ScriptValue pin;
    // Pinned before the storage can grow or the slot is overwritten, since the value may be an
    // element of this list.
    value_pin(&pin, value);
    if (position >= m_size) {
        // Growing asks for position + 17 slots, so INT32_MAX - 17 is the last position for which
        // that sum fits.
        if (position >= m_capacity && (position > INT32_MAX - 17 || !grow_to(position + 1 + 16))) {
            value_unpin(&pin);
            return false;
        }
        // Writing past the end stretches the list: position 5 in a list of 3 makes the size 6,
        // with slots 3 and 4 now elements too.
        m_size = position + 1;
    }
    // Saved before the new value overwrites it.
    if (previous != nullptr) value_assign(previous, &m_values[position]);
    value_assign(&m_values[position], &pin);
    value_unpin(&pin);
    return true;
}

int32_t CDS_List::find_index(const ScriptValue* value) const {
    for (int32_t i = 0; i < m_size; ++i)
        if (ds_compare(&m_values[i], value) == 0) return i;
    return -1;
}

bool CDS_List::mark(int32_t position, uint32_t mark) {
    ScriptValue* slot = at(position);
    if (slot == nullptr) return false;
    // The mark shares the kind field with the value's own kind, so it must be masked off to read
    // the plain kind.
    slot->kind |= mark;
    return true;
}

void CDS_List::sort(bool ascending) {
    for (int32_t i = 1; i < m_size; ++i) {
        for (int32_t j = i; j >= 1; --j) {
            const int r = ds_compare(&m_values[j - 1], &m_values[j]);
            // An ascending sort stops at an equal neighbour and keeps the order of equals; a
            // descending one swaps them too, so equals end up reversed.
            if ((r > 0) != ascending) break;
            swap_slots(&m_values[j - 1], &m_values[j]);
        }
    }
}

void CDS_List::shuffle() {
    if (m_size <= 0) return;
    const int64_t swaps = int64_t(m_size) * 8;
    for (int64_t n = 0; n < swaps; ++n) {
        const uint32_t a = Random_Int(m_size);
        const uint32_t b = Random_Int(m_size);
        if (a != b) swap_slots(&m_values[a], &m_values[b]);
    }
}

void CDS_List::clear() {
    DsLock lock;
    // The elements are taken out first: destroying a nested structure may reach this list again.
    const int32_t count = m_size;
    if (count == 0) return;
    ScriptValue* taken = nullptr;
    if (!ds_slots_reserve(&taken, count)) return;
    std::memcpy(static_cast<void*>(taken), static_cast<void*>(m_values), sizeof(ScriptValue) * size_t(count));
    // The references now belong to taken, so the old slots are overwritten rather than released.
    for (int32_t i = 0; i < count; ++i) {
        m_values[i].i64 = 0;
        m_values[i].flags = 0;
        m_values[i].kind = VALUE_UNDEFINED;
    }
    // Zeroed before anything is destroyed, so a nested call back into clear finds nothing to do.
    m_size = 0;
    for (int32_t i = 0; i < count; ++i) {
        ds_destroy_nested(&taken[i]);
        // The mark bits are removed only after ds_destroy_nested has been given the value.
        taken[i].kind &= VALUE_KIND_MASK;
    }
    ds_slots_free(&taken, count);
}

void CDS_List::copy_from(const CDS_List& source) {
    if (&source == this) return;
    if (!grow_to(source.m_capacity)) return;
    for (int32_t i = 0; i < source.m_capacity; ++i) value_assign(&m_values[i], &source.m_values[i]);
    // Later frees cover just m_capacity slots, so those beyond the lowered capacity must hold no
    // value: 40 slots taking over a source of 16 zero 16..39.
    for (int32_t i = source.m_capacity; i < m_capacity; ++i) ds_slot_zero(&m_values[i]);
    m_size = source.m_size;
    m_capacity = source.m_capacity;
}

bool CDS_List::reset_exact(int32_t size) {
    clear();
    ds_slots_free(&m_values, m_capacity);
    // Has to be 0 before grow_to, which returns without reserving when the capacity already seems
    // large enough.
    m_capacity = 0;
    m_size = 0;
    if (size > 0 && !grow_to(size)) return false;
    m_size = size;
    return true;
}
