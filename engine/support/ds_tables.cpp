/*
 * Hands out integer handles for six kinds of structure, with one pointer table per kind in
 * g_support.ds and the slot index as the handle. Adding a structure gives the table ownership;
 * destroying it deletes the structure and leaves a null slot for reuse. The remaining functions
 * are entry points for the rest of the engine and the walk that shows held values to the
 * collector. Map table accesses hold DsLock, except in ds_map_get and ds_slot_count, which leave
 * locking to the caller.
 */
#include "engine/support/ds_tables.h"

#include "engine/base/memory_manager.h"
#include "engine/code/error_channel.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/support_state.h"

// Finds a slot by scanning from 0, so a freed handle comes back first: with 0, 1 and 2 in use and
// 1 destroyed, the next handle is 1. The count is a high-water mark that destroying does not
// lower. The returned slot is not filled here; add must write it at once.
template <class T>
int32_t DsTable<T>::alloc_slot() {
    for (int32_t i = 0; i < count; ++i)
        if (slots[i] == nullptr) return i;
    if (count == capacity) {
        void* grown =
            MemRealloc(slots, sizeof(T*) * size_t(count + 16), "Files/Function/Function_Data_Structures", 0);
        // The old array stays in place when growing fails, so existing handles keep working.
        if (grown == nullptr) return -1;
        slots = static_cast<T**>(grown);
        capacity = count + 16;
    }
    return count++;
}

// Takes ownership even on failure, so a caller that gets -1 must not touch the pointer again.
template <class T>
int32_t DsTable<T>::add(T* structure) {
    const int32_t handle = alloc_slot();
    if (handle < 0) {
        delete structure;
        return -1;
    }
    slots[handle] = structure;
    return handle;
}

template <class T>
void DsTable<T>::destroy(int32_t handle) {
    T* structure = get(handle);
    if (structure == nullptr) return;
    // The slot is emptied before the delete because a destructor can lead back here through nested
    // marks. A structure that is nested in itself then finds a null slot instead of being deleted
    // twice.
    slots[handle] = nullptr;
    delete structure;
}

// The member bodies above live in this file, so other files can link to them just for the kinds
// instantiated here. A new kind of table needs its own line.
template struct DsTable<CDS_Map>;
template struct DsTable<CDS_List>;
template struct DsTable<CDS_Stack>;
template struct DsTable<CDS_Queue>;
template struct DsTable<CDS_Grid>;
template struct DsTable<CDS_Priority>;

CDS_List* ds_list_get(int32_t handle) {
    return g_support.ds.lists.get(handle);
}
CDS_Stack* ds_stack_get(int32_t handle) {
    return g_support.ds.stacks.get(handle);
}
CDS_Queue* ds_queue_get(int32_t handle) {
    return g_support.ds.queues.get(handle);
}
CDS_Priority* ds_priority_get(int32_t handle) {
    return g_support.ds.priorities.get(handle);
}
CDS_Grid* ds_grid_get(int32_t handle) {
    return g_support.ds.grids.get(handle);
}
CDS_Map* ds_map_get(int32_t handle) {
    return g_support.ds.maps.get(handle);
}

int32_t ds_list_store(CDS_List* list) {
    return g_support.ds.lists.add(list);
}
int32_t ds_stack_store(CDS_Stack* stack) {
    return g_support.ds.stacks.add(stack);
}
int32_t ds_queue_store(CDS_Queue* queue) {
    return g_support.ds.queues.add(queue);
}
int32_t ds_priority_store(CDS_Priority* priority) {
    return g_support.ds.priorities.add(priority);
}
int32_t ds_grid_store(CDS_Grid* grid) {
    return g_support.ds.grids.add(grid);
}

void ds_grid_free_slot(int32_t handle) {
    g_support.ds.grids.destroy(handle);
}

// Freed slots are included in the count, so a loop up to it must still test each handle for null.
int32_t ds_slot_count(int32_t kind) {
    switch (kind) {
        case ds_type_map:
            return g_support.ds.maps.count;
        case ds_type_list:
            return g_support.ds.lists.count;
        case ds_type_stack:
            return g_support.ds.stacks.count;
        case ds_type_queue:
            return g_support.ds.queues.count;
        case ds_type_grid:
            return g_support.ds.grids.count;
        case ds_type_priority:
            return g_support.ds.priorities.count;
        default:
            return 0;
    }
}

void ds_set_grid_check_mode(bool guarded) {
    g_support.ds.grid_check_mode = guarded;
}

void ds_report_bad_handle() {
    ShowRuntimeError("Data structure with index does not exist.", false);
}

void ds_destroy_nested(const ScriptValue* value) {
    // Nested handles are stored as reals, whose low 16 kind bits are 0; the marks sit in the bits
    // above them.
    if ((value->kind & 0xFFFF) != 0) return;
    const bool is_map = (value->kind & VALUE_MARK_MAP) != 0;
    // The map mark wins if both marks are set, so a single handle is not looked up in two tables.
    const bool is_list = !is_map && (value->kind & VALUE_MARK_LIST) != 0;
    if (!is_map && !is_list) return;
    const double x = value->real;
    // Converting a double outside the int32 range is undefined behaviour, so the range is tested
    // before the cast. The negated form also rejects NaN, for which both comparisons are false. A
    // value of -2147483648.5 passes and truncates to -2147483648.
    if (!(x > -2147483649.0 && x < 2147483648.0)) return;
    const int32_t handle = int32_t(x);
    DsLock lock;
    if (is_map)
        g_support.ds.maps.destroy(handle);
    else
        g_support.ds.lists.destroy(handle);
}

bool ds_exists_direct(int32_t handle, int32_t kind) {
    DsLock lock;
    switch (kind) {
        case ds_type_map:
            return g_support.ds.maps.get(handle) != nullptr;
        case ds_type_list:
            return g_support.ds.lists.get(handle) != nullptr;
        case ds_type_stack:
            return g_support.ds.stacks.get(handle) != nullptr;
        case ds_type_queue:
            return g_support.ds.queues.get(handle) != nullptr;
        case ds_type_grid:
            return g_support.ds.grids.get(handle) != nullptr;
        case ds_type_priority:
            return g_support.ds.priorities.get(handle) != nullptr;
        default:
            return false;
    }
}

namespace {
// Destroying one entry may already have emptied later slots of the same table, which destroy
// skips. Assigning a fresh table afterwards drops the freed pointer and restarts handles at 0.
template <class T>
void reset_table(DsTable<T>& table) {
    for (int32_t i = 0; i < table.count; ++i) table.destroy(i);
    MemFree(table.slots);
    table = DsTable<T>();
}
}  // namespace

void ds_tables_reset() {
    DsLock lock;
    // The order is not critical: a list that still names a map after the map table was reset finds
    // no such handle and moves on.
    reset_table(g_support.ds.maps);
    reset_table(g_support.ds.lists);
    reset_table(g_support.ds.stacks);
    reset_table(g_support.ds.queues);
    reset_table(g_support.ds.grids);
    reset_table(g_support.ds.priorities);
}

int32_t ds_map_alloc_slot(int32_t buckets) {
    // The map is built before the lock is taken, which keeps the locked section down to the table
    // update.
    auto* map = new CDS_Map(buckets);
    DsLock lock;
    return g_support.ds.maps.add(map);
}

void ds_map_free_slot(int32_t handle) {
    DsLock lock;
    g_support.ds.maps.destroy(handle);
}

int32_t ds_map_from_pairs(const DsPair* pairs, int32_t count) {
    auto* map = new CDS_Map(256);
    for (int32_t i = 0; i < count; ++i) {
        // Pairs without a key are skipped, so the map may end up with fewer entries than the given
        // count.
        if (pairs[i].key == nullptr) continue;
        ScriptValue value(pairs[i].real);
        if (pairs[i].text != nullptr) text_set(&value, pairs[i].text);
        map->add_text_key(pairs[i].key, &value);
    }
    // No other thread can reach the map until it has a handle, so filling it needed no lock.
    DsLock lock;
    return g_support.ds.maps.add(map);
}

bool ds_map_add_real_checked(int32_t handle, const char* key, double value) {
    if (key == nullptr) return false;
    DsLock lock;
    CDS_Map* map = g_support.ds.maps.get(handle);
    if (map == nullptr) return false;
    const ScriptValue v(value);
    map->add_text_key(key, &v);
    // True means that the key was given and the map exists. The result of add_text_key is not
    // passed on, whereas ds_map_add_real_locked returns it.
    return true;
}

bool ds_map_add_real_locked(int32_t handle, const char* key, double value) {
    DsLock lock;
    CDS_Map* map = g_support.ds.maps.get(handle);
    const ScriptValue v(value);
    return map != nullptr && map->add_text_key(key, &v);
}

bool ds_map_add_string_locked(int32_t handle, const char* key, const char* value) {
    DsLock lock;
    CDS_Map* map = g_support.ds.maps.get(handle);
    const ScriptValue v(value);
    return map != nullptr && map->add_text_key(key, &v);
}

CDS_Map* ds_map_lookup(int32_t handle) {
    // The lock ends with this function, so it covers the lookup but not what the caller then does
    // with the map.
    DsLock lock;
    return g_support.ds.maps.get(handle);
}

int32_t call_ds_map_create() {
    return ds_map_alloc_slot(256);
}

int32_t call_ds_list_create() {
    return g_support.ds.lists.add(new CDS_List());
}

int32_t call_ds_queue_create() {
    return g_support.ds.queues.add(new CDS_Queue());
}

void call_ds_map_destroy(int32_t handle) {
    ds_map_free_slot(handle);
}

void call_ds_map_clear(int32_t handle) {
    DsLock lock;
    if (CDS_Map* map = g_support.ds.maps.get(handle)) map->clear();
}

void call_ds_list_clear(int32_t handle) {
    if (CDS_List* list = g_support.ds.lists.get(handle)) list->clear();
}

void call_ds_queue_clear(int32_t handle) {
    if (CDS_Queue* queue = g_support.ds.queues.get(handle)) queue->clear();
}

namespace {
// Common path of the call_ds_map_add functions: a null key or a dead handle is ignored without a
// report.
void map_add(int32_t handle, const char* key, const ScriptValue* value) {
    if (key == nullptr) return;
    DsLock lock;
    if (CDS_Map* map = g_support.ds.maps.get(handle)) map->add_text_key(key, value);
}
}  // namespace

void call_ds_map_add_int(int32_t handle, const char* key, int32_t value) {
    // An int32 fits a double exactly, so storing it as a real loses nothing.
    const ScriptValue v{double(value)};
    map_add(handle, key, &v);
}

void call_ds_map_add_real(int32_t handle, const char* key, double value) {
    const ScriptValue v(value);
    map_add(handle, key, &v);
}

void call_ds_map_add_int64(int32_t handle, const char* key, int64_t value) {
    ScriptValue v;
    // The integer kind is kept because a double is exact just up to 2^53: 9007199254740993 would
    // come back as 9007199254740992.
    v.kind = VALUE_INT64;
    v.i64 = value;
    map_add(handle, key, &v);
}

void call_ds_map_add_string(int32_t handle, const char* key, const char* value) {
    const ScriptValue v(value);
    map_add(handle, key, &v);
}

void call_ds_map_add_list(int32_t handle, const char* key, int32_t list) {
    // A dead list is not stored, since a marked entry with its number could later destroy an
    // unrelated list that reused the slot.
    if (g_support.ds.lists.get(list) == nullptr) return;
    ScriptValue v{double(list)};
    // The mark ties the list's life to the map entry: ds_destroy_nested destroys the list when the
    // entry is released.
    v.kind |= VALUE_MARK_LIST;
    map_add(handle, key, &v);
}

void call_ds_list_add_int64(int32_t handle, int64_t value) {
    CDS_List* list = g_support.ds.lists.get(handle);
    if (list == nullptr) return;
    ScriptValue v;
    v.kind = VALUE_INT64;
    v.i64 = value;
    list->add(&v);
}

void call_ds_list_add_map(int32_t handle, int32_t map) {
    CDS_List* list = g_support.ds.lists.get(handle);
    if (list == nullptr) return;
    const ScriptValue v{double(map)};
    list->add(&v);
    // The mark goes on the stored entry, which is the last one: with size 3 after the add, index 2
    // is marked.
    list->mark(list->size() - 1, VALUE_MARK_MAP);
}

void call_ds_queue_enqueue(int32_t handle, int32_t count, const DsQueueEntry* entries) {
    CDS_Queue* queue = g_support.ds.queues.get(handle);
    if (queue == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue v(entries[i].real);
        // A null pointer selects the real, so a null pointer value cannot be enqueued through this
        // call.
        if (entries[i].pointer != nullptr) {
            v.kind = VALUE_PTR;
            v.ptr = entries[i].pointer;
        }
        queue->enqueue(&v);
    }
}

void call_ds_queue_dequeue(int32_t handle, ScriptValue* result) {
    // A dead handle leaves the result untouched, while an empty queue sets it to undefined.
    if (CDS_Queue* queue = g_support.ds.queues.get(handle)) queue->dequeue(result);
}

int32_t call_ds_queue_size(int32_t handle) {
    CDS_Queue* queue = g_support.ds.queues.get(handle);
    // A missing queue and an empty one both give 0, so the caller cannot tell them apart here.
    return queue != nullptr ? queue->size() : 0;
}

void ds_mark_all(DsValueVisitor visit, void* context) {
    DsLock lock;
    for (int32_t h = 0; h < g_support.ds.maps.count; ++h)
        if (CDS_Map* map = g_support.ds.maps.slots[h])
            for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node)) {
                // Keys are visited as well as values, because a key is a full script value that
                // may refer to collected data.
                visit(&node->key, context);
                visit(&node->value, context);
            }
    for (int32_t h = 0; h < g_support.ds.lists.count; ++h)
        if (CDS_List* list = g_support.ds.lists.slots[h])
            for (int32_t i = 0; i < list->size(); ++i) visit(&list->values()[i], context);
    for (int32_t h = 0; h < g_support.ds.stacks.count; ++h)
        if (CDS_Stack* stack = g_support.ds.stacks.slots[h])
            for (int32_t i = 0; i < stack->size(); ++i) visit(&stack->values()[i], context);
    // The bound is the capacity rather than the size because ds_queue_write_text also reads slots
    // outside head..tail, so what they refer to must stay alive.
    for (int32_t h = 0; h < g_support.ds.queues.count; ++h)
        if (CDS_Queue* queue = g_support.ds.queues.slots[h])
            for (int32_t i = 0; i < queue->capacity(); ++i) visit(&queue->values()[i], context);
    for (int32_t h = 0; h < g_support.ds.priorities.count; ++h)
        if (CDS_Priority* pq = g_support.ds.priorities.slots[h])
            for (int32_t i = 0; i < pq->capacity(); ++i) {
                // Values and priorities are parallel arrays, so one index covers both halves of an
                // entry.
                visit(&pq->values()[i], context);
                visit(&pq->priorities()[i], context);
            }
    for (int32_t h = 0; h < g_support.ds.grids.count; ++h)
        if (CDS_Grid* grid = g_support.ds.grids.slots[h])
            for (int32_t i = 0; i < grid->width() * grid->height(); ++i) visit(&grid->cells()[i], context);
}
