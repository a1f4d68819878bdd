/*
 * Holds the queue in one array, with the live elements from m_head up to but not including m_tail.
 * Enqueueing writes at the tail, and dequeueing advances the head and now and then moves the rest
 * back to the front. m_capacity decides when to grow, while m_allocated remembers the real slot
 * count, which clearing keeps.
 */
#include "engine/support/ds_queue.h"

#include "engine/support/ds_storage.h"

CDS_Queue::~CDS_Queue() {
    ds_slots_free(&m_values, m_allocated);
}

void CDS_Queue::enqueue(const ScriptValue* value) {
    if (m_tail == m_capacity) {
        if (!ds_slots_reserve(&m_values, m_tail + 16)) return;
        m_capacity = m_tail + 16;
        if (m_capacity > m_allocated) m_allocated = m_capacity;
    }
    value_assign(&m_values[m_tail], value);
    ++m_tail;
}

void CDS_Queue::dequeue(ScriptValue* out) {
    if (m_head == m_tail) return value_set_undefined(out);
    value_assign(out, &m_values[m_head]);
    ++m_head;
    // With m_tail 20, the 17th dequeue makes m_head 17, so the 3 remaining elements move to 0..2
    // and m_tail becomes 3.
    if (m_head > 16 && m_head > m_tail / 2) {
        // Copying upwards from the front is needed, as the two ranges may overlap.
        for (int32_t i = 0; i < m_tail - m_head; ++i) value_assign(&m_values[i], &m_values[m_head + i]);
        m_tail -= m_head;
        m_head = 0;
    }
}

void CDS_Queue::head(ScriptValue* out) const {
    if (m_head == m_tail) return value_set_undefined(out);
    value_assign(out, &m_values[m_head]);
}

void CDS_Queue::tail(ScriptValue* out) const {
    if (m_head == m_tail) return value_set_undefined(out);
    value_assign(out, &m_values[m_tail - 1]);
}

void CDS_Queue::clear() {
    // Covers the allocated slots, including those outside head and tail that still hold old
    // values.
    for (int32_t i = 0; i < m_allocated; ++i) value_set_undefined(&m_values[i]);
    m_head = m_tail = m_capacity = 0;
}

void CDS_Queue::copy_from(const CDS_Queue& source) {
    if (&source == this) return;
    if (!ds_slots_reserve(&m_values, source.m_capacity)) return;
    if (source.m_capacity > m_allocated) m_allocated = source.m_capacity;
    // Slots keep their index, so the source's head and tail stay valid.
    for (int32_t i = 0; i < source.m_capacity; ++i) value_assign(&m_values[i], &source.m_values[i]);
    m_tail = source.m_tail;
    m_head = source.m_head;
    m_capacity = source.m_capacity;
}

// Callers must pass 0 <= head <= tail <= capacity.
bool CDS_Queue::reset_exact(int32_t tail, int32_t head, int32_t capacity) {
    ds_slots_free(&m_values, m_allocated);
    m_head = m_tail = m_capacity = m_allocated = 0;
    if (capacity <= 0) return true;
    if (!ds_slots_reserve(&m_values, capacity)) return false;
    m_allocated = m_capacity = capacity;
    m_tail = tail;
    m_head = head;
    return true;
}
