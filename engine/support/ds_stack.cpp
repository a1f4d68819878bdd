/*
 * Keeps the values in one slot block, with m_size as the next free index and m_capacity as the
 * number of slots that clear must release; a popped slot keeps its old value until it is
 * overwritten or cleared.
 */
#include "engine/support/ds_stack.h"

#include "engine/support/ds_storage.h"

CDS_Stack::~CDS_Stack() {
    clear();
}

void CDS_Stack::push(const ScriptValue* value) {
    // With 16 of 16 slots used the capacity becomes 32; if that fails, the value is dropped and
    // the stack stays unchanged.
    if (m_size == m_capacity) {
        if (!ds_slots_reserve(&m_values, m_size + 16)) return;
        m_capacity = m_size + 16;
    }
    value_assign(&m_values[m_size], value);
    ++m_size;
}

void CDS_Stack::pop(ScriptValue* out) {
    if (m_size == 0) return value_set_undefined(out);
    --m_size;
    value_assign(out, &m_values[m_size]);
}

void CDS_Stack::top(ScriptValue* out) const {
    if (m_size == 0) return value_set_undefined(out);
    value_assign(out, &m_values[m_size - 1]);
}

void CDS_Stack::clear() {
    ds_slots_free(&m_values, m_capacity);
    m_size = m_capacity = 0;
}

void CDS_Stack::copy_from(const CDS_Stack& source) {
    if (&source == this) return;
    if (!ds_slots_reserve(&m_values, source.m_capacity)) return;
    for (int32_t i = 0; i < source.m_capacity; ++i) value_assign(&m_values[i], &source.m_values[i]);
    // Going from capacity 32 to 16, slots 16..31 are released here, because a later clear stops at
    // the new capacity.
    for (int32_t i = source.m_capacity; i < m_capacity; ++i) ds_slot_zero(&m_values[i]);
    m_size = source.m_size;
    m_capacity = source.m_capacity;
}

bool CDS_Stack::reset_exact(int32_t size) {
    clear();
    if (size <= 0) return true;
    if (!ds_slots_reserve(&m_values, size)) return false;
    m_size = m_capacity = size;
    return true;
}
