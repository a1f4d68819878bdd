#pragma once
// Reads and writes of variables by id: ids 0 to 9999 reach the built-in variable table, ids from
// 100000 the instance's slot id - 100000. Targets address other instances: -3 all, 0 to 99999 an
// object (with its descendants), 100000 and up an instance id.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/object/instance_targets.h"

// Set when a targeted read finds no instance; variable_get_on_target clears it first.
bool variable_no_instance();
void variable_no_instance_clear();
void variable_no_instance_mark();

bool variable_get(CInstance* instance, int32_t id, int32_t array_index, ScriptValue* result);
bool variable_set(CInstance* instance, int32_t id, int32_t array_index, ScriptValue* value);

bool variable_get_on_target(int32_t target, int32_t id, int32_t array_index, ScriptValue* result);
bool variable_set_on_target(int32_t target, int32_t id, int32_t array_index, ScriptValue* value);
bool slot_get_on_target(int32_t target, int32_t slot, int32_t array_index, ScriptValue* result);
bool slot_set_on_target(int32_t target, int32_t slot, int32_t array_index, ScriptValue* value);
const char* target_object_name(int32_t target);

// The instance with this id when it exists and is not marked for deletion.
CInstance* instance_find_live(int32_t id);
