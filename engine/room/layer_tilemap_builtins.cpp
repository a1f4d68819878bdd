// Built-ins on tile data, the global tile mask and tilemap elements.

#include <cmath>

#include "engine/background/background.h"
#include "engine/background/background_table.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/graphics/transforms.h"
#include "engine/object/instance.h"
#include "engine/room/layer_builtin_support.h"
#include "engine/room/layer_builtins.h"
#include "engine/room/layer_draw.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/room/room_draw.h"
#include "engine/room/room_state.h"

namespace {

// The low 19 bits of a cell hold the tile index, so indices run from 0 to 524287. The orientation
// flags sit above them at bits 28 to 30, which is why index and flags can be changed apart from
// each other.
constexpr uint32_t kIndexBits = 0x7FFFF;

// The downcast relies on the kind passed to the lookup, since an element is a CTilemapElement
// exactly when its kind is kLayerTilemap. Callers test for null before they touch the map.
CTilemapElement* tilemap(ScriptValue* args) {
    return static_cast<CTilemapElement*>(layer_element_argument(args, kLayerTilemap));
}

// The index is checked on each use because tilemap_tileset and layer_tilemap_create store whatever
// number they are given. Null means the map has no usable tileset at the moment.
const CBackground* Tileset(const CTilemapElement& map) {
    return Background_IsValid(map.tileset) ? Background_Get(map.tileset) : nullptr;
}

// The tile index left once the map's own mask and the global mask are applied. With both masks at
// their default, 0x20000005 gives 5; with a map mask of 0xFF, 0x105 also gives 5. It serves the
// range checks before a write, while the cell itself receives the unmasked data.
uint32_t masked_index(const CTilemapElement& map, uint32_t data) {
    return data & map.mask & g_room.layers.global_tile_mask & kIndexBits;
}

// Argument 1 counts as true only above 0.5, so 0.5 itself clears the bit and 1 sets it. The other
// bits of the data pass through unchanged.
void set_bit(ScriptValue& result, int argc, ScriptValue* args, uint32_t bit, const char* name) {
    if (!layer_count(result, -1, argc, 2, name)) return;
    uint32_t data = arg_uint32(args, 0);
    data = arg_float(args, 1) > 0.5f ? data | bit : data & ~bit;
    // Going through int32_t makes data with bit 31 set come back negative: 0x80000000 returns
    // -2147483648. The other tile_set functions return their data the same way.
    result_set_real(result, double(int32_t(data)));
}

// The result starts at -1, so a wrong argument count can be told from the answers 0 and 1.
void get_bit(ScriptValue& result, int argc, ScriptValue* args, uint32_t bit, const char* text) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report(text, "");
    result_set_real(result, (arg_uint32(args, 0) & bit) != 0 ? 1 : 0);
}

// Pixel to cell of a tilemap on its layer; false outside the map.
bool cell_at(const CTilemapElement& map, const CBackground& set, float x, float y, int32_t* cx, int32_t* cy) {
    // The map's position is relative to its layer, so a scrolling layer carries its cells along.
    // With map x 16, layer x 100 and 16 pixel tiles, pixel 150 is 34 pixels into the map and falls
    // in column 2.
    const CRoomLayer* layer = map.layer;
    const float left = map.x + (layer != nullptr ? layer->x : 0),
                top = map.y + (layer != nullptr ? layer->y : 0);
    const float px = x - left, py = y - top;
    // This must come before the reciprocals below, which would divide by zero. Whenever the
    // function returns false, cx and cy are left as the caller set them.
    if (set.tile_width <= 0 || set.tile_height <= 0) return false;
    // The left and top edges belong to the map, the right and bottom ones do not: 10 columns of 16
    // pixels accept offsets from 0 up to but not including 160. A map of zero width or height
    // rejects every pixel here.
    if (px < 0 || py < 0 || px >= float(set.tile_width * map.width) ||
        py >= float(set.tile_height * map.height))
        return false;
    *cx = int32_t(std::floor(px * (1.0f / float(set.tile_width))));
    *cy = int32_t(std::floor(py * (1.0f / float(set.tile_height))));
    return true;
}

// Brings a column or row into 0 to limit - 1, in case multiplying by a rounded reciprocal in
// cell_at lands on the limit itself. It needs a limit of at least 1, which holds once cell_at has
// accepted the pixel.
int32_t Clamp(int32_t v, int32_t limit) {
    return v < 0 ? 0 : (v >= limit ? limit - 1 : v);
}

}  // namespace

// Clears the index and keeps the flags, so 0x10000005 becomes 0x10000000, which tile_get_empty
// reports as empty.
BUILTIN_ROUTINE(tile_set_empty) {
    if (layer_count(result, -1, argc, 1, "tile_set_empty"))
        result_set_real(result, double(int32_t(arg_uint32(args, 0) & ~kIndexBits)));
}
// The tile data is argument 0 and the new index argument 1. The old index is cleared before the
// new one is merged in, otherwise their bits would mix: 0x10000005 with index 7 gives 0x10000007.
BUILTIN_ROUTINE(tile_set_index) {
    if (layer_count(result, -1, argc, 2, "tile_set_index"))
        result_set_real(result, double(int32_t(arg_uint32(args, 1) | (arg_uint32(args, 0) & ~kIndexBits))));
}
// Mirror is bit 28, flip bit 29 and rotate bit 30, and each setter must use the same constant as
// its getter. The flags combine freely: setting flip and mirror on tile 5 gives 0x30000005.
BUILTIN_ROUTINE(tile_set_flip) {
    set_bit(result, argc, args, 0x20000000, "tile_set_flip");
}
BUILTIN_ROUTINE(tile_set_mirror) {
    set_bit(result, argc, args, 0x10000000, "tile_set_mirror");
}
BUILTIN_ROUTINE(tile_set_rotate) {
    set_bit(result, argc, args, 0x40000000, "tile_set_rotate");
}
// Index 0 stands for no tile, whatever the flags say, so 0x20000000 is empty too.
BUILTIN_ROUTINE(tile_get_empty) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report("tile_get_empty");
    result_set_real(result, (arg_uint32(args, 0) & kIndexBits) == 0 ? 1 : 0);
}
BUILTIN_ROUTINE(tile_get_index) {
    result_set_real(result, -1);
    if (argc != 1) return layer_report("tile_get_index");
    result_set_real(result, double(arg_uint32(args, 0) & kIndexBits));
}
BUILTIN_ROUTINE(tile_get_flip) {
    get_bit(result, argc, args, 0x20000000, "tile_get_flip() - wrong number of arguments");
}
BUILTIN_ROUTINE(tile_get_mirror) {
    get_bit(result, argc, args, 0x10000000, "tile_get_mirror() - wrong number of arguments");
}
BUILTIN_ROUTINE(tile_get_rotate) {
    get_bit(result, argc, args, 0x40000000, "tile_get_rotate() - wrong number of arguments");
}

// The mask applies to the tile indices of all maps through masked_index and changes no stored
// cell, so widening it again brings the hidden bits back.
BUILTIN_ROUTINE(tilemap_set_global_mask) {
    if (layer_count(result, -1, argc, 1, "tilemap_set_global_mask"))
        g_room.layers.global_tile_mask = arg_uint32(args, 0);
}
BUILTIN_ROUTINE(tilemap_get_global_mask) {
    result_set_real(result, double(g_room.layers.global_tile_mask));
}

// The map is looked up by the name of its layer, so it is found when the element carries the same
// name as the layer. An unnamed layer, or a match of another kind, leaves the result as
// layer_count left it.
BUILTIN_ROUTINE(layer_tilemap_get_id) {
    if (!layer_count(result, -1, argc, 1, "layer_tilemap_get_id")) return;
    CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    if (layer == nullptr)
        return DebugConsole.Output("layer_tilemap_get_id() - specified tilemap not found\n");
    const CLayerElement* e = layer->named ? layer_find_element_by_name(layer, layer->name.c_str()) : nullptr;
    if (e != nullptr && e->kind == kLayerTilemap) result_set_real(result, e->id);
}
BUILTIN_ROUTINE(layer_tilemap_exists) {
    if (!layer_count(result, 0, argc, 2, "layer_tilemap_exists")) return;
    CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    if (layer == nullptr)
        return DebugConsole.Output("layer_tilemap_exists() - specified tilemap not found\n");
    // Elements of all kinds share one id lookup, so finding the id is not enough; the kind has to
    // match as well.
    const CLayerElement* e = layer_find_element_by_id(layer, arg_int32(args, 1));
    result_set_real(result, e != nullptr && e->kind == kLayerTilemap ? 1 : 0);
}
BUILTIN_ROUTINE(layer_tilemap_create) {
    if (!layer_count(result, -1, argc, 6, "layer_tilemap_create")) return;
    CRoom* room = layer_target_room();
    CRoomLayer* layer = layer_from_argument(room, &args[0]);
    if (layer == nullptr)
        return DebugConsole.Output(
            "layer_tilemap_create() - could not find specified layer in current room\n");
    // Allocated only after the layer is known to exist, so the early return above has nothing to
    // free. Ownership passes to layer_insert_element below.
    auto* map = new CTilemapElement;
    map->x = arg_float(args, 1);
    map->y = arg_float(args, 2);
    map->tileset = arg_int32(args, 3);
    map->width = arg_int32(args, 4);
    map->height = arg_int32(args, 5);
    // A negative size makes an empty map (no cells), as a 0 by 0 one.
    if (map->width > 0 && map->height > 0) map->cells.assign(size_t(map->width) * size_t(map->height), 0);
    // The build flag is set only when the target room is the room in play. The script receives the
    // new element's id, which the other tilemap functions take as their first argument.
    result_set_real(result, layer_insert_element(room, layer, map, room == Run_Room));
}
BUILTIN_ROUTINE(layer_tilemap_destroy) {
    if (layer_count(result, -1, argc, 1, "layer_tilemap_destroy")) layer_destroy_element_argument(args);
}

// The statement is pasted in where map and args are in scope, so it must use those names. Nothing
// is written when the lookup yields null.
#define TILEMAP_SET(fn, statement)                           \
    BUILTIN_ROUTINE(fn) {                                    \
        if (!layer_count(result, -1, argc, 2, #fn)) return;  \
        if (CTilemapElement* map = tilemap(args)) statement; \
    }
// For a map that is not found the result keeps the value layer_count left in it.
#define TILEMAP_GET(fn, expression)                                                                  \
    BUILTIN_ROUTINE(fn) {                                                                            \
        if (!layer_count(result, -1, argc, 1, #fn)) return;                                          \
        if (const CTilemapElement* map = tilemap(args)) result_set_real(result, double(expression)); \
    }
// Width and height have getters but no setters: cells is sized from them at creation and indexed
// by row * width + column, so changing either alone would make that index wrong or reach past the
// vector.
TILEMAP_SET(tilemap_tileset, map->tileset = arg_int32(args, 1))
TILEMAP_SET(tilemap_x, map->x = arg_float(args, 1))
TILEMAP_SET(tilemap_y, map->y = arg_float(args, 1))
TILEMAP_GET(tilemap_get_tileset, map->tileset)
TILEMAP_GET(tilemap_get_width, map->width)
TILEMAP_GET(tilemap_get_height, map->height)
TILEMAP_GET(tilemap_get_x, map->x)
TILEMAP_GET(tilemap_get_y, map->y)
#undef TILEMAP_SET
#undef TILEMAP_GET

BUILTIN_ROUTINE(tilemap_get_tile_width) {
    if (!layer_count(result, -1, argc, 1, "tilemap_get_tile_width")) return;
    const CTilemapElement* map = tilemap(args);
    if (map == nullptr) return;
    // The tile size is taken from the tileset, because the map itself records its size in cells
    // only.
    if (const CBackground* set = Tileset(*map)) return result_set_real(result, set->tile_width);
    layer_report("tilemap_get_tile_width() - could not find tileset for this map", "");
}
BUILTIN_ROUTINE(tilemap_get_tile_height) {
    if (!layer_count(result, -1, argc, 1, "tilemap_get_tile_height")) return;
    const CTilemapElement* map = tilemap(args);
    if (map == nullptr) return;
    if (const CBackground* set = Tileset(*map)) return result_set_real(result, set->tile_height);
    layer_report("tilemap_get_tile_height() - could not find tileset for this map", "");
}

// The result is false from the start and turns true only after the cell is written, so each early
// return reports failure. Argument 1 is the tile data, 2 the column and 3 the row.
BUILTIN_ROUTINE(tilemap_set) {
    result_set_bool(result, false);
    if (argc != 4) return layer_report("tilemap_set() - wrong number of arguments\n", "");
    CTilemapElement* map = tilemap(args);
    if (map == nullptr) return DebugConsole.Output("tilemap_set() - couldn't find specified tilemap\n");
    if (map->cells.empty())
        return DebugConsole.Output("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    const uint32_t data = arg_uint32(args, 1);
    const int32_t cx = arg_int32(args, 2), cy = arg_int32(args, 3);
    // Cells outside the map are refused without a message.
    if (cx < 0 || cy < 0 || cx >= map->width || cy >= map->height) return;
    const CBackground* set = Tileset(*map);
    // The check uses the masked index, so orientation flags do not count against the limit; a
    // tileset of 4 tiles accepts 0 to 3. Without a valid tileset there is no limit to compare
    // with, and the data is stored unchecked.
    if (set != nullptr && masked_index(*map, data) >= uint32_t(set->tile_count))
        return DebugConsole.Output("tilemap_set() - tile index outside tile set size\n");
    // Cells are stored row by row: in a map 10 wide, column 3 of row 2 is cell 23. Widening to
    // size_t before multiplying keeps a large map from overflowing int32_t.
    map->cells[size_t(cy) * size_t(map->width) + size_t(cx)] = data;
    result_set_bool(result, true);
}

BUILTIN_ROUTINE(tilemap_set_at_pixel) {
    result_set_bool(result, false);
    if (argc != 4) return layer_report("tilemap_set_at_pixel");
    CTilemapElement* map = tilemap(args);
    if (map == nullptr || map->layer == nullptr)
        return DebugConsole.Output("tilemap_set_at_pixel() - couldn't find specified tilemap\n");
    if (map->cells.empty()) return layer_report("tilemap_set_at_pixel() - tilemap element corrupted\n", "");
    // Unlike tilemap_set, this cannot go on without a tileset, since the tile size is what turns a
    // pixel into a cell.
    const CBackground* set = Tileset(*map);
    if (set == nullptr)
        return layer_report("tilemap_set_at_pixel() - could not find tileset for this map\n", "");
    int32_t cx = 0, cy = 0;
    // A pixel outside the map is ignored quietly and the result stays false.
    if (!cell_at(*map, *set, arg_float(args, 2), arg_float(args, 3), &cx, &cy)) return;
    const uint32_t data = arg_uint32(args, 1);
    if (masked_index(*map, data) >= uint32_t(set->tile_count))
        return DebugConsole.Output("tilemap_set_at_pixel() - tile index outside tile set count\n");
    map->cells[size_t(Clamp(cy, map->height)) * size_t(map->width) + size_t(Clamp(cx, map->width))] = data;
    result_set_bool(result, true);
}

BUILTIN_ROUTINE(tilemap_get) {
    if (!layer_count(result, -1, argc, 3, "tilemap_get")) return;
    const CTilemapElement* map = tilemap(args);
    if (map == nullptr) return DebugConsole.Output("tilemap_get() - couldn't find specified tilemap\n");
    if (map->cells.empty()) return layer_report("tilemap_get() - tilemap element corrupted", "");
    const int32_t cx = arg_int32(args, 1), cy = arg_int32(args, 2);
    if (cx < 0 || cy < 0 || cx >= map->width || cy >= map->height) return;
    // The whole cell is returned, flags included and no mask applied. It is converted as unsigned,
    // so a cell of 0x80000000 reads as 2147483648 here, not as a negative number.
    result_set_real(result, double(map->cells[size_t(cy) * size_t(map->width) + size_t(cx)]));
}

namespace {
// The three pixel queries: the cell's data, or its unclamped column or row.
void at_pixel(ScriptValue& result, int argc, ScriptValue* args, int what, const char* name) {
    if (!layer_count(result, -1, argc, 3, name)) return;
    const CTilemapElement* map = tilemap(args);
    if (map == nullptr || map->layer == nullptr)
        return DebugConsole.Output("%s() - couldn't find specified tilemap\n", name);
    if (map->cells.empty()) return layer_report(name, "() - tilemap element corrupted");
    const CBackground* set = Tileset(*map);
    if (set == nullptr) return layer_report(name, "() - could not find tileset for this map");
    int32_t cx = 0, cy = 0;
    if (!cell_at(*map, *set, arg_float(args, 1), arg_float(args, 2), &cx, &cy)) return;
    if (what == 1) return result_set_real(result, cx);
    if (what == 2) return result_set_real(result, cy);
    // Only this lookup clamps, because here the column and row become an index that must stay
    // inside cells.
    result_set_real(
        result,
        double(
            map->cells[size_t(Clamp(cy, map->height)) * size_t(map->width) + size_t(Clamp(cx, map->width))]));
}
}  // namespace

BUILTIN_ROUTINE(tilemap_get_at_pixel) {
    at_pixel(result, argc, args, 0, "tilemap_get_at_pixel");
}
BUILTIN_ROUTINE(tilemap_get_cell_x_at_pixel) {
    at_pixel(result, argc, args, 1, "tilemap_get_cell_x_at_pixel");
}
BUILTIN_ROUTINE(tilemap_get_cell_y_at_pixel) {
    at_pixel(result, argc, args, 2, "tilemap_get_cell_y_at_pixel");
}

BUILTIN_ROUTINE(tilemap_clear) {
    if (!layer_count(result, -1, argc, 2, "tilemap_clear")) return;
    CTilemapElement* map = tilemap(args);
    if (map == nullptr || map->layer == nullptr) return;
    if (map->cells.empty()) return layer_report("tilemap_clear() - tilemap element corrupted", "");
    // The value goes into the cells as given, without the check against the tileset's tile count
    // that tilemap_set makes. Clearing with 0 makes all cells empty.
    const uint32_t data = uint32_t(arg_int32(args, 1));
    for (uint32_t& cell : map->cells) cell = data;
}

BUILTIN_ROUTINE(draw_tilemap) {
    if (!layer_count(result, -1, argc, 3, "draw_tilemap")) return;
    const CTilemapElement* map = tilemap(args);
    if (map == nullptr) return DebugConsole.Output("draw_tilemap() - couldn't find specified tilemap\n");
    if (map->cells.empty()) return layer_report("draw_tilemap() - tilemap element corrupted", "");
    // Drawing takes the depth of the calling instance; with no instance the depth in effect is
    // left alone.
    if (self != nullptr) d3d_set_depth_direct(self->depth());
    draw_tilemap_direct(ViewBounds{0, 0, 0, 0}, nullptr, *map, arg_float(args, 1), arg_float(args, 2));
}

BUILTIN_ROUTINE(draw_tile) {
    if (!layer_count(result, -1, argc, 5, "draw_tile")) return;
    const int32_t index = arg_int32(args, 0);
    const CBackground* set = Background_IsValid(index) ? Background_Get(index) : nullptr;
    if (set == nullptr) return DebugConsole.Output("draw_tile() - couldn't find specified tilemap\n");
    const uint32_t data = arg_uint32(args, 1);
    // The first argument is a tileset rather than a map, so there is no map mask to apply, and the
    // global mask is not part of this check either.
    if ((data & kIndexBits) >= uint32_t(set->tile_count))
        return DebugConsole.Output("draw_tile() - tile index outside tile set count\n");
    if (self != nullptr) d3d_set_depth_direct(self->depth());
    draw_tile_direct(set, data, arg_int32(args, 2), arg_float(args, 3), arg_float(args, 4));
}

BUILTIN_ROUTINE(tilemap_set_mask) {
    if (!layer_count(result, -1, argc, 2, "tilemap_set_mask")) return;
    // The mask limits which index bits count in the range checks of later writes; cells already
    // stored keep their data.
    if (CTilemapElement* map = tilemap(args))
        map->mask = arg_uint32(args, 1);
    else
        DebugConsole.Output("tilemap_set_mask() - couldn't find specified tilemap\n");
}
BUILTIN_ROUTINE(tilemap_get_mask) {
    if (!layer_count(result, -1, argc, 1, "tilemap_get_mask")) return;
    if (const CTilemapElement* map = tilemap(args))
        result_set_real(result, double(map->mask));
    else
        DebugConsole.Output("tilemap_get_mask() - couldn't find specified tilemap\n");
}
BUILTIN_ROUTINE(tilemap_get_frame) {
    if (!layer_count(result, -1, argc, 1, "tilemap_get_frame")) return;
    // The frame is advanced by room_update_layers and may be fractional, such as 1.5 halfway
    // through the second frame.
    if (const CTilemapElement* map = tilemap(args))
        result_set_real(result, double(map->frame));
    else
        DebugConsole.Output("tilemap_get_frame() - couldn't find specified tilemap\n");
}
