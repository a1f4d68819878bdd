/*
 * Stores entries in a hash table whose buckets are doubly linked lists in insertion order.
 * Insertion hashes the key, copies key and value into a new node and links it at the newest end of
 * its bucket, while keyed access goes through a search from the oldest end. A node's stored hash
 * later tells removal and iteration which bucket it sits in, so it must not change while the node
 * is linked. Only clearing takes DsMutex and destroys nested structures; the other ways of
 * dropping nodes just release them.
 */
#include "engine/support/ds_map.h"

#include <new>

#include "engine/base/memory_manager.h"
#include "engine/code/ds_key_hash.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {
constexpr const char* kMapSource = "Files/Support/Support_Data_Structures";
}

// The count is held to 1..16777216 and the mask is the count minus one. With 256 buckets the mask
// is 255, so hash 0x1234 lands in bucket 0x34. A power of two is what makes every bucket reachable
// through the mask.
CDS_Map::CDS_Map(int32_t buckets) {
    if (buckets < 1) buckets = 1;
    if (buckets > (1 << 24)) buckets = 1 << 24;
    m_buckets = static_cast<Bucket*>(MemAlloc(sizeof(Bucket) * size_t(buckets), kMapSource, 0, true));
    // Mask 0 sends every hash to bucket 0, which matches the one-bucket array tried next.
    m_mask = m_buckets != nullptr ? uint32_t(buckets - 1) : 0;
    if (m_buckets == nullptr)  // out of memory: one bucket still works
        m_buckets = static_cast<Bucket*>(MemAlloc(sizeof(Bucket), kMapSource, 0, true));
}

CDS_Map::~CDS_Map() {
    // The nodes can be reached only through the buckets, so they must go before the array does.
    clear();
    MemFree(m_buckets);
}

DsMapNode* CDS_Map::new_node(const ScriptValue* key, const ScriptValue* value, uint32_t hash) {
    void* memory = MemAlloc(sizeof(DsMapNode), kMapSource, 0, true);
    if (memory == nullptr) return nullptr;
    // The memory is raw, so placement new has to construct both values before value_assign may
    // write to them. Wherever a node is dropped, an explicit destructor call and MemFree undo this
    // pair.
    auto* node = new (memory) DsMapNode{nullptr, nullptr, hash, ScriptValue(), ScriptValue()};
    value_assign(&node->key, key);
    value_assign(&node->value, value);
    return node;
}

// Appends at the newest end; in an empty bucket the node becomes the oldest as well. Equal keys
// are not looked for here.
void CDS_Map::link(DsMapNode* node) {
    Bucket& bucket = m_buckets[node->hash & m_mask];
    node->older = bucket.newest;
    node->newer = nullptr;
    if (bucket.newest != nullptr)
        bucket.newest->newer = node;
    else
        bucket.oldest = node;
    bucket.newest = node;
    ++m_count;
}

// The stored hash is compared first, so ds_compare runs only on likely matches. Among equal keys
// the oldest node wins.
DsMapNode* CDS_Map::find(const ScriptValue* key) const {
    const uint32_t hash = ds_key_hash(key);
    for (DsMapNode* node = m_buckets[hash & m_mask].oldest; node != nullptr; node = node->newer)
        if (node->hash == hash && ds_compare(&node->key, key) == 0) return node;
    return nullptr;
}

// False means either that the key exists or that no node could be allocated.
bool CDS_Map::add(const ScriptValue* key, const ScriptValue* value) {
    if (find(key) != nullptr) return false;
    DsMapNode* node = new_node(key, value, ds_key_hash(key));
    if (node == nullptr) return false;
    link(node);
    return true;
}

void CDS_Map::set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous) {
    DsMapNode* node = find(key);
    if (node == nullptr) {
        if (previous != nullptr) value_assign(previous, value);
        insert_unchecked(key, value);
        return;
    }
    // The old value must be saved before the assignments below overwrite it.
    if (previous != nullptr) value_assign(previous, &node->value);
    // The key can be replaced without relinking: find matched its hash too, so the node is already
    // in the right bucket.
    value_assign(&node->key, key);
    value_assign(&node->value, value);
}

// Unlike set, this keeps the stored key and changes only the value.
bool CDS_Map::replace(const ScriptValue* key, const ScriptValue* value) {
    DsMapNode* node = find(key);
    if (node == nullptr) {
        insert_unchecked(key, value);
        return false;
    }
    value_assign(&node->value, value);
    return true;
}

bool CDS_Map::add_text_key(const char* key, const ScriptValue* value) {
    ScriptValue k(key);
    return add(&k, value);
}

void CDS_Map::insert_unchecked(const ScriptValue* key, const ScriptValue* value) {
    DsMapNode* node = new_node(key, value, ds_key_hash(key));
    if (node != nullptr) link(node);
}

bool CDS_Map::remove(const ScriptValue* key) {
    DsMapNode* node = find(key);
    if (node == nullptr) return false;
    Bucket& bucket = m_buckets[node->hash & m_mask];
    // The neighbours are joined around the node. A node alone in its bucket takes both else
    // branches, which leaves both bucket ends null.
    if (node->older != nullptr)
        node->older->newer = node->newer;
    else
        bucket.oldest = node->newer;
    if (node->newer != nullptr)
        node->newer->older = node->older;
    else
        bucket.newest = node->older;
    --m_count;
    node->~DsMapNode();
    MemFree(node);
    return true;
}

void CDS_Map::release_all() {
    for (uint32_t b = 0; b <= m_mask; ++b) {
        DsMapNode* node = m_buckets[b].oldest;
        m_buckets[b] = {nullptr, nullptr};
        while (node != nullptr) {
            // The link must be read before the node is freed.
            DsMapNode* newer = node->newer;
            node->~DsMapNode();
            MemFree(node);
            node = newer;
        }
    }
    m_count = 0;
}

void CDS_Map::clear() {
    // The lock is recursive, so nested destruction that comes back here on the same thread can
    // take it again.
    DsLock lock;
    // The nodes are taken out first: destroying a nested structure may reach this map again.
    DsMapNode* taken = nullptr;
    DsMapNode* taken_last = nullptr;
    for (uint32_t b = 0; b <= m_mask; ++b) {
        Bucket& bucket = m_buckets[b];
        if (bucket.oldest == nullptr) continue;
        // Bucket chains are joined into one list through the newer links alone, which is all the
        // loop below follows. Buckets holding A, B and C, D give A, B, C, D, and D's null link
        // ends the list.
        if (taken_last != nullptr) {
            taken_last->newer = bucket.oldest;
        } else {
            taken = bucket.oldest;
        }
        taken_last = bucket.newest;
        bucket = {nullptr, nullptr};
    }
    m_count = 0;
    while (taken != nullptr) {
        DsMapNode* newer = taken->newer;
        ds_destroy_nested(&taken->value);
        // The mark is removed once the nested structure has been dealt with, so the destructor
        // sees a plain value.
        taken->value.kind &= VALUE_KIND_MASK;
        taken->~DsMapNode();
        MemFree(taken);
        taken = newer;
    }
}

void CDS_Map::copy_from(const CDS_Map& source) {
    // Copying onto itself would free the very nodes about to be read.
    if (&source == this) return;
    release_all();
    // Walking in iteration order keeps the source's order within a bucket, so a copy with the same
    // bucket count iterates identically.
    for (DsMapNode* node = source.first(); node != nullptr; node = source.next(node))
        insert_unchecked(&node->key, &node->value);
}

DsMapNode* CDS_Map::first() const {
    for (uint32_t b = 0; b <= m_mask; ++b)
        if (m_buckets[b].oldest != nullptr) return m_buckets[b].oldest;
    return nullptr;
}

DsMapNode* CDS_Map::last() const {
    // The index is unsigned, so it is tested before being lowered: with mask 255 the loop visits
    // 255 down to 0 and stops without wrapping.
    for (uint32_t b = m_mask + 1; b-- > 0;)
        if (m_buckets[b].newest != nullptr) return m_buckets[b].newest;
    return nullptr;
}

DsMapNode* CDS_Map::next(const DsMapNode* node) const {
    if (node->newer != nullptr) return node->newer;
    // The stored hash gives the current bucket, and the search goes on from the one after it. From
    // bucket 255 with mask 255 it starts at 256 and ends at once.
    for (uint32_t b = (node->hash & m_mask) + 1; b <= m_mask && b != 0; ++b)
        if (m_buckets[b].oldest != nullptr) return m_buckets[b].oldest;
    return nullptr;
}

DsMapNode* CDS_Map::previous(const DsMapNode* node) const {
    if (node->older != nullptr) return node->older;
    for (uint32_t b = node->hash & m_mask; b-- > 0;)
        if (m_buckets[b].newest != nullptr) return m_buckets[b].newest;
    return nullptr;
}

// Ignores hashes, so it also finds a key that compares equal but hashed differently. The price is
// a walk over the whole map in the worst case.
DsMapNode* CDS_Map::find_by_walk(const ScriptValue* key) const {
    for (DsMapNode* node = first(); node != nullptr; node = next(node))
        if (ds_compare(&node->key, key) == 0) return node;
    return nullptr;
}
