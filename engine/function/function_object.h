#pragma once
// Object, script and asset built-ins of the "Resource.." group: object queries and changes,
// running a script by index, and finding any resource by name.

#include "engine/code/function_common.h"

// Asset type codes of asset_get_type.
constexpr int32_t ASSET_TYPE_NONE = -1, ASSET_TYPE_OBJECT = 0, ASSET_TYPE_SPRITE = 1, ASSET_TYPE_SOUND = 2,
                  ASSET_TYPE_ROOM = 3, ASSET_TYPE_BACKGROUND = 4, ASSET_TYPE_PATH = 5, ASSET_TYPE_SCRIPT = 6,
                  ASSET_TYPE_FONT = 7, ASSET_TYPE_TIMELINE = 8, ASSET_TYPE_SHADER = 10;

// The type code of the first name table that knows the name (objects, sprites, sounds, audio,
// backgrounds, paths, fonts, time lines, scripts, rooms, shaders), -1 when none does.
int32_t asset_type_by_name(const char* name);
// Points asset_value_by_name at every resource table's look-up by name.
void asset_lookup_wire();

BUILTIN_ROUTINE(object_exists);
BUILTIN_ROUTINE(object_get_name);
BUILTIN_ROUTINE(object_get_sprite);
BUILTIN_ROUTINE(object_get_solid);
BUILTIN_ROUTINE(object_get_visible);
BUILTIN_ROUTINE(object_get_depth);
BUILTIN_ROUTINE(object_get_persistent);
BUILTIN_ROUTINE(object_get_mask);
BUILTIN_ROUTINE(object_get_parent);
BUILTIN_ROUTINE(object_get_physics);
BUILTIN_ROUTINE(object_is_ancestor);
BUILTIN_ROUTINE(object_set_sprite);
BUILTIN_ROUTINE(object_set_solid);
BUILTIN_ROUTINE(object_set_visible);
BUILTIN_ROUTINE(object_set_depth);
BUILTIN_ROUTINE(object_set_persistent);
BUILTIN_ROUTINE(object_set_mask);
BUILTIN_ROUTINE(object_set_collisions);
BUILTIN_ROUTINE(object_set_parent);
BUILTIN_ROUTINE(object_add);
BUILTIN_ROUTINE(object_delete);
BUILTIN_ROUTINE(object_event_clear);
BUILTIN_ROUTINE(object_event_add);
BUILTIN_ROUTINE(script_exists);
BUILTIN_ROUTINE(script_get_name);
BUILTIN_ROUTINE(script_get_text);
BUILTIN_ROUTINE(script_execute);
BUILTIN_ROUTINE(asset_get_index);
BUILTIN_ROUTINE(asset_get_type);

struct BuiltinContext;
// Adds the object, script and asset built-ins to the function table; the depth pair only in the
// legacy room model.
void register_object_functions(const BuiltinContext& builtins);
