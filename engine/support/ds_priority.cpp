/*
 * Keeps a value and its priority at the same index of two arrays, so adding and removing must
 * always change both. New elements go at the end unsorted, and lookups scan from position 0.
 * Removal fills the gap with the last element, so a position found earlier may name another
 * element afterwards. The two capacities record how many slots must be handed back when the
 * storage is freed.
 */
#include "engine/support/ds_priority.h"

#include <cstring>

#include "engine/code/ds_key_hash.h"
#include "engine/support/ds_storage.h"

CDS_Priority::~CDS_Priority() {
    clear();
}

void CDS_Priority::add(const ScriptValue* value, const ScriptValue* priority) {
    if (m_size == m_value_capacity) {
        // Capacity grows 16 slots at a time: 0, 16, 32. If either array cannot grow, the
        // capacities stay as they were and the element is not added.
        const int32_t grown = m_size + 16;
        if (!ds_slots_reserve(&m_values, grown) || !ds_slots_reserve(&m_priorities, grown)) return;
        m_value_capacity = m_priority_capacity = grown;
    }
    value_assign(&m_values[m_size], value);
    value_assign(&m_priorities[m_size], priority);
    ++m_size;
}

int32_t CDS_Priority::find_value(const ScriptValue* value) const {
    for (int32_t i = 0; i < m_size; ++i)
        if (ds_compare(&m_values[i], value) == 0) return i;
    return -1;
}

// The sign turns one scan into both searches. For priorities 5, 2, 2 and sign -1, index 1 beats
// index 0, and index 2 only ties, so the answer is 1. The strict comparison is what keeps the
// lowest position.
int32_t CDS_Priority::extreme(int sign) const {
    if (m_size == 0) return -1;
    int32_t best = 0;
    for (int32_t i = 1; i < m_size; ++i)
        if (ds_compare(&m_priorities[i], &m_priorities[best]) * sign > 0) best = i;
    return best;
}

int32_t CDS_Priority::min_position() const {
    return extreme(-1);
}

int32_t CDS_Priority::max_position() const {
    return extreme(1);
}

void CDS_Priority::remove_at(int32_t position, ScriptValue* out) {
    // Callers may pass the -1 of a failed search straight in; nothing is removed and out is not
    // written.
    if (position < 0 || position >= m_size) return;
    // The value must be copied out before its slot is released.
    if (out != nullptr) value_assign(out, &m_values[position]);
    value_release(&m_values[position]);
    value_release(&m_priorities[position]);
    const int32_t last = m_size - 1;
    // The bytes are moved, not assigned, so ownership passes to the freed slot without a second
    // reference. Removing position 1 of 4 puts element 3 there.
    if (position != last) {
        std::memcpy(static_cast<void*>(&m_values[position]), static_cast<void*>(&m_values[last]),
                    sizeof(ScriptValue));
        std::memcpy(static_cast<void*>(&m_priorities[position]), static_cast<void*>(&m_priorities[last]),
                    sizeof(ScriptValue));
    }
    // The last slots keep no reference: their content moved.
    std::memset(static_cast<void*>(&m_values[last]), 0, sizeof(ScriptValue));
    std::memset(static_cast<void*>(&m_priorities[last]), 0, sizeof(ScriptValue));
    m_size = last;
}

void CDS_Priority::clear() {
    ds_slots_free(&m_values, m_value_capacity);
    ds_slots_free(&m_priorities, m_priority_capacity);
    m_size = m_value_capacity = m_priority_capacity = 0;
}

void CDS_Priority::copy_from(const CDS_Priority& source) {
    if (&source == this) return;
    if (!ds_slots_reserve(&m_values, source.m_value_capacity) ||
        !ds_slots_reserve(&m_priorities, source.m_priority_capacity))
        return;
    // Copies the full capacity, not just the elements in use.
    for (int32_t i = 0; i < source.m_value_capacity; ++i) value_assign(&m_values[i], &source.m_values[i]);
    // Slots beyond the source's capacity are emptied now, because the smaller capacity recorded
    // below hides them from a later clear.
    for (int32_t i = source.m_value_capacity; i < m_value_capacity; ++i) ds_slot_zero(&m_values[i]);
    for (int32_t i = 0; i < source.m_priority_capacity; ++i)
        value_assign(&m_priorities[i], &source.m_priorities[i]);
    for (int32_t i = source.m_priority_capacity; i < m_priority_capacity; ++i) ds_slot_zero(&m_priorities[i]);
    m_size = source.m_size;
    m_value_capacity = source.m_value_capacity;
    m_priority_capacity = source.m_priority_capacity;
}

// Sizes of 0 or less leave an empty queue and count as success. Otherwise the slots count as
// elements at once, before the caller has filled them.
bool CDS_Priority::reset_exact(int32_t size) {
    clear();
    if (size <= 0) return true;
    if (!ds_slots_reserve(&m_values, size) || !ds_slots_reserve(&m_priorities, size)) return false;
    m_size = m_value_capacity = m_priority_capacity = size;
    return true;
}
