/*
 * Implements the hash table and the node pool behind it. The variable_node_new functions take a
 * node from the pool and set key and hash, add_node links it into the bucket chosen by the low
 * bits of that hash, and the find functions repeat the same hash to reach the bucket. Removing,
 * clearing or destroying a list gives its nodes back to the pool in g_code, where another list can
 * pick them up.
 */
#include "engine/code/variable_list.h"

#include <cstring>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/code/code_state.h"
#include "engine/code/crc32.h"
#include "engine/code/ds_key_hash.h"
#include "engine/code/value_compare.h"
#include "engine/code/value_conversions.h"
#include "engine/data/game_options.h"

namespace {

// Masking equals a modulo only while the bucket count is a power of two.
constexpr uint32_t kBucketMask = CVariableList::kBucketCount - 1;
constexpr double kUnsetVariableMarker = 12345678.9;

// Does not touch key or value: a recycled node had both set to undefined by variable_node_free,
// which is why nodes must return to the pool through that function.
VariableNode* node_take() {
    VariableNode* node = g_code.free_variable_nodes;
    if (node != nullptr) {
        g_code.free_variable_nodes = node->link;
    } else {
        node = new (MemAlloc(sizeof(VariableNode), __FILE__, __LINE__, false)) VariableNode();
    }
    node->next = nullptr;
    node->link = nullptr;
    node->hash = 0;
    return node;
}

}  // namespace

VariableNode* variable_node_new_id(int32_t id) {
    VariableNode* node = node_take();
    value_set_undefined(&node->key);
    node->key.i32 = id;
    node->key.kind = VALUE_INT32;
    value_set_real(&node->value, 0.0);
    // Must agree with the bucket choice in find_by_id. Id 100005 gives 37, and the unsigned cast
    // turns -1 into bucket 63.
    node->hash = uint32_t(id) & kBucketMask;
    return node;
}

VariableNode* variable_node_new_name(const char* name) {
    VariableNode* node = node_take();
    text_set(&node->key, name);
    value_set_real(&node->value, 0.0);
    // The full 32-bit hash is kept, so find_by_name can reject most other names of the bucket
    // without comparing text.
    node->hash = crc32_text(name);
    return node;
}

VariableNode* variable_node_new_value_key(const ScriptValue* value) {
    VariableNode* node = node_take();
    value_assign(&node->key, value);
    value_set_undefined(&node->value);
    node->hash = value_hash(value);
    return node;
}

void variable_node_free(VariableNode* node) {
    if (node == nullptr) return;
    value_set_undefined(&node->key);
    value_set_undefined(&node->value);
    node->next = nullptr;
    node->link = g_code.free_variable_nodes;
    g_code.free_variable_nodes = node;
}

CVariableList::~CVariableList() {
    // Nodes go to the pool in g_code, so g_code must still be alive when a list is destroyed.
    clear();
}

// The hash must be set before this call. Existing keys are not checked, so a second node with the
// same key hides the older one from the find functions. From here on the list frees the node.
void CVariableList::add_node(VariableNode* node) {
    VariableNode*& head = buckets[node->hash & kBucketMask];
    node->next = head;
    head = node;
    ++count;
}

VariableNode* CVariableList::find_by_id(int32_t id) const {
    for (VariableNode* node = buckets[uint32_t(id) & kBucketMask]; node != nullptr; node = node->next) {
        // Only id keys: the payload of a name or value key is not an id.
        if (node->key.kind == VALUE_INT32 && node->key.i32 == id) return node;
    }
    return nullptr;
}

bool CVariableList::contains(int32_t id) const {
    return find_by_id(id) != nullptr;
}

VariableNode* CVariableList::find_by_name(const char* name) const {
    if (name == nullptr) return nullptr;
    const uint32_t hash = crc32_text(name);
    for (VariableNode* node = buckets[hash & kBucketMask]; node != nullptr; node = node->next) {
        if (node->hash != hash || node->key.kind != VALUE_STRING) continue;
        const char* key = value_get_text(&node->key);
        if (key != nullptr && std::strcmp(key, name) == 0) return node;
    }
    return nullptr;
}

VariableNode* CVariableList::find_by_value_key(const ScriptValue* value) const {
    const uint32_t hash = value_hash(value);
    for (VariableNode* node = buckets[hash & kBucketMask]; node != nullptr; node = node->next) {
        // The full hashes must be equal before the comparison runs, so the precision only decides
        // between values that hash alike.
        if (node->hash == hash && value_compare(&node->key, value, g_code.ds_precision) == 0) return node;
    }
    return nullptr;
}

bool CVariableList::get(int32_t id, int32_t index, ScriptValue* result) const {
    // Reset first, so that a flag left by an earlier access is not taken for the outcome of this
    // one.
    g_code.array_index_error.flag = 0;
    g_code.no_instance = 0;
    VariableNode* node = find_by_id(id);
    if (node != nullptr) return value_get_indexed(result, &node->value, index);
    if (GameOptions_Get().variable_errors) {
        value_set_real(result, kUnsetVariableMarker);
        return false;
    }
    value_set_real(result, 0.0);
    return true;
}

void CVariableList::set(int32_t id, int32_t index, const ScriptValue* value) {
    g_code.array_index_error.flag = 0;
    VariableNode* node = find_by_id(id);
    if (node == nullptr) {
        // The new node starts as the real 0, and the indexed write below then works on it as on an
        // existing variable.
        node = variable_node_new_id(id);
        add_node(node);
    }
    value_set_indexed(&node->value, value, index);
}

void CVariableList::remove_node(VariableNode* node) {
    if (node == nullptr) return;
    // Walks the links rather than the nodes, so unlinking the bucket's head needs no special case.
    VariableNode** link = &buckets[node->hash & kBucketMask];
    while (*link != nullptr && *link != node) link = &(*link)->next;
    // Reaching the end means the node is not in this list; count must not change then.
    if (*link == nullptr) return;
    *link = node->next;
    --count;
    variable_node_free(node);
}

// Leaves every bucket empty but does not reset count; clear does that.
void CVariableList::free_nodes() {
    for (VariableNode*& head : buckets) {
        while (head != nullptr) {
            VariableNode* node = head;
            // Read before the node is freed, because variable_node_free sets next to null.
            head = node->next;
            variable_node_free(node);
        }
    }
}

void CVariableList::clear() {
    free_nodes();
    for (VariableNode*& head : buckets) head = nullptr;
    count = 0;
}

void CVariableList::copy_from(const CVariableList* other) {
    // Must come before clear, or copying a list onto itself would empty it.
    if (other == this) return;
    clear();
    if (other == nullptr) return;
    for (VariableNode* head : other->buckets) {
        for (const VariableNode* source = head; source != nullptr; source = source->next) {
            VariableNode* node = node_take();
            value_assign(&node->key, &source->key);
            value_assign(&node->value, &source->value);
            node->hash = source->hash;
            // Inserting at the head reverses each bucket: a chain A, B is copied as B, A.
            add_node(node);
        }
    }
}

// With A and B in bucket 3 and C in bucket 7, successive calls give A, B, C and then null. The
// current node must stay linked until the next call: freeing it clears its next pointer, and the
// rest of its bucket would be skipped.
void bucket_iter_next(VariableListIterator* iterator) {
    if (iterator->node != nullptr) {
        if (iterator->node->next != nullptr) {
            iterator->node = iterator->node->next;
            return;
        }
        // Reached when the bucket's chain is used up. On the first call node is null, so the
        // starting bucket itself is still examined.
        ++iterator->bucket;
    }
    while (iterator->bucket < iterator->bucket_end && *iterator->bucket == nullptr) ++iterator->bucket;
    iterator->node = iterator->bucket < iterator->bucket_end ? *iterator->bucket : nullptr;
}
