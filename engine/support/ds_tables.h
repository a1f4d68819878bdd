#pragma once
// The six handle tables of the data structures. A handle is a slot index; the lowest free slot is
// reused, and a full table grows to count + 16 slots. Tables never shrink. The map table is
// guarded by DsMutex; the others are used on the main thread only.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/support/ds_kinds.h"

// The structure of a handle, or null for a handle outside its table or a free slot.
CDS_List* ds_list_get(int32_t handle);
CDS_Stack* ds_stack_get(int32_t handle);
CDS_Queue* ds_queue_get(int32_t handle);
CDS_Priority* ds_priority_get(int32_t handle);
CDS_Grid* ds_grid_get(int32_t handle);
// As above for a map, without taking DsMutex (ds_map_lookup takes it).
CDS_Map* ds_map_get(int32_t handle);
// Stores a new structure in the lowest free slot of its table: its handle, or -1 when memory runs
// out (the structure is then deleted).
int32_t ds_list_store(CDS_List* list);
int32_t ds_stack_store(CDS_Stack* stack);
int32_t ds_queue_store(CDS_Queue* queue);
int32_t ds_priority_store(CDS_Priority* priority);
int32_t ds_grid_store(CDS_Grid* grid);
// Destroys a grid and frees its slot; nothing for a free or outside slot.
void ds_grid_free_slot(int32_t handle);
// The slots ever handed out in the table of a kind (1..6): every live handle is below it.
int32_t ds_slot_count(int32_t kind);
// Guarded grid access and its mixed-kind warnings (on until release mode turns them off).
void ds_set_grid_check_mode(bool guarded);

// The non-fatal report for a bad handle: "Data structure with index does not exist."
void ds_report_bad_handle();

// Looks at a value about to be released from a list or map: a map or list that its nesting mark
// names is destroyed (recursively) when its slot is live. Takes DsMutex.
void ds_destroy_nested(const ScriptValue* value);

// True when the handle names a live structure of the kind (1..6). Takes DsMutex.
bool ds_exists_direct(int32_t handle, int32_t kind);

// Empties every table (tests and shut-down).
void ds_tables_reset();

// Engine-side operations for other parts of the engine.
struct DsPair {
    const char* key;
    double real;
    const char* text;  // when present, the value is this text instead of the real
};
int32_t ds_map_from_pairs(const DsPair* pairs, int32_t count);
bool ds_map_add_real_checked(int32_t handle, const char* key, double value);
bool ds_map_add_real_locked(int32_t handle, const char* key, double value);
bool ds_map_add_string_locked(int32_t handle, const char* key, const char* value);
CDS_Map* ds_map_lookup(int32_t handle);
// A new map in the lowest free map slot (under DsMutex); its handle.
int32_t ds_map_alloc_slot(int32_t buckets = 256);
// Destroys a map and frees its slot (under DsMutex); nothing for a free or outside slot.
void ds_map_free_slot(int32_t handle);

int32_t call_ds_map_create();
int32_t call_ds_list_create();
int32_t call_ds_queue_create();
void call_ds_map_destroy(int32_t handle);
void call_ds_map_clear(int32_t handle);
void call_ds_list_clear(int32_t handle);
void call_ds_queue_clear(int32_t handle);
void call_ds_map_add_int(int32_t handle, const char* key, int32_t value);
void call_ds_map_add_real(int32_t handle, const char* key, double value);
void call_ds_map_add_int64(int32_t handle, const char* key, int64_t value);
void call_ds_map_add_string(int32_t handle, const char* key, const char* value);
void call_ds_map_add_list(int32_t handle, const char* key, int32_t list);
void call_ds_list_add_int64(int32_t handle, int64_t value);
void call_ds_list_add_map(int32_t list, int32_t map);
struct DsQueueEntry {
    double real;
    void* pointer;  // when present, a pointer value is enqueued instead of the real
};
void call_ds_queue_enqueue(int32_t handle, int32_t count, const DsQueueEntry* entries);
void call_ds_queue_dequeue(int32_t handle, ScriptValue* result);
int32_t call_ds_queue_size(int32_t handle);

// The collector's marking: every value each live structure holds, under DsMutex.
using DsValueVisitor = void (*)(ScriptValue* value, void* context);
void ds_mark_all(DsValueVisitor visit, void* context);
