#pragma once
// Values with priorities in two parallel unsorted arrays, searched linearly; removal moves the last
// element into the freed position.

#include <cstdint>

#include "engine/code/script_value.h"

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void add(const ScriptValue* value, const ScriptValue* priority);
    // Position of the first element whose value is equal, or -1.
    int32_t find_value(const ScriptValue* value) const;
    // Position of the smallest / largest priority (the lowest position among equals), -1 when empty.
    int32_t min_position() const;
    int32_t max_position() const;
    // Removes the element at a position; `out` (optional) receives its value first.
    void remove_at(int32_t position, ScriptValue* out = nullptr);
    void clear();
    void copy_from(const CDS_Priority& source);
    bool reset_exact(int32_t size);

    int32_t size() const { return m_size; }
    int32_t capacity() const { return m_value_capacity; }
    ScriptValue* values() const { return m_values; }
    ScriptValue* priorities() const { return m_priorities; }

private:
    int32_t extreme(int sign) const;

    int32_t m_size = 0;
    int32_t m_value_capacity = 0;
    ScriptValue* m_values = nullptr;
    int32_t m_priority_capacity = 0;
    ScriptValue* m_priorities = nullptr;
};
