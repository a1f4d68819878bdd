// Precision, existence, creation and destruction of the data structures.
#include <cmath>

#include "engine/function/ds_builtin_support.h"
#include "engine/function/function_data_structures.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_key_hash.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"

DS_BUILTIN_DEFINE(ds_set_precision) {
    ds_precision_set(arg_real(args, 0));
}

// Each kind of structure has its own table, so a handle alone does not identify one; the second
// argument selects the kind to look in.
DS_BUILTIN_DEFINE(ds_exists) {
    const int32_t handle = arg_int32(args, 0);
    const int32_t kind = arg_int32(args, 1);
    ds_result_real(result, ds_exists_direct(handle, kind) ? 1.0 : 0.0);
}

// The new object is handed to its table, and the script only gets the handle, as a real. The
// matching destroy built-in gives the handle back to the same table.
DS_BUILTIN_DEFINE(ds_stack_create) {
    ds_result_real(result, g_DsStacks.add(new CDS_Stack()));
}

DS_BUILTIN_DEFINE(ds_queue_create) {
    ds_result_real(result, g_DsQueues.add(new CDS_Queue()));
}

DS_BUILTIN_DEFINE(ds_list_create) {
    ds_result_real(result, g_DsLists.add(new CDS_List()));
}

// The lock is held until the routine returns, so it covers the slot allocation. With no argument
// the map asks for 256 buckets.
DS_BUILTIN_DEFINE(ds_map_create) {
    DsLock lock;
    // A bucket count below 1 makes a map of one bucket.
    const int32_t buckets = argc >= 1 ? arg_int32(args, 0) : 256;
    ds_result_real(result, ds_map_alloc_slot(buckets));
}

DS_BUILTIN_DEFINE(ds_priority_create) {
    ds_result_real(result, g_DsPriorities.add(new CDS_Priority()));
}

DS_BUILTIN_DEFINE(ds_grid_create) {
    const int32_t width = arg_int32(args, 0);
    const int32_t height = arg_int32(args, 1);
    // A negative size makes an empty grid of that side.
    auto* grid = new CDS_Grid(width, height);
    ds_result_real(result, g_DsGrids.add(grid));
}

namespace {
// A handle for which get() finds no structure is reported and destroy() is not reached.
template <class T>
void destroy_reporting(DsTable<T>& table, ScriptValue* args) {
    const int32_t handle = arg_int32(args, 0);
    if (table.get(handle) == nullptr) return ds_report_bad_handle();
    table.destroy(handle);
}

// Only the range is tested here, so a handle inside the table goes on to destroy() without a
// report even when its slot is empty.
template <class T>
void destroy_quiet_when_free(DsTable<T>& table, ScriptValue* args) {
    const int32_t handle = arg_int32(args, 0);
    if (!table.inside(handle)) return ds_report_bad_handle();
    table.destroy(handle);
}
}  // namespace

DS_BUILTIN_DEFINE(ds_stack_destroy) {
    destroy_reporting(g_DsStacks, args);
}

DS_BUILTIN_DEFINE(ds_queue_destroy) {
    destroy_reporting(g_DsQueues, args);
}

DS_BUILTIN_DEFINE(ds_priority_destroy) {
    destroy_reporting(g_DsPriorities, args);
}

DS_BUILTIN_DEFINE(ds_grid_destroy) {
    destroy_reporting(g_DsGrids, args);
}

DS_BUILTIN_DEFINE(ds_list_destroy) {
    destroy_quiet_when_free(g_DsLists, args);
}

DS_BUILTIN_DEFINE(ds_map_destroy) {
    // Taken before the range check so that the check and the destruction happen under one hold of
    // the lock.
    DsLock lock;
    destroy_quiet_when_free(g_DsMaps, args);
}
