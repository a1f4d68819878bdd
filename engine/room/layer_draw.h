#pragma once
// Drawing a room's layers: each visible layer from the largest depth, its begin and end scripts
// and shader around its elements, and the drawer of each element kind; and the tile drawers that
// the tilemap built-ins share.

#include <cstdint>

struct ViewBounds;
struct CRoomLayer;
struct CTilemapElement;
class CBackground;

void draw_layers(const ViewBounds& bounds);
// The Draw event of subtype for the instances of the visible layers, largest depth first; with
// clear, the target is cleared to the window colour before the first event. Answers whether it
// cleared.
bool perform_layer_draw_event(const ViewBounds& bounds, int32_t subtype, bool clear);
// A tilemap at its element's position plus the layer's offsets, or at (x, y) without a layer.
void draw_tilemap_direct(const ViewBounds& bounds, const CRoomLayer* layer, const CTilemapElement& map,
                         float x, float y);
// One tile of a tile set at (x, y).
void draw_tile_direct(const CBackground* set, uint32_t data, int32_t frame, float x, float y);
// Runs a layer's begin or end script (-1: nothing) on the layer-script instance.
void run_layer_script(int32_t layer, int32_t script, int32_t type, int32_t number);
