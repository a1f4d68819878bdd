#pragma once
// First-in, first-out store of values: the slots head..tail-1. Slots outside that range keep what
// was last left there (the text form and the collector still cover them).

#include <cstdint>

#include "engine/code/script_value.h"

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void enqueue(const ScriptValue* value);
    // The head value into `out` (undefined when empty), removed; compacts past 16 dequeued slots.
    void dequeue(ScriptValue* out);
    void head(ScriptValue* out) const;
    void tail(ScriptValue* out) const;
    // Every slot released and left undefined; head, tail and capacity 0 (the block is kept).
    void clear();
    void copy_from(const CDS_Queue& source);
    // Text-form reading: cleared, then `capacity` zeroed slots with the given head and tail.
    bool reset_exact(int32_t tail, int32_t head, int32_t capacity);

    int32_t size() const { return m_tail - m_head; }
    int32_t head_index() const { return m_head; }
    int32_t tail_index() const { return m_tail; }
    int32_t capacity() const { return m_capacity; }
    ScriptValue* values() const { return m_values; }

private:
    int32_t m_tail = 0;
    int32_t m_head = 0;
    int32_t m_capacity = 0;
    int32_t m_allocated = 0;  // slots in the block (kept across clears)
    ScriptValue* m_values = nullptr;
};
