#pragma once
// Ordered, growable array of values addressed by position from 0. Elements own their strings and
// arrays; an element may own a nested list or map through a nesting mark.

#include <cstdint>

#include "engine/code/script_value.h"

class CDS_List {
public:
    CDS_List() = default;
    // Clears the list (nested structures included) and frees its storage.
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    // The element at a position, or null outside 0..size-1.
    ScriptValue* at(int32_t position) const;
    int32_t size() const { return m_size; }
    int32_t capacity() const { return m_capacity; }

    void add(const ScriptValue* value);
    bool insert(int32_t position, const ScriptValue* value);
    bool replace(int32_t position, const ScriptValue* value);
    bool remove(int32_t position);
    // Writes at a position, extending the list; `previous` (optional) receives the old slot.
    bool set(int32_t position, const ScriptValue* value, ScriptValue* previous = nullptr);
    int32_t find_index(const ScriptValue* value) const;
    bool mark(int32_t position, uint32_t mark);
    void sort(bool ascending);
    void shuffle();
    // Under DsMutex: nested structures destroyed, values released, size 0; storage stays.
    void clear();
    // Becomes a copy of the source (same size and capacity; marks copied, nothing destroyed).
    void copy_from(const CDS_List& source);
    // Text-form reading: releases everything and makes exactly `size` zeroed slots.
    bool reset_exact(int32_t size);

    ScriptValue* values() const { return m_values; }

private:
    bool grow_to(int32_t capacity);

    int32_t m_size = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_values = nullptr;
};
