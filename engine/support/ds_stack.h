#pragma once
// Last-in, first-out store of values; the top is the value at size - 1.

#include <cstdint>

#include "engine/code/script_value.h"

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    void push(const ScriptValue* value);
    // The top value into `out` (undefined when empty); pop also removes it.
    void pop(ScriptValue* out);
    void top(ScriptValue* out) const;
    // Releases every value and frees the storage.
    void clear();
    void copy_from(const CDS_Stack& source);
    // Text-form reading: cleared, then exactly `size` zeroed slots.
    bool reset_exact(int32_t size);

    int32_t size() const { return m_size; }
    int32_t capacity() const { return m_capacity; }
    ScriptValue* values() const { return m_values; }

private:
    int32_t m_size = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_values = nullptr;
};
