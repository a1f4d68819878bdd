// Tile built-ins over the current room's tile table.

#include "engine/room/tile_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <vector>

#include "engine/background/background_table.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/room/room.h"

namespace {

// Counts no room as no tiles, so a caller that finds a nonzero count may dereference Run_Room
// without a null test of its own; Ids and tile_get_id rely on this.
size_t TileCount() {
    return Run_Room != nullptr ? Run_Room->tile_table.size() : 0;
}

// The tile whose id the first argument holds; reports a missing one.
CTile* FindTile(ScriptValue* args) {
    // With no current room the lookup is skipped and -1 stands in, so a missing room and an
    // unknown id end in the same error.
    const int32_t index = Run_Room != nullptr ? Run_Room->find_tile(arg_int32(args, 0)) : -1;
    // The pointer leads straight into the room's table, so callers use it at once and do not keep
    // it across calls that add or delete tiles.
    if (index >= 0) return &Run_Room->tile_table[size_t(index)];
    ShowRuntimeError("Tile does not exist.", false);
    return nullptr;
}

// Shared body of the tile_get_ routines that read one field: the lambda picks the field and its
// value is widened to double. A missing tile gives 0 after FindTile's error, which a script cannot
// tell from a real 0 by the result alone; tile_exists settles it.
template <class Field>
void Get(ScriptValue& result, ScriptValue* args, Field field) {
    const CTile* t = FindTile(args);
    result_set_real(result, t != nullptr ? double(field(*t)) : 0.0);
}

// The ids of the tiles the predicate picks, or nothing when the room has no tiles.
template <class Pick>
void Ids(ScriptValue& result, Pick pick) {
    // Leaves the result as it came in, and also keeps the loop below from dereferencing a null
    // Run_Room.
    if (TileCount() == 0) return;
    std::vector<double> ids;
    for (const CTile& t : Run_Room->tile_table)
        if (pick(t)) ids.push_back(double(t.id));
    // Tiles exist but none was picked: the array still gets one element, 0. With tiles at depths
    // 10, 10 and 20, asking for 20 gives one id and asking for 30 gives an array holding just 0,
    // so its length alone does not show a match.
    if (ids.empty()) ids.push_back(0);
    result_set_real_array(result, ids.data(), int(ids.size()));
}

}  // namespace

BUILTIN_ROUTINE(tile_get_x) {
    Get(result, args, [](const CTile& t) { return t.x; });
}
BUILTIN_ROUTINE(tile_get_y) {
    Get(result, args, [](const CTile& t) { return t.y; });
}
BUILTIN_ROUTINE(tile_get_left) {
    Get(result, args, [](const CTile& t) { return t.left; });
}
BUILTIN_ROUTINE(tile_get_top) {
    Get(result, args, [](const CTile& t) { return t.top; });
}
BUILTIN_ROUTINE(tile_get_width) {
    Get(result, args, [](const CTile& t) { return t.width; });
}
BUILTIN_ROUTINE(tile_get_height) {
    Get(result, args, [](const CTile& t) { return t.height; });
}
BUILTIN_ROUTINE(tile_get_depth) {
    Get(result, args, [](const CTile& t) { return t.depth; });
}
BUILTIN_ROUTINE(tile_get_visible) {
    // The flag goes out as 1 or 0 because the result is a real.
    Get(result, args, [](const CTile& t) { return t.visible ? 1 : 0; });
}
BUILTIN_ROUTINE(tile_get_xscale) {
    Get(result, args, [](const CTile& t) { return t.xscale; });
}
BUILTIN_ROUTINE(tile_get_yscale) {
    Get(result, args, [](const CTile& t) { return t.yscale; });
}
BUILTIN_ROUTINE(tile_get_blend) {
    Get(result, args, [](const CTile& t) { return t.blend; });
}
BUILTIN_ROUTINE(tile_get_alpha) {
    Get(result, args, [](const CTile& t) { return t.alpha; });
}
BUILTIN_ROUTINE(tile_get_background) {
    Get(result, args, [](const CTile& t) { return t.background; });
}

// Argument 0 is the tile id, as in the other setters, so the new values start at argument 1. When
// FindTile returns null nothing is written.
BUILTIN_ROUTINE(tile_set_position) {
    if (CTile* t = FindTile(args)) {
        t->x = arg_float(args, 1);
        t->y = arg_float(args, 2);
    }
}

BUILTIN_ROUTINE(tile_set_visible) {
    if (CTile* t = FindTile(args)) t->visible = arg_bool(args, 1);
}

BUILTIN_ROUTINE(tile_set_background) {
    if (CTile* t = FindTile(args)) t->background = arg_int32(args, 1);
}

// Replaces all four region values together, read as whole numbers; the tile's position and scale
// stay as they are.
BUILTIN_ROUTINE(tile_set_region) {
    if (CTile* t = FindTile(args)) {
        t->left = arg_int32(args, 1);
        t->top = arg_int32(args, 2);
        t->width = arg_int32(args, 3);
        t->height = arg_int32(args, 4);
    }
}

// Layers are matched by this field at call time, so after the write tile_get_ids_at_depth lists
// the tile under its new depth.
BUILTIN_ROUTINE(tile_set_depth) {
    if (CTile* t = FindTile(args)) t->depth = arg_float(args, 1);
}

BUILTIN_ROUTINE(tile_set_scale) {
    if (CTile* t = FindTile(args)) {
        t->xscale = arg_float(args, 1);
        t->yscale = arg_float(args, 2);
    }
}

// The argument is read as a signed 32-bit number and its bits are kept: -1 becomes 4294967295.
BUILTIN_ROUTINE(tile_set_blend) {
    if (CTile* t = FindTile(args)) t->blend = uint32_t(arg_int32(args, 1));
}

BUILTIN_ROUTINE(tile_set_alpha) {
    if (CTile* t = FindTile(args)) t->alpha = arg_float(args, 1);
}

BUILTIN_ROUTINE(tile_add) {
    // Set first so that each early return below, and a failed add_tile, leaves -1 for the script.
    result_set_real(result, -1);
    const int32_t background = arg_int32(args, 0);
    // Checked before the room, so a bad background is reported even when there is no current room;
    // a missing room alone gives -1 without an error.
    if (!Background_IsValid(background)) {
        ShowRuntimeError("Background does not exist.", false);
        return;
    }
    if (Run_Room == nullptr) return;
    // The arguments fill background, region, position and depth; the other fields, such as scale,
    // blend and alpha, keep what a default CTile holds.
    CTile tile;
    tile.background = background;
    tile.left = arg_int32(args, 1);
    tile.top = arg_int32(args, 2);
    tile.width = arg_int32(args, 3);
    tile.height = arg_int32(args, 4);
    tile.x = arg_float(args, 5);
    tile.y = arg_float(args, 6);
    tile.depth = arg_float(args, 7);
    const int32_t index = Run_Room->add_tile(tile);
    // add_tile returns a table index, not an id, so the id is read from the stored entry; a
    // negative index keeps the -1 set above.
    if (index >= 0) result_set_real(result, Run_Room->tile_table[size_t(index)].id);
}

BUILTIN_ROUTINE(tile_delete) {
    // Looks the tile up itself rather than through FindTile because delete_tile takes the index,
    // not a pointer.
    const int32_t index = Run_Room != nullptr ? Run_Room->find_tile(arg_int32(args, 0)) : -1;
    if (index < 0) {
        ShowRuntimeError("Tile does not exist.", false);
        return;
    }
    Run_Room->delete_tile(index);
}

// The quiet way to test an id: a missing tile or room gives 0 and raises no error, unlike the
// getters and setters.
BUILTIN_ROUTINE(tile_exists) {
    const bool found = Run_Room != nullptr && Run_Room->find_tile(arg_int32(args, 0)) >= 0;
    result_set_real(result, found ? 1 : 0);
}

BUILTIN_ROUTINE(tile_get_count) {
    result_set_real(result, double(TileCount()));
}

// Takes a zero-based place in the table, not an id. With 3 tiles, 0 to 2 give ids while 3 and -1
// give -1, without an error.
BUILTIN_ROUTINE(tile_get_id) {
    const int32_t position = arg_int32(args, 0);
    // The sign is tested before the cast to size_t. Without a room TileCount is 0, so inside is
    // false and Run_Room is not dereferenced.
    const bool inside = position >= 0 && size_t(position) < TileCount();
    result_set_real(result, inside ? Run_Room->tile_table[size_t(position)].id : -1);
}

BUILTIN_ROUTINE(tile_get_ids) {
    // Comes before the argument check, so a room without tiles returns quietly whatever argc is.
    if (TileCount() == 0) return;
    if (argc != 0) {
        ShowRuntimeError("Incorrect argument count", false);
        return;
    }
    Ids(result, [](const CTile&) { return true; });
}

BUILTIN_ROUTINE(tile_get_ids_at_depth) {
    const double depth = arg_float(args, 0);
    // An exact comparison with no tolerance: a tile at depth 10.5 is not found by asking for 10.
    Ids(result, [depth](const CTile& t) { return double(t.depth) == depth; });
}

// Like the other layer routines that change tiles, does nothing and reports nothing when there is
// no current room.
BUILTIN_ROUTINE(tile_layer_hide) {
    if (Run_Room != nullptr) Run_Room->hide_tile_layer(arg_float(args, 0));
}

BUILTIN_ROUTINE(tile_layer_show) {
    if (Run_Room != nullptr) Run_Room->show_tile_layer(arg_float(args, 0));
}

BUILTIN_ROUTINE(tile_layer_delete) {
    if (Run_Room != nullptr) Run_Room->delete_tile_layer(arg_float(args, 0));
}

BUILTIN_ROUTINE(tile_layer_shift) {
    if (Run_Room != nullptr)
        Run_Room->shift_tile_layer(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2));
}

BUILTIN_ROUTINE(tile_layer_delete_at) {
    if (Run_Room != nullptr)
        Run_Room->delete_tile_layer_at(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2));
}

BUILTIN_ROUTINE(tile_layer_depth) {
    if (Run_Room != nullptr) Run_Room->set_tile_layer_depth(arg_float(args, 0), arg_float(args, 1));
}

// find_tile_at gives a table index, turned into the tile's id here; no hit or no room gives -1
// without an error.
BUILTIN_ROUTINE(tile_layer_find) {
    const int32_t index = Run_Room != nullptr ? Run_Room->find_tile_at(arg_float(args, 0), arg_float(args, 1),
                                                                       arg_float(args, 2))
                                              : -1;
    result_set_real(result, index >= 0 ? Run_Room->tile_table[size_t(index)].id : -1);
}

// Binds each script name to its routine and argument count. The count covers the highest argument
// index the routine reads: tile_add reads 0 to 7, so 8, and tile_set_region reads the id and four
// values, so 5. Keep both in step when a routine changes.
void register_tile_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"tile_get_x", F_tile_get_x, 1},
        {"tile_get_y", F_tile_get_y, 1},
        {"tile_get_left", F_tile_get_left, 1},
        {"tile_get_top", F_tile_get_top, 1},
        {"tile_get_width", F_tile_get_width, 1},
        {"tile_get_height", F_tile_get_height, 1},
        {"tile_get_depth", F_tile_get_depth, 1},
        {"tile_get_visible", F_tile_get_visible, 1},
        {"tile_get_xscale", F_tile_get_xscale, 1},
        {"tile_get_yscale", F_tile_get_yscale, 1},
        {"tile_get_blend", F_tile_get_blend, 1},
        {"tile_get_alpha", F_tile_get_alpha, 1},
        {"tile_get_background", F_tile_get_background, 1},
        {"tile_set_position", F_tile_set_position, 3},
        {"tile_set_visible", F_tile_set_visible, 2},
        {"tile_set_background", F_tile_set_background, 2},
        {"tile_set_region", F_tile_set_region, 5},
        {"tile_set_depth", F_tile_set_depth, 2},
        {"tile_set_scale", F_tile_set_scale, 3},
        {"tile_set_blend", F_tile_set_blend, 2},
        {"tile_set_alpha", F_tile_set_alpha, 2},
        {"tile_add", F_tile_add, 8},
        {"tile_delete", F_tile_delete, 1},
        {"tile_exists", F_tile_exists, 1},
        {"tile_get_count", F_tile_get_count, 0},
        {"tile_get_id", F_tile_get_id, 1},
        {"tile_get_ids", F_tile_get_ids, 0},
        {"tile_get_ids_at_depth", F_tile_get_ids_at_depth, 1},
        {"tile_layer_hide", F_tile_layer_hide, 1},
        {"tile_layer_show", F_tile_layer_show, 1},
        {"tile_layer_delete", F_tile_layer_delete, 1},
        {"tile_layer_shift", F_tile_layer_shift, 3},
        {"tile_layer_delete_at", F_tile_layer_delete_at, 3},
        {"tile_layer_depth", F_tile_layer_depth, 2},
        {"tile_layer_find", F_tile_layer_find, 3},
    };
    add_builtins(builtins, kEntries);
}
