#pragma once
// Instance built-ins of the "Game.." group: creating, copying, destroying, changing and counting
// instances, finding them by target, order or distance, and deactivating and activating them
// singly, by object or by region. Also the group's registration.

#include <cstdint>
#include <vector>

#include "engine/code/function_common.h"

// Direct forms for the compiled game.
int32_t instance_create_direct(float x, float y, int32_t object);
// No arguments: self; the first argument is the target, a second one whether Destroy runs.
void instance_destroy_direct(CInstance* self, CInstance* other, int argc, ScriptValue** args);
void instance_destroy_target(CInstance* self, CInstance* other, int32_t target, bool perform_destroy);
bool instance_exists_direct(CInstance* self, CInstance* other, int32_t target);
int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target);
void instance_change_direct(CInstance* self, int32_t object, bool perform_events);

// The collectors share one scratch list, valid until the next collection: the live instances of
// the current room's active and then deactivated list, or the deactivated ones that are not
// deleted; each given to the callback when there is one. Not re-entrant.
using InstanceCallback = void (*)(CInstance* instance);
const std::vector<CInstance*>& collect_active_instances(InstanceCallback callback);
const std::vector<CInstance*>& collect_deactivated_instances(InstanceCallback callback);
// Whether an element of row 0 of the array is the instance's object index or id, or an existing
// object that the instance's object has as an ancestor; an unset value matches nothing.
bool region_list_matches(const ScriptValue* list, const CInstance* instance);
// A copy of an array value (the array shared), else an unset value.
ScriptValue value_copy_if_array(const ScriptValue& value);

BUILTIN_ROUTINE(instance_find);
BUILTIN_ROUTINE(instance_exists);
BUILTIN_ROUTINE(instance_number);
BUILTIN_ROUTINE(instance_create);
BUILTIN_ROUTINE(instance_create_depth);
BUILTIN_ROUTINE(instance_create_layer);
BUILTIN_ROUTINE(instance_copy);
BUILTIN_ROUTINE(instance_change);
BUILTIN_ROUTINE(instance_destroy);
BUILTIN_ROUTINE(instance_sprite);
BUILTIN_ROUTINE(instance_id_get);
BUILTIN_ROUTINE(instance_nearest);
BUILTIN_ROUTINE(instance_furthest);
BUILTIN_ROUTINE(instance_deactivate_all);
BUILTIN_ROUTINE(instance_deactivate_object);
BUILTIN_ROUTINE(instance_deactivate_region);
BUILTIN_ROUTINE(instance_deactivate_region_special);
BUILTIN_ROUTINE(instance_activate_all);
BUILTIN_ROUTINE(instance_activate_object);
BUILTIN_ROUTINE(instance_activate_region);
BUILTIN_ROUTINE(position_destroy);
BUILTIN_ROUTINE(position_change);
