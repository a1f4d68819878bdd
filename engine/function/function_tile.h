/*
 * Keeps the names of the tile built-ins in one X-macro list and expands it into one routine
 * declaration per name. TILE_BUILTINS stays defined afterwards, so an includer can expand the same
 * names with a macro of its own.
 */
#pragma once
// The tile built-ins (group "Graphic.."): the tiles of the current room by id, and tile layers
// (all tiles of one depth).

#include "engine/function/function_common.h"

// A name added here is declared below without a further edit. Each line but the last must end in a
// backslash, or the list is cut short.
#define TILE_BUILTINS(X)                                                                                   \
    X(tile_get_x)                                                                                          \
    X(tile_get_y)                                                                                          \
    X(tile_get_left) X(tile_get_top) X(tile_get_width) X(tile_get_height) X(tile_get_depth)                \
        X(tile_get_visible) X(tile_get_xscale) X(tile_get_yscale) X(tile_get_blend) X(tile_get_alpha)      \
            X(tile_get_background) X(tile_set_position) X(tile_set_visible) X(tile_set_background)         \
                X(tile_set_region) X(tile_set_depth) X(tile_set_scale) X(tile_set_blend) X(tile_set_alpha) \
                    X(tile_add) X(tile_delete) X(tile_exists) X(tile_get_count) X(tile_get_id)             \
                        X(tile_get_ids) X(tile_get_ids_at_depth) X(tile_layer_hide) X(tile_layer_show)     \
                            X(tile_layer_delete) X(tile_layer_shift) X(tile_layer_delete_at)               \
                                X(tile_layer_depth) X(tile_layer_find)

#define DECLARE_TILE_BUILTIN(name) BUILTIN_ROUTINE(name);
// X(tile_get_x) turns into BUILTIN_ROUTINE(tile_get_x); at this point.
TILE_BUILTINS(DECLARE_TILE_BUILTIN)
#undef DECLARE_TILE_BUILTIN

void register_tile_functions();
