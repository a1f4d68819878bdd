/*
 * Declares the routines that scripts call to read, change, add, delete and find tiles, and the
 * function that registers them. A new built-in needs a declaration here, a body, and an entry in
 * the table of register_tile_functions.
 */
#pragma once
// The tile built-ins (group "Graphic.."): the tiles of the current room by id, and tile layers
// (all tiles of one depth).

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(tile_get_x);
BUILTIN_ROUTINE(tile_get_y);
BUILTIN_ROUTINE(tile_get_left);
BUILTIN_ROUTINE(tile_get_top);
BUILTIN_ROUTINE(tile_get_width);
BUILTIN_ROUTINE(tile_get_height);
BUILTIN_ROUTINE(tile_get_depth);
BUILTIN_ROUTINE(tile_get_visible);
BUILTIN_ROUTINE(tile_get_xscale);
BUILTIN_ROUTINE(tile_get_yscale);
BUILTIN_ROUTINE(tile_get_blend);
BUILTIN_ROUTINE(tile_get_alpha);
BUILTIN_ROUTINE(tile_get_background);
BUILTIN_ROUTINE(tile_set_position);
BUILTIN_ROUTINE(tile_set_visible);
BUILTIN_ROUTINE(tile_set_background);
BUILTIN_ROUTINE(tile_set_region);
BUILTIN_ROUTINE(tile_set_depth);
BUILTIN_ROUTINE(tile_set_scale);
BUILTIN_ROUTINE(tile_set_blend);
BUILTIN_ROUTINE(tile_set_alpha);
// Takes a background index first, not a tile id, and results in the new tile's id or -1.
BUILTIN_ROUTINE(tile_add);
BUILTIN_ROUTINE(tile_delete);
BUILTIN_ROUTINE(tile_exists);
BUILTIN_ROUTINE(tile_get_count);
// The argument is a position in the tile table, from 0.
BUILTIN_ROUTINE(tile_get_id);
BUILTIN_ROUTINE(tile_get_ids);
BUILTIN_ROUTINE(tile_get_ids_at_depth);
BUILTIN_ROUTINE(tile_layer_hide);
BUILTIN_ROUTINE(tile_layer_show);
BUILTIN_ROUTINE(tile_layer_delete);
BUILTIN_ROUTINE(tile_layer_shift);
BUILTIN_ROUTINE(tile_layer_delete_at);
BUILTIN_ROUTINE(tile_layer_depth);
BUILTIN_ROUTINE(tile_layer_find);

// A forward declaration is enough, since the context is only passed by reference.
struct BuiltinContext;
void register_tile_functions(const BuiltinContext& builtins);
