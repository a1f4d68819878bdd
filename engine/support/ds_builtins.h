/*
 * Declares the functions through which scripts create, change, read and destroy lists, maps,
 * stacks, queues, priority queues and grids, and the two calls that enter them in the function
 * table under their script names. A script never holds a pointer: a creator hands back a number,
 * and later calls pass that number in to reach the same structure until a destroyer is called with
 * it. The functions return void, so an answer travels through the result parameter. The structures
 * themselves sit in shared tables, one for each kind, so a number has meaning only together with
 * its kind.
 */
#pragma once
// The data-structure built-ins, in the built-in calling shape (result, self, other, argument count,
// arguments). Every one but the creators, the list and map destroyers and ds_exists reads its first
// argument as a handle and reports "Data structure with index does not exist." for a bad one.

#include "engine/code/script_value.h"

// The parameter list must stay the same as in DS_BUILTIN_DEFINE, which writes the bodies. If the
// two differ, C++ takes the body for a separate overload and the function declared here is left
// without a definition.
#define DS_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// Precision, existence, creation and destruction.
DS_BUILTIN(ds_set_precision);
// Takes a handle and a kind, and answers 1 or 0, so a script can test a number without setting off
// the bad-handle report.
DS_BUILTIN(ds_exists);
DS_BUILTIN(ds_stack_create);
DS_BUILTIN(ds_queue_create);
DS_BUILTIN(ds_list_create);
DS_BUILTIN(ds_map_create);
DS_BUILTIN(ds_priority_create);
DS_BUILTIN(ds_grid_create);
DS_BUILTIN(ds_stack_destroy);
DS_BUILTIN(ds_queue_destroy);
DS_BUILTIN(ds_list_destroy);
DS_BUILTIN(ds_map_destroy);
DS_BUILTIN(ds_priority_destroy);
DS_BUILTIN(ds_grid_destroy);

// Lists.
DS_BUILTIN(ds_list_clear);
DS_BUILTIN(ds_list_copy);
DS_BUILTIN(ds_list_size);
DS_BUILTIN(ds_list_empty);
// Registered with -1, as are ds_stack_push and ds_queue_enqueue, where the other rows carry a
// fixed number from 0 to 8. For these three, argc tells the body how many values came in.
DS_BUILTIN(ds_list_add);
DS_BUILTIN(ds_list_insert);
DS_BUILTIN(ds_list_replace);
DS_BUILTIN(ds_list_delete);
DS_BUILTIN(ds_list_find_index);
DS_BUILTIN(ds_list_find_value);
DS_BUILTIN(ds_list_mark_as_list);
DS_BUILTIN(ds_list_mark_as_map);
DS_BUILTIN(ds_list_sort);
DS_BUILTIN(ds_list_shuffle);
DS_BUILTIN(ds_list_set);
DS_BUILTIN(ds_list_set_post);
DS_BUILTIN(ds_list_set_pre);
DS_BUILTIN(ds_list_write);
DS_BUILTIN(ds_list_read);

// Maps.
DS_BUILTIN(ds_map_clear);
DS_BUILTIN(ds_map_copy);
DS_BUILTIN(ds_map_size);
DS_BUILTIN(ds_map_empty);
DS_BUILTIN(ds_map_add);
DS_BUILTIN(ds_map_set);
DS_BUILTIN(ds_map_set_pre);
DS_BUILTIN(ds_map_set_post);
DS_BUILTIN(ds_map_replace);
DS_BUILTIN(ds_map_add_list);
DS_BUILTIN(ds_map_add_map);
DS_BUILTIN(ds_map_replace_list);
DS_BUILTIN(ds_map_replace_map);
DS_BUILTIN(ds_map_delete);
DS_BUILTIN(ds_map_exists);
DS_BUILTIN(ds_map_find_value);
DS_BUILTIN(ds_map_find_first);
DS_BUILTIN(ds_map_find_last);
DS_BUILTIN(ds_map_find_next);
DS_BUILTIN(ds_map_find_previous);
DS_BUILTIN(ds_map_write);
DS_BUILTIN(ds_map_read);

// Stack and queues.
DS_BUILTIN(ds_stack_clear);
DS_BUILTIN(ds_stack_copy);
DS_BUILTIN(ds_stack_size);
DS_BUILTIN(ds_stack_empty);
DS_BUILTIN(ds_stack_push);
DS_BUILTIN(ds_stack_pop);
DS_BUILTIN(ds_stack_top);
DS_BUILTIN(ds_stack_write);
DS_BUILTIN(ds_stack_read);
DS_BUILTIN(ds_queue_clear);
DS_BUILTIN(ds_queue_copy);
DS_BUILTIN(ds_queue_size);
DS_BUILTIN(ds_queue_empty);
DS_BUILTIN(ds_queue_enqueue);
DS_BUILTIN(ds_queue_dequeue);
DS_BUILTIN(ds_queue_head);
DS_BUILTIN(ds_queue_tail);
DS_BUILTIN(ds_queue_write);
DS_BUILTIN(ds_queue_read);

// Priority queues.
DS_BUILTIN(ds_priority_clear);
DS_BUILTIN(ds_priority_copy);
DS_BUILTIN(ds_priority_size);
DS_BUILTIN(ds_priority_empty);
DS_BUILTIN(ds_priority_add);
DS_BUILTIN(ds_priority_change_priority);
DS_BUILTIN(ds_priority_delete_value);
DS_BUILTIN(ds_priority_delete_min);
DS_BUILTIN(ds_priority_delete_max);
DS_BUILTIN(ds_priority_find_priority);
DS_BUILTIN(ds_priority_find_min);
DS_BUILTIN(ds_priority_find_max);
DS_BUILTIN(ds_priority_write);
DS_BUILTIN(ds_priority_read);

// Grids.
DS_BUILTIN(ds_grid_resize);
DS_BUILTIN(ds_grid_copy);
DS_BUILTIN(ds_grid_width);
DS_BUILTIN(ds_grid_height);
DS_BUILTIN(ds_grid_clear);
DS_BUILTIN(ds_grid_set);
DS_BUILTIN(ds_grid_get);
DS_BUILTIN(ds_grid_set_release_mode);
DS_BUILTIN(ds_grid_get_release_mode);
DS_BUILTIN(ds_grid_set_pre);
DS_BUILTIN(ds_grid_set_post);
DS_BUILTIN(ds_grid_add);
DS_BUILTIN(ds_grid_multiply);
DS_BUILTIN(ds_grid_set_region);
DS_BUILTIN(ds_grid_add_region);
DS_BUILTIN(ds_grid_multiply_region);
DS_BUILTIN(ds_grid_set_disk);
DS_BUILTIN(ds_grid_add_disk);
DS_BUILTIN(ds_grid_multiply_disk);
DS_BUILTIN(ds_grid_set_grid_region);
DS_BUILTIN(ds_grid_add_grid_region);
DS_BUILTIN(ds_grid_multiply_grid_region);
DS_BUILTIN(ds_grid_get_sum);
DS_BUILTIN(ds_grid_get_mean);
DS_BUILTIN(ds_grid_get_max);
DS_BUILTIN(ds_grid_get_min);
DS_BUILTIN(ds_grid_get_disk_sum);
DS_BUILTIN(ds_grid_get_disk_mean);
DS_BUILTIN(ds_grid_get_disk_max);
DS_BUILTIN(ds_grid_get_disk_min);
DS_BUILTIN(ds_grid_value_exists);
DS_BUILTIN(ds_grid_value_x);
DS_BUILTIN(ds_grid_value_y);
DS_BUILTIN(ds_grid_value_disk_exists);
DS_BUILTIN(ds_grid_value_disk_x);
DS_BUILTIN(ds_grid_value_disk_y);
DS_BUILTIN(ds_grid_shuffle);
DS_BUILTIN(ds_grid_sort);
DS_BUILTIN(ds_grid_write);
DS_BUILTIN(ds_grid_read);

// A forward declaration is enough here because both functions take the context by reference.
struct BuiltinContext;
// The "DS.." group, in two calls around the machine-bound maps: precision, creation, lists and
// maps first, then stacks, queues, priority queues and grids.
void register_ds_functions(const BuiltinContext& builtins);
// Neither registering call makes the other. With only the first, a script could create a stack
// through ds_stack_create but would find no ds_stack_push to fill it.
void register_ds_queue_and_grid_functions(const BuiltinContext& builtins);
#undef DS_BUILTIN
