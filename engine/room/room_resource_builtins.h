#pragma once
// Room resource built-ins of the "Resource.." group: they read and change the definitions a room
// is built from when it is next entered; a room in play is not touched.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(room_exists);
BUILTIN_ROUTINE(room_get_name);
BUILTIN_ROUTINE(room_set_width);
BUILTIN_ROUTINE(room_set_height);
BUILTIN_ROUTINE(room_set_caption);
BUILTIN_ROUTINE(room_set_persistent);
BUILTIN_ROUTINE(room_set_code);
BUILTIN_ROUTINE(room_set_background_colour);
BUILTIN_ROUTINE(room_set_background);
BUILTIN_ROUTINE(room_set_view);
BUILTIN_ROUTINE(room_set_view_enabled);
BUILTIN_ROUTINE(room_add);
BUILTIN_ROUTINE(room_duplicate);
BUILTIN_ROUTINE(room_assign);
BUILTIN_ROUTINE(room_instance_add);
BUILTIN_ROUTINE(room_instance_clear);
BUILTIN_ROUTINE(room_tile_add);
BUILTIN_ROUTINE(room_tile_add_ext);
BUILTIN_ROUTINE(room_tile_clear);
BUILTIN_ROUTINE(room_set_viewport);
BUILTIN_ROUTINE(room_get_viewport);
BUILTIN_ROUTINE(room_get_camera);
BUILTIN_ROUTINE(room_set_camera);

// The colour-and-alpha word of a tile: alpha clamped to 0..1, times 255 truncated, in the top
// byte over white.
uint32_t tile_colour_word(float alpha);

struct BuiltinContext;
// Adds the room resource built-ins; the layer room model takes the viewport and camera forms in
// place of room_set_view.
void register_room_resource_functions(const BuiltinContext& builtins);
