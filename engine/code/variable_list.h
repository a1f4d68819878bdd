#pragma once
// Variable list: a 64-bucket hash table of nodes that map a key (a variable id, a name or any value)
// to a value. Script objects without slots keep their properties in one; game saves write it by
// variable name (variable_list_serialise). Nodes come from one free list shared by all lists and are
// never returned to the heap.

#include <cstdint>

#include "engine/code/script_value.h"

struct VariableNode {
    VariableNode* next;  // next node of the same bucket
    VariableNode* link;  // next node of the free list while free
    ScriptValue key;
    ScriptValue value;
    uint32_t hash;
};

// Key an int32 id, value the real 0, hash id & 63.
VariableNode* variable_node_new_id(int32_t id);
// Key a new string holding a copy of the name, value the real 0, hash crc32_text (name).
VariableNode* variable_node_new_name(const char* name);
// Key a copy of the value (strings and arrays shared), value undefined, hash value_hash (value).
VariableNode* variable_node_new_value_key(const ScriptValue* value);
// Releases key and value (both left undefined) and puts the node on the free list.
void variable_node_free(VariableNode* node);

class CVariableList {
public:
    static constexpr int32_t kBucketCount = 64;

    CVariableList() = default;
    virtual ~CVariableList();
    CVariableList(const CVariableList&) = delete;
    CVariableList& operator=(const CVariableList&) = delete;

    // Puts the node at the head of its bucket.
    void add_node(VariableNode* node);
    VariableNode* find_by_id(int32_t id) const;
    bool contains(int32_t id) const;
    // Exact, case-sensitive match among the name keys.
    VariableNode* find_by_name(const char* name) const;
    // Match under the data structures' comparison with their precision.
    VariableNode* find_by_value_key(const ScriptValue* value) const;
    // An id without a node reads as the real 0 (true), or as 12345678.9 (false) when the game treats
    // reading an unset variable as an error.
    bool get(int32_t id, int32_t index, ScriptValue* result) const;
    void set(int32_t id, int32_t index, const ScriptValue* value);
    // Unlinks and frees a node of this list; a node that is not in the list is left alone.
    void remove_node(VariableNode* node);
    void free_nodes();
    void clear();
    // Replaces the contents with copies of the other list's nodes.
    void copy_from(const CVariableList* other);

    VariableNode* buckets[kBucketCount] = {};
    int32_t count = 0;
};

// Walks the nodes of a list. Start with node null, bucket at the list's first bucket and bucket_end
// one past its last; each call moves to the next node, node null once the list is done.
struct VariableListIterator {
    VariableNode* node;
    VariableNode* const* bucket;
    VariableNode* const* bucket_end;
};
void bucket_iter_next(VariableListIterator* iterator);
