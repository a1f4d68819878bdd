// Precision, existence, creation and destruction of the data structures.

#include <cmath>
#include "engine/code/builtin_registrar.h"

#include "engine/code/ds_key_hash.h"
#include "engine/code/function_table.h"
#include "engine/support/ds_builtin_support.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"

// Takes the new precision as its only argument, not a handle, so the setting belongs to no single
// structure. Nothing is written to result.
DS_BUILTIN_DEFINE(ds_set_precision) {
    ds_precision_set(arg_real(args, 0));
}

// The kind is needed because each sort of structure has its own table: a handle alone does not say
// whether it names a list, a map or something else. A handle that names nothing is a normal answer
// here, not an error, so ds_report_bad_handle is not called.
DS_BUILTIN_DEFINE(ds_exists) {
    const int32_t handle = arg_int32(args, 0);
    const int32_t kind = arg_int32(args, 1);
    // The answer leaves as a real, 1.0 or 0.0, like the handles that the creators return.
    ds_result_real(result, ds_exists_direct(handle, kind) ? 1.0 : 0.0);
}

DS_BUILTIN_DEFINE(ds_stack_create) {
    ds_result_real(result, g_support.ds.stacks.add(new CDS_Stack()));
}

DS_BUILTIN_DEFINE(ds_queue_create) {
    ds_result_real(result, g_support.ds.queues.add(new CDS_Queue()));
}

DS_BUILTIN_DEFINE(ds_list_create) {
    ds_result_real(result, g_support.ds.lists.add(new CDS_List()));
}

// Unlike the other creators, this one leaves both the making of the map and the choice of its slot
// to ds_map_alloc_slot. The bucket count is optional: ds_map_create() asks for 256 buckets and
// ds_map_create(16) for 16. The argc test must come before the read, since with no arguments there
// is no args[0] to look at.
DS_BUILTIN_DEFINE(ds_map_create) {
    // Held until the function returns, so the slot is chosen and filled under the same lock that
    // ds_map_destroy takes.
    DsLock lock;
    // A bucket count below 1 makes a map of one bucket.
    const int32_t buckets = argc >= 1 ? arg_int32(args, 0) : 256;
    ds_result_real(result, ds_map_alloc_slot(buckets));
}

// The handle is good for the priorities table only. Passed to ds_queue_destroy, the same number
// would be looked up among the queues.
DS_BUILTIN_DEFINE(ds_priority_create) {
    ds_result_real(result, g_support.ds.priorities.add(new CDS_Priority()));
}

// Width comes first, then height: ds_grid_create(4, 3) makes a grid 4 wide and 3 high. Both
// arguments are read without looking at argc, which is why the row in kEntries asks for 2.
DS_BUILTIN_DEFINE(ds_grid_create) {
    const int32_t width = arg_int32(args, 0);
    const int32_t height = arg_int32(args, 1);
    // A negative size makes an empty grid of that side.
    auto* grid = new CDS_Grid(width, height);
    // The grid is fully built before add gives it a handle, so the table does not receive a
    // half-made one.
    ds_result_real(result, g_support.ds.grids.add(grid));
}

namespace {
// Destroys only what table.get can find. A handle that yields null, whatever the reason, gets the
// bad-handle report and the table is left as it was. T is deduced from the table argument, so one
// body serves stacks, queues, priority queues and grids.
template <class T>
void destroy_reporting(DsTable<T>& table, ScriptValue* args) {
    const int32_t handle = arg_int32(args, 0);
    // The return matters as much as the report: without it, control would go on to table.destroy
    // with a handle that names nothing.
    if (table.get(handle) == nullptr) return ds_report_bad_handle();
    table.destroy(handle);
}

// Asks a weaker question than destroy_reporting: whether the handle lies inside the table, not
// whether a structure is there. A handle outside is reported, while one whose slot is already free
// passes without a report. Swapping one helper for the other would change which script calls raise
// the report.
template <class T>
void destroy_quiet_when_free(DsTable<T>& table, ScriptValue* args) {
    const int32_t handle = arg_int32(args, 0);
    if (!table.inside(handle)) return ds_report_bad_handle();
    // May be reached for a slot that holds nothing, so DsTable::destroy has to accept an empty
    // slot. destroy_reporting does not ask that of it, having checked with get first.
    table.destroy(handle);
}
}  // namespace

// Ending a stack that is no longer in the table is reported, as it is for queues, priority queues
// and grids.
DS_BUILTIN_DEFINE(ds_stack_destroy) {
    destroy_reporting(g_support.ds.stacks, args);
}

DS_BUILTIN_DEFINE(ds_queue_destroy) {
    destroy_reporting(g_support.ds.queues, args);
}

DS_BUILTIN_DEFINE(ds_priority_destroy) {
    destroy_reporting(g_support.ds.priorities, args);
}

DS_BUILTIN_DEFINE(ds_grid_destroy) {
    destroy_reporting(g_support.ds.grids, args);
}

// A list handle whose slot is free is let through in silence, where a stack handle in the same
// state would be reported.
DS_BUILTIN_DEFINE(ds_list_destroy) {
    destroy_quiet_when_free(g_support.ds.lists, args);
}

// Follows the list rule for free slots, but under DsLock. The lock comes before the helper so that
// the inside test and the destroy form one step, and no other holder of the lock can change the
// table between them.
DS_BUILTIN_DEFINE(ds_map_destroy) {
    DsLock lock;
    destroy_quiet_when_free(g_support.ds.maps, args);
}

// Enters the creators and destroyers of all six kinds, then the operations on lists and maps. The
// operations on the other four kinds come in register_ds_queue_and_grid_functions.
void register_ds_functions(const BuiltinContext& builtins) {
    // Each row pairs a script name with its function. The compiler does not check that the two
    // agree, so a wrong string would quietly bind a name to another built-in. The number after the
    // function matches the arguments that the bodies above read: 2 for ds_exists, which reads args
    // 0 and 1, and 0 for ds_map_create, whose one argument may be left out.
    static constexpr BuiltinEntry kEntries[] = {
        {"ds_set_precision", ds_set_precision, 1, 1},
        {"ds_stack_create", ds_stack_create, 0, 1},
        {"ds_queue_create", ds_queue_create, 0, 1},
        {"ds_list_create", ds_list_create, 0, 1},
        {"ds_map_create", ds_map_create, 0, 1},
        {"ds_priority_create", ds_priority_create, 0, 1},
        {"ds_grid_create", ds_grid_create, 2, 1},
        {"ds_stack_destroy", ds_stack_destroy, 1, 1},
        {"ds_queue_destroy", ds_queue_destroy, 1, 1},
        {"ds_priority_destroy", ds_priority_destroy, 1, 1},
        {"ds_grid_destroy", ds_grid_destroy, 1, 1},
        {"ds_list_destroy", ds_list_destroy, 1, 1},
        {"ds_map_destroy", ds_map_destroy, 1, 1},
        {"ds_exists", ds_exists, 2, 1},
        // Lists.
        {"ds_list_clear", ds_list_clear, 1, 1},
        {"ds_list_copy", ds_list_copy, 2, 1},
        {"ds_list_size", ds_list_size, 1, 1},
        {"ds_list_empty", ds_list_empty, 1, 1},
        {"ds_list_add", ds_list_add, -1, 1},
        {"ds_list_insert", ds_list_insert, 3, 1},
        {"ds_list_replace", ds_list_replace, 3, 1},
        {"ds_list_delete", ds_list_delete, 2, 1},
        {"ds_list_find_index", ds_list_find_index, 2, 1},
        {"ds_list_find_value", ds_list_find_value, 2, 1},
        {"ds_list_mark_as_list", ds_list_mark_as_list, 2, 1},
        {"ds_list_mark_as_map", ds_list_mark_as_map, 2, 1},
        {"ds_list_sort", ds_list_sort, 2, 1},
        {"ds_list_shuffle", ds_list_shuffle, 1, 1},
        {"ds_list_set", ds_list_set, 3, 1},
        {"ds_list_set_post", ds_list_set_post, 3, 1},
        {"ds_list_set_pre", ds_list_set_pre, 3, 1},
        {"ds_list_write", ds_list_write, 1, 1},
        {"ds_list_read", ds_list_read, 2, 1},
        // Maps.
        {"ds_map_clear", ds_map_clear, 1, 1},
        {"ds_map_copy", ds_map_copy, 2, 1},
        {"ds_map_size", ds_map_size, 1, 1},
        {"ds_map_empty", ds_map_empty, 1, 1},
        {"ds_map_add", ds_map_add, 3, 1},
        {"ds_map_set", ds_map_set, 3, 1},
        {"ds_map_set_pre", ds_map_set_pre, 3, 1},
        {"ds_map_set_post", ds_map_set_post, 3, 1},
        {"ds_map_replace", ds_map_replace, 3, 1},
        {"ds_map_add_list", ds_map_add_list, 3, 1},
        {"ds_map_add_map", ds_map_add_map, 3, 1},
        {"ds_map_replace_list", ds_map_replace_list, 3, 1},
        {"ds_map_replace_map", ds_map_replace_map, 3, 1},
        {"ds_map_delete", ds_map_delete, 2, 1},
        {"ds_map_exists", ds_map_exists, 2, 1},
        {"ds_map_find_value", ds_map_find_value, 2, 1},
        {"ds_map_find_first", ds_map_find_first, 1, 1},
        {"ds_map_find_last", ds_map_find_last, 1, 1},
        {"ds_map_find_next", ds_map_find_next, 2, 1},
        {"ds_map_find_previous", ds_map_find_previous, 2, 1},
        {"ds_map_write", ds_map_write, 1, 1},
        {"ds_map_read", ds_map_read, 2, 1},
    };
    // The array is passed whole with no separate count, so a new built-in needs just its row, a
    // declaration in ds_builtins.h and a body.
    add_builtins(builtins, kEntries);
}

// Stacks, queues, priority queues and grids: the data-structure built-ins after the machine-bound maps.
void register_ds_queue_and_grid_functions(const BuiltinContext& builtins) {
    // The counts differ by shape, so take care when copying a grid row. Region writers such as
    // ds_grid_set_region have 6 and region readers such as ds_grid_get_sum have 5; the disk forms
    // have one fewer, 5 and 4. The value searches have 6 for a region and 5 for a disk, and the
    // three grid_region rows have 8.
    static constexpr BuiltinEntry kEntries[] = {
        // Stacks and queues.
        {"ds_stack_clear", ds_stack_clear, 1, 1},
        {"ds_stack_copy", ds_stack_copy, 2, 1},
        {"ds_stack_size", ds_stack_size, 1, 1},
        {"ds_stack_empty", ds_stack_empty, 1, 1},
        {"ds_stack_push", ds_stack_push, -1, 1},
        {"ds_stack_pop", ds_stack_pop, 1, 1},
        {"ds_stack_top", ds_stack_top, 1, 1},
        {"ds_queue_clear", ds_queue_clear, 1, 1},
        {"ds_queue_copy", ds_queue_copy, 2, 1},
        {"ds_queue_size", ds_queue_size, 1, 1},
        {"ds_queue_empty", ds_queue_empty, 1, 1},
        {"ds_queue_enqueue", ds_queue_enqueue, -1, 1},
        {"ds_queue_dequeue", ds_queue_dequeue, 1, 1},
        {"ds_queue_head", ds_queue_head, 1, 1},
        {"ds_queue_tail", ds_queue_tail, 1, 1},
        {"ds_stack_write", ds_stack_write, 1, 1},
        {"ds_stack_read", ds_stack_read, 2, 1},
        {"ds_queue_write", ds_queue_write, 1, 1},
        {"ds_queue_read", ds_queue_read, 2, 1},
        // Priority queues.
        {"ds_priority_clear", ds_priority_clear, 1, 1},
        {"ds_priority_copy", ds_priority_copy, 2, 1},
        {"ds_priority_size", ds_priority_size, 1, 1},
        {"ds_priority_empty", ds_priority_empty, 1, 1},
        {"ds_priority_add", ds_priority_add, 3, 1},
        {"ds_priority_change_priority", ds_priority_change_priority, 3, 1},
        {"ds_priority_delete_value", ds_priority_delete_value, 2, 1},
        {"ds_priority_delete_min", ds_priority_delete_min, 1, 1},
        {"ds_priority_delete_max", ds_priority_delete_max, 1, 1},
        {"ds_priority_find_priority", ds_priority_find_priority, 2, 1},
        {"ds_priority_find_min", ds_priority_find_min, 1, 1},
        {"ds_priority_find_max", ds_priority_find_max, 1, 1},
        {"ds_priority_write", ds_priority_write, 1, 1},
        {"ds_priority_read", ds_priority_read, 2, 1},
        // Grids.
        {"ds_grid_resize", ds_grid_resize, 3, 1},
        {"ds_grid_copy", ds_grid_copy, 2, 1},
        {"ds_grid_width", ds_grid_width, 1, 1},
        {"ds_grid_height", ds_grid_height, 1, 1},
        {"ds_grid_clear", ds_grid_clear, 2, 1},
        {"ds_grid_set", ds_grid_set, 4, 1},
        {"ds_grid_get", ds_grid_get, 3, 1},
        {"ds_grid_set_pre", ds_grid_set_pre, 4, 1},
        {"ds_grid_set_post", ds_grid_set_post, 4, 1},
        {"ds_grid_add", ds_grid_add, 4, 1},
        {"ds_grid_multiply", ds_grid_multiply, 4, 1},
        {"ds_grid_set_region", ds_grid_set_region, 6, 1},
        {"ds_grid_add_region", ds_grid_add_region, 6, 1},
        {"ds_grid_multiply_region", ds_grid_multiply_region, 6, 1},
        {"ds_grid_set_disk", ds_grid_set_disk, 5, 1},
        {"ds_grid_add_disk", ds_grid_add_disk, 5, 1},
        {"ds_grid_multiply_disk", ds_grid_multiply_disk, 5, 1},
        {"ds_grid_set_grid_region", ds_grid_set_grid_region, 8, 1},
        {"ds_grid_add_grid_region", ds_grid_add_grid_region, 8, 1},
        {"ds_grid_multiply_grid_region", ds_grid_multiply_grid_region, 8, 1},
        {"ds_grid_get_sum", ds_grid_get_sum, 5, 1},
        {"ds_grid_get_mean", ds_grid_get_mean, 5, 1},
        {"ds_grid_get_max", ds_grid_get_max, 5, 1},
        {"ds_grid_get_min", ds_grid_get_min, 5, 1},
        {"ds_grid_get_disk_sum", ds_grid_get_disk_sum, 4, 1},
        {"ds_grid_get_disk_mean", ds_grid_get_disk_mean, 4, 1},
        {"ds_grid_get_disk_max", ds_grid_get_disk_max, 4, 1},
        {"ds_grid_get_disk_min", ds_grid_get_disk_min, 4, 1},
        {"ds_grid_value_exists", ds_grid_value_exists, 6, 1},
        {"ds_grid_value_x", ds_grid_value_x, 6, 1},
        {"ds_grid_value_y", ds_grid_value_y, 6, 1},
        {"ds_grid_value_disk_exists", ds_grid_value_disk_exists, 5, 1},
        {"ds_grid_value_disk_x", ds_grid_value_disk_x, 5, 1},
        {"ds_grid_value_disk_y", ds_grid_value_disk_y, 5, 1},
        {"ds_grid_shuffle", ds_grid_shuffle, 1, 1},
        {"ds_grid_sort", ds_grid_sort, 3, 1},
        {"ds_grid_write", ds_grid_write, 1, 1},
        {"ds_grid_read", ds_grid_read, 2, 1},
    };
    // Adds to the same context as register_ds_functions. No create or destroy row appears in this
    // table, because those are entered by the earlier call.
    add_builtins(builtins, kEntries);
}
