#pragma once
// Map of (key, value) entries with keys of any kind, in a chained hash table whose bucket array
// never grows. A key's bucket is ds_key_hash(key) AND (bucket count - 1); a key matches when its
// hash and value_compare (data-structure precision) agree. Iteration runs over the buckets in
// index order, each from its oldest node to its newest.

#include <cstdint>

#include "engine/code/script_value.h"

struct DsMapNode {
    DsMapNode* older;
    DsMapNode* newer;
    uint32_t hash;
    ScriptValue key;
    ScriptValue value;
};

class CDS_Map {
public:
    explicit CDS_Map(int32_t buckets = 256);
    // Clears the map (nested structures included) and frees the bucket array.
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    DsMapNode* find(const ScriptValue* key) const;
    // False (nothing changes) when an equal key exists.
    bool add(const ScriptValue* key, const ScriptValue* value);
    // An existing entry takes key and value; `previous` (optional) receives the old value, or the
    // value passed when the key is new.
    void set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous = nullptr);
    // True when an existing value was replaced; false when the entry was added.
    bool replace(const ScriptValue* key, const ScriptValue* value);
    bool add_text_key(const char* key, const ScriptValue* value);
    // Removes the oldest entry with an equal key; nothing is destroyed.
    bool remove(const ScriptValue* key);
    // Under DsMutex: nested structures destroyed, keys and values released.
    void clear();
    // Empties this map (releasing, not destroying) and inserts copies of the source's entries.
    void copy_from(const CDS_Map& source);
    // Inserts at the newest end of the key's bucket without looking for an equal key.
    void insert_unchecked(const ScriptValue* key, const ScriptValue* value);

    int32_t size() const { return m_count; }
    int32_t bucket_count() const { return int32_t(m_mask) + 1; }
    DsMapNode* first() const;
    DsMapNode* last() const;
    // The node after / before a node in iteration order.
    DsMapNode* next(const DsMapNode* node) const;
    DsMapNode* previous(const DsMapNode* node) const;
    // The first node, in iteration order, whose key equals the key (value_compare only).
    DsMapNode* find_by_walk(const ScriptValue* key) const;

private:
    struct Bucket {
        DsMapNode* oldest;
        DsMapNode* newest;
    };
    DsMapNode* new_node(const ScriptValue* key, const ScriptValue* value, uint32_t hash);
    void link(DsMapNode* node);
    void release_all();

    Bucket* m_buckets = nullptr;
    uint32_t m_mask = 0;
    int32_t m_count = 0;
};
