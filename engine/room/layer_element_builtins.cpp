// Built-ins on the background, sprite and tile elements of layers.

#include <cmath>

#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/room/layer_builtin_support.h"
#include "engine/room/layer_builtins.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"

namespace {

// Answers the data block rather than the element, so the setters and getters below reach its
// fields through e-> just as they do for sprites and tiles. Null when no background was found, or
// when the element has no data. The cast relies on layer_element_argument honouring the kind it is
// given.
BackgroundElementData* Background(ScriptValue* args) {
    auto* e = static_cast<CBackgroundElement*>(layer_element_argument(args, kLayerBackground));
    return e != nullptr ? e->data.get() : nullptr;
}
// A null passes through the cast unchanged, so callers test the pointer before use. The kind given
// here must match the cast type, or later field writes would land in an object of another class.
CSpriteElement* Sprite(ScriptValue* args) {
    return static_cast<CSpriteElement*>(layer_element_argument(args, kLayerSprite));
}
CTileElement* Tile(ScriptValue* args) {
    return static_cast<CTileElement*>(layer_element_argument(args, kLayerTile));
}

// 1 when the layer's first element of the id is of the kind.
void Exists(ScriptValue& result, int argc, ScriptValue* args, int32_t kind, const char* name) {
    if (!layer_count(result, 0, argc, 2, name)) return;
    CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    // A missing layer needs no test of its own: layer_find_element_by_id answers null for a null
    // layer, and the result becomes 0. The kind is compared after the search, so the id of a
    // sprite gives 0 when a tile was asked for.
    const CLayerElement* e = layer_find_element_by_id(layer, arg_int32(args, 1));
    result_set_real(result, e != nullptr && e->kind == kind ? 1 : 0);
}

// Inserts a new element into the layer of the first argument; its id, or the console text.
void Create(ScriptValue& result, ScriptValue* args, CLayerElement* element, const char* missing) {
    // Takes ownership of element: it ends up either linked into a layer or freed, so callers must
    // not touch it after this call.
    CRoom* room = layer_target_room();
    CRoomLayer* layer = layer_from_argument(room, &args[0]);
    if (layer == nullptr) {
        // The caller built the element before the layer was looked up and nothing else holds it,
        // so it would leak if it were not freed here. The result stays as layer_count left it.
        delete element;
        DebugConsole.Output("%s", missing);
        return;
    }
    // Only an element of the running room gets its runtime state now. In another target room it
    // stays unready, and room_layers_start builds it when that room starts.
    result_set_real(result, layer_insert_element(room, layer, element, room == Run_Room));
}

}  // namespace

// ---- background elements ----

BUILTIN_ROUTINE(layer_background_get_id) {
    if (!layer_count(result, -1, argc, 1, "layer_background_get_id")) return;
    CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    // The element wanted is the one that carries the layer's own name, compared without regard to
    // case. A missing or unnamed layer yields no element.
    const CLayerElement* e =
        layer != nullptr && layer->named ? layer_find_element_by_name(layer, layer->name.c_str()) : nullptr;
    // Without a match of the right kind nothing is written, so the result stays as layer_count
    // left it.
    if (e != nullptr && e->kind == kLayerBackground) result_set_real(result, e->id);
}
BUILTIN_ROUTINE(layer_background_exists) {
    Exists(result, argc, args, kLayerBackground, "layer_background_exists");
}
BUILTIN_ROUTINE(layer_background_create) {
    if (!layer_count(result, -1, argc, 2, "layer_background_create")) return;
    auto* e = new CBackgroundElement;
    // The data block must exist before the element is handed on, since Background answers null
    // without it and the setters would then do nothing. Only the sprite comes from the arguments;
    // the other fields keep the values they were constructed with.
    e->data = std::make_unique<BackgroundElementData>();
    e->data->sprite = arg_int32(args, 1);
    Create(result, args, e, "layer_background_create() - could not find specified layer in current room");
}
BUILTIN_ROUTINE(layer_background_destroy) {
    // The same helper serves the sprite and tile destroy built-ins, and it is given no kind to
    // match.
    if (layer_count(result, -1, argc, 1, "layer_background_destroy")) layer_destroy_element_argument(args);
}

// Defines a two-argument setter: find turns the first argument into the element, and value, which
// reads the second, is evaluated only when one was found. Beyond the conversion there is no range
// check. For example, layer_sprite_x called with an id and 32 runs Sprite(args) and stores 32 in
// that element's x.
#define ELEMENT_SET(fn, find, field, value, text)            \
    BUILTIN_ROUTINE(fn) {                                    \
        if (!layer_count(result, -1, argc, 2, text)) return; \
        if (auto* e = find(args)) e->field = value;          \
    }
// Defines a one-argument getter. The expression is written in terms of e, so renaming that
// variable breaks the uses below. Each branch is cast to double on its own: with a uint32_t
// expression and a fallback of -1, a plain conditional would first turn the -1 into 4294967295.
#define ELEMENT_GET(fn, find, fallback, expression, text)                              \
    BUILTIN_ROUTINE(fn) {                                                              \
        if (!layer_count(result, -1, argc, 1, text)) return;                           \
        const auto* e = find(args);                                                    \
        result_set_real(result, e != nullptr ? double(expression) : double(fallback)); \
    }

// Changing the sprite, by either of the two built-ins that do so, leaves image_index and
// image_speed as they were. Blend is stored through uint32_t and read back through int32_t, so a
// script that sets -1 also reads -1. For a missing background the getters answer 1 for visible and
// the scales, -1 for sprite and index, and 0 for the rest.
ELEMENT_SET(layer_background_visible, Background, visible, arg_bool(args, 1), "layer_background_visible")
ELEMENT_SET(layer_background_htiled, Background, htiled, arg_bool(args, 1), "layer_background_htiled")
ELEMENT_SET(layer_background_vtiled, Background, vtiled, arg_bool(args, 1), "layer_background_vtiled")
ELEMENT_SET(layer_background_stretch, Background, stretch, arg_bool(args, 1), "layer_background_stretch")
ELEMENT_SET(layer_background_xscale, Background, xscale, arg_float(args, 1), "layer_background_xscale")
ELEMENT_SET(layer_background_yscale, Background, yscale, arg_float(args, 1), "layer_background_yscale")
ELEMENT_SET(layer_background_blend, Background, blend, uint32_t(arg_int32(args, 1)), "layer_background_blend")
ELEMENT_SET(layer_background_alpha, Background, alpha, arg_float(args, 1), "layer_background_alpha")
ELEMENT_SET(layer_background_index, Background, image_index, arg_float(args, 1), "layer_background_index")
ELEMENT_SET(layer_background_speed, Background, image_speed, arg_float(args, 1), "layer_background_speed")
ELEMENT_SET(layer_background_sprite, Background, sprite, arg_int32(args, 1), "layer_background_sprite")
ELEMENT_SET(layer_background_change, Background, sprite, arg_int32(args, 1), "layer_background_change")
ELEMENT_GET(layer_background_get_visible, Background, 1, e->visible ? 1 : 0, "layer_background_get_visible")
ELEMENT_GET(layer_background_get_sprite, Background, -1, e->sprite, "layer_background_get_sprite")
ELEMENT_GET(layer_background_get_htiled, Background, 0, e->htiled ? 1 : 0, "layer_background_get_htiled")
ELEMENT_GET(layer_background_get_vtiled, Background, 0, e->vtiled ? 1 : 0, "layer_background_get_vtiled")
ELEMENT_GET(layer_background_get_stretch, Background, 0, e->stretch ? 1 : 0, "layer_background_get_stretch")
ELEMENT_GET(layer_background_get_xscale, Background, 1, e->xscale, "layer_background_get_xscale")
ELEMENT_GET(layer_background_get_yscale, Background, 1, e->yscale, "layer_background_get_yscale")
ELEMENT_GET(layer_background_get_blend, Background, 0, int32_t(e->blend), "layer_background_get_blend")
ELEMENT_GET(layer_background_get_alpha, Background, 0, e->alpha, "layer_background_get_alpha")
ELEMENT_GET(layer_background_get_index, Background, -1, e->image_index, "layer_background_get_index")
ELEMENT_GET(layer_background_get_speed, Background, 0, e->image_speed, "layer_background_get_speed")

// ---- sprite elements ----

BUILTIN_ROUTINE(layer_sprite_get_id) {
    if (!layer_count(result, -1, argc, 2, "layer_sprite_get_id")) return;
    CRoomLayer* layer = layer_from_argument(layer_target_room(), &args[0]);
    // The name comes from the script here, not from the layer as in layer_background_get_id. The
    // search ends at the first element of that name, and only then is its kind compared.
    const CLayerElement* e = layer_find_element_by_name(layer, arg_string(args, 1));
    if (e != nullptr && e->kind == kLayerSprite) result_set_real(result, e->id);
}
BUILTIN_ROUTINE(layer_sprite_exists) {
    Exists(result, argc, args, kLayerSprite, "layer_sprite_exists");
}
BUILTIN_ROUTINE(layer_sprite_create) {
    if (!layer_count(result, -1, argc, 4, "layer_sprite_create")) return;
    auto* e = new CSpriteElement;
    // The first argument is left to Create, which looks up the layer from it. Fields not set here,
    // such as the scales and alpha, keep the values they were constructed with.
    e->x = arg_float(args, 1);
    e->y = arg_float(args, 2);
    e->sprite = arg_int32(args, 3);
    Create(result, args, e, "layer_sprite_create() - could not find specified layer in current room\n");
}
BUILTIN_ROUTINE(layer_sprite_destroy) {
    if (layer_count(result, -1, argc, 1, "layer_sprite_destroy")) layer_destroy_element_argument(args);
}
// As with backgrounds, a new sprite does not reset the image index or speed. For a missing element
// the getters answer -1 for sprite and index, 1 for the scales and 0 for the rest, so a script
// cannot tell a missing element from one at position 0.
ELEMENT_SET(layer_sprite_change, Sprite, sprite, arg_int32(args, 1), "layer_sprite_change")
ELEMENT_SET(layer_sprite_index, Sprite, image_index, arg_float(args, 1), "layer_sprite_index")
ELEMENT_SET(layer_sprite_speed, Sprite, image_speed, arg_float(args, 1), "layer_sprite_speed")
ELEMENT_SET(layer_sprite_xscale, Sprite, xscale, arg_float(args, 1), "layer_sprite_xscale")
ELEMENT_SET(layer_sprite_yscale, Sprite, yscale, arg_float(args, 1), "layer_sprite_yscale")
ELEMENT_SET(layer_sprite_angle, Sprite, angle, arg_float(args, 1), "layer_sprite_angle")
ELEMENT_SET(layer_sprite_blend, Sprite, blend, uint32_t(arg_int32(args, 1)), "layer_sprite_blend")
ELEMENT_SET(layer_sprite_alpha, Sprite, alpha, arg_float(args, 1), "layer_sprite_alpha")
ELEMENT_SET(layer_sprite_x, Sprite, x, arg_float(args, 1), "layer_sprite_x")
ELEMENT_SET(layer_sprite_y, Sprite, y, arg_float(args, 1), "layer_sprite_y")
ELEMENT_GET(layer_sprite_get_sprite, Sprite, -1, e->sprite, "layer_sprite_get_sprite")
ELEMENT_GET(layer_sprite_get_index, Sprite, -1, e->image_index, "layer_sprite_get_index")
ELEMENT_GET(layer_sprite_get_speed, Sprite, 0, e->image_speed, "layer_sprite_get_speed")
ELEMENT_GET(layer_sprite_get_xscale, Sprite, 1, e->xscale, "layer_sprite_get_xscale")
ELEMENT_GET(layer_sprite_get_yscale, Sprite, 1, e->yscale, "layer_sprite_get_yscale")
ELEMENT_GET(layer_sprite_get_angle, Sprite, 0, e->angle, "layer_sprite_get_angle")
ELEMENT_GET(layer_sprite_get_blend, Sprite, 0, e->blend, "layer_sprite_get_blend")
ELEMENT_GET(layer_sprite_get_alpha, Sprite, 0, e->alpha, "layer_sprite_get_alpha")
ELEMENT_GET(layer_sprite_get_x, Sprite, 0, e->x, "layer_sprite_get_x")
ELEMENT_GET(layer_sprite_get_y, Sprite, 0, e->y, "layer_sprite_get_y")

// ---- tile elements ----

BUILTIN_ROUTINE(layer_tile_exists) {
    // Two argument counts are valid, so layer_count, which takes a single count, does not fit; the
    // default of 0 is set by hand before the check so that a wrong count also answers 0.
    result_set_real(result, 0);
    if (argc != 1 && argc != 2) return layer_report("layer_tile_exists() - takes one or two parameters", "");
    CRoom* room = layer_target_room();
    if (argc == 1) {
        // The one-argument form searches the whole room through its element map and accepts an
        // element of any kind.
        result_set_real(result, room_find_element(room, arg_int32(args, 0)) != nullptr ? 1 : 0);
        return;
    }
    // The two-argument form looks only in the given layer and also requires the element to be a
    // tile. A missing layer ends as 0, since the search accepts null.
    const CLayerElement* e =
        layer_find_element_by_id(layer_from_argument(room, &args[0]), arg_int32(args, 1));
    result_set_real(result, e != nullptr && e->kind == kLayerTile ? 1 : 0);
}
BUILTIN_ROUTINE(layer_tile_create) {
    if (!layer_count(result, -1, argc, 8, "layer_tile_create")) return;
    auto* e = new CTileElement;
    e->x = arg_float(args, 1);
    e->y = arg_float(args, 2);
    e->sprite = arg_int32(args, 3);
    // The four region values are stored as given, without being compared to the size of the
    // sprite.
    e->left = arg_int32(args, 4);
    e->top = arg_int32(args, 5);
    e->width = arg_int32(args, 6);
    e->height = arg_int32(args, 7);
    e->visible = true;
    Create(result, args, e, "layer_tile_create() - could not find specified layer in current room\n");
}
BUILTIN_ROUTINE(layer_tile_destroy) {
    if (layer_count(result, -1, argc, 1, "layer_tile_destroy")) layer_destroy_element_argument(args);
}
// Tile blend is read as a float. The step through int64_t matters for negative values: converting
// a negative floating value straight to uint32_t is undefined, whereas -1 as int64_t wraps to
// 4294967295. Tile visibility is true for any value other than 0, so 0.4 shows the tile.
ELEMENT_SET(layer_tile_change, Tile, sprite, arg_int32(args, 1), "\"layer_tile_change\"")
ELEMENT_SET(layer_tile_xscale, Tile, xscale, arg_float(args, 1), "\"layer_tile_xscale\"")
ELEMENT_SET(layer_tile_yscale, Tile, yscale, arg_float(args, 1), "\"layer_tile_yscale\"")
ELEMENT_SET(layer_tile_blend, Tile, blend, uint32_t(int64_t(std::trunc(double(arg_float(args, 1))))),
            "\"layer_tile_blend\"")
ELEMENT_SET(layer_tile_alpha, Tile, alpha, arg_float(args, 1), "\"layer_tile_alpha\"")
ELEMENT_SET(layer_tile_x, Tile, x, arg_float(args, 1), "\"layer_tile_x\"")
ELEMENT_SET(layer_tile_y, Tile, y, arg_float(args, 1), "\"layer_tile_y\"")
ELEMENT_SET(layer_tile_visible, Tile, visible, arg_float(args, 1) != 0, "\"layer_tile_visible\"")
BUILTIN_ROUTINE(layer_tile_region) {
    if (!layer_count(result, -1, argc, 5, "layer_tile_region")) return;
    if (CTileElement* e = Tile(args)) {
        // The region is replaced as a whole; position, scale and sprite are not touched.
        e->left = arg_int32(args, 1);
        e->top = arg_int32(args, 2);
        e->width = arg_int32(args, 3);
        e->height = arg_int32(args, 4);
    }
}
// A missing tile reads as not visible, while a missing background reads as visible. The sprite
// falls back to -1, the scales to 1 and the rest to 0.
ELEMENT_GET(layer_tile_get_sprite, Tile, -1, e->sprite, "\"layer_tile_get_sprite\"")
ELEMENT_GET(layer_tile_get_xscale, Tile, 1, e->xscale, "\"layer_tile_get_xscale\"")
ELEMENT_GET(layer_tile_get_yscale, Tile, 1, e->yscale, "\"layer_tile_get_yscale\"")
ELEMENT_GET(layer_tile_get_blend, Tile, 0, e->blend, "\"layer_tile_get_blend\"")
ELEMENT_GET(layer_tile_get_alpha, Tile, 0, e->alpha, "\"layer_tile_get_alpha\"")
ELEMENT_GET(layer_tile_get_x, Tile, 0, e->x, "\"layer_tile_get_x\"")
ELEMENT_GET(layer_tile_get_y, Tile, 0, e->y, "\"layer_tile_get_y\"")
ELEMENT_GET(layer_tile_get_visible, Tile, 0, e->visible ? 1 : 0, "\"layer_tile_get_visible\"")
BUILTIN_ROUTINE(layer_tile_get_region) {
    if (!layer_count(result, -1, argc, 1, "layer_tile_get_region")) return;
    if (const CTileElement* e = Tile(args)) {
        // The order matches arguments 1 to 4 of layer_tile_region, so a script can hand the values
        // back in the same order. When no tile is found the result stays as layer_count left it.
        const int32_t region[] = {e->left, e->top, e->width, e->height};
        layer_result_ids(result, region, 4);
    }
}
#undef ELEMENT_SET
#undef ELEMENT_GET
