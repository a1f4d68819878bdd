/*
 * Draws the current room's layers from the tail of the list to its head, so layers nearer the head
 * come out on top. A visible layer is framed by its shader and its begin and end scripts.
 * draw_layers draws elements of the known kinds, while perform_layer_draw_event runs one draw
 * subtype for instance elements alone. Tilemaps and single tiles share a path: animated_id turns a
 * cell's index into a tile, and tileset_texture_info decides between batched triangles and one
 * draw call per cell. Vertices are queued, so the code flushes before it changes shaders or
 * transforms.
 */
#include "engine/room/layer_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/background/background.h"
#include "engine/background/background_table.h"
#include "engine/code/current_event.h"
#include "engine/event/event_dispatch.h"
#include "engine/graphics/colour.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/shader_selection.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/object/instance.h"
#include "engine/particle/particle_draw.h"
#include "engine/room/layer_instances.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/room/room_draw.h"
#include "engine/room/room_state.h"
#include "engine/script/script_table.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/sprite/sprite_table.h"
#include "platform/window/game_window.h"

namespace {

constexpr int32_t kEventDraw = 8;
constexpr int kTriangleStrip = 5;

// An invalid index gives null, which callers take as nothing to draw, except the background, which
// then fills with its colour.
const CSprite* SpriteOf(int32_t index) {
    return Sprite_IsValid(index) ? Sprite_Get(index) : nullptr;
}

// Returns whether a shader was set, and the caller must call reset_shader only in that case. An
// index of -1 or an unknown shader leaves the current one in place.
bool select_shader(int32_t index) {
    ShaderRecord* shader = index != -1 ? Shader_Get(index) : nullptr;
    if (shader == nullptr) return false;
    // Vertices queued so far belong to the previous shader and have to go out before it changes.
    GraphicsFlush();
    Shader_SetPending(shader);
    Shader_ApplyPending();
    return true;
}

// Flushes first so that the layer's own vertices are still drawn with its shader.
void reset_shader() {
    GraphicsFlush();
    Shader_SetPending(nullptr);
    Shader_ApplyPending();
}

void draw_background_element(const ViewBounds& b, const CRoomLayer& layer, const BackgroundElementData& d) {
    if (!d.visible) return;
    const CSprite* sprite = SpriteOf(d.sprite);
    if (sprite == nullptr) {
        // No sprite: the colour fills the whole target, whatever the view.
        float world[16], view[16], projection[16], identity[16];
        // With the three transforms set to identity, vertex positions are clip coordinates, so -1
        // to 1 spans the target. The old ones are saved for restoring below.
        get_transform_matrix(kSlotWorld, world);
        get_transform_matrix(kSlotView, view);
        get_transform_matrix(kSlotProjection, projection);
        matrix_set_identity(identity);
        for (int slot : {kSlotWorld, kSlotView, kSlotProjection}) set_transform_matrix(slot, identity);
        const uint32_t argb =
            colour_to_argb_alpha_byte(d.blend & 0xFFFFFF, uint32_t(colour_byte_from_unit(double(d.alpha))));
        // The previous setting is kept and put back, as it may already have been off.
        const bool culling = transforms_culling_off();
        transforms_set_culling_off(true);
        // If no vertices can be had, only the fill is lost; the state below is still restored.
        if (auto* v = static_cast<VertexTextured*>(
                batch_alloc_vertices(kTriangleStrip, blank_texture_device(), kVertexKindTextured, 4))) {
            v[0] = {-1, -1, 1, argb, 0, 0};
            v[1] = {-1, 1, 1, argb, 0, 1};
            v[2] = {1, -1, 1, argb, 1, 0};
            v[3] = {1, 1, 1, argb, 1, 1};
        }
        // The quad is only queued until now. Restoring the matrices before this flush would draw
        // it with the view's transforms.
        GraphicsFlush();
        transforms_set_culling_off(culling);
        set_transform_matrix(kSlotWorld, world);
        set_transform_matrix(kSlotView, view);
        // The saved projection already carries the half-pixel correction.
        set_transform_matrix_uncorrected(kSlotProjection, projection);
        return;
    }
    // Stretching replaces the element's own scale: a 256 pixel wide sprite in a 1024 pixel wide
    // room gets 4. A sprite side of 0 keeps the stored scale, which avoids a division by zero.
    float xs = d.xscale, ys = d.yscale;
    if (d.stretch && Run_Room != nullptr) {
        const float w = float(sprite->width), h = float(sprite->height);
        if (w > 0) xs = float(Run_Room->width) / w;
        if (h > 0) ys = float(Run_Room->height) / h;
    }
    // Drawn from the image's corner.
    CSprite& s = const_cast<CSprite&>(*sprite);
    // The sprite is shared with everything else that draws it, so its origin is zeroed only for
    // this call and put back straight after.
    const int32_t ox = s.xorigin, oy = s.yorigin;
    s.xorigin = s.yorigin = 0;
    // The view edges are passed on as a corner and a size. The image index is cut to a whole
    // frame, so 2.9 shows frame 2.
    s.draw_tiled_ext(int32_t(d.image_index), layer.x, layer.y, xs, ys, d.htiled, d.vtiled, float(b.left),
                     float(b.top), float(b.right - b.left), float(b.bottom - b.top), int32_t(d.blend),
                     d.alpha);
    s.xorigin = ox, s.yorigin = oy;
}

// Null covers an element whose instance is not there. An instance without an object is skipped
// too, as it has no handler to look up.
void draw_instance_element(CInstance* i, HandlerCache& draw) {
    if (i == nullptr || i->destroyed || i->marked() || i->deactivated() || !i->visible() ||
        i->object == nullptr)
        return;
    room_draw_instance(i, draw);
}

void draw_sprite_element(const CRoomLayer& layer, const CSpriteElement& e) {
    if (const CSprite* sprite = SpriteOf(e.sprite))
        SpriteDraw(*sprite, int32_t(e.image_index), e.x + layer.x, e.y + layer.y, e.xscale, e.yscale, e.angle,
                   int32_t(e.blend), e.alpha);
}

void draw_tile_element(const ViewBounds& b, const CRoomLayer& layer, const CTileElement& t) {
    const CSprite* sprite = t.visible ? SpriteOf(t.sprite) : nullptr;
    if (sprite == nullptr) return;
    const float x = t.x + layer.x, y = t.y + layer.y;
    const float x2 = x + float(t.width) * t.xscale, y2 = y + float(t.height) * t.yscale;
    // A negative scale puts the far corner before the near one: x 100, width 32 and scale -1 give
    // 68, so the span is 68 to 100. Sorting the corners keeps the view test right for mirrored
    // tiles.
    const float min_x = std::fmin(x, x2), max_x = std::fmax(x, x2);
    const float min_y = std::fmin(y, y2), max_y = std::fmax(y, y2);
    // The comparisons include equality, so a tile that just touches the view's edge is still
    // drawn.
    if (float(b.right) >= min_x && float(b.bottom) >= min_y && max_x >= float(b.left) &&
        max_y >= float(b.top))
        sprite->draw_part_ext(0, float(t.left), float(t.top), float(t.width), float(t.height), x, y, t.xscale,
                              t.yscale, int32_t(t.blend), t.alpha);
}

// The tile id a tile index shows at a frame; 0 (nothing) outside the tile set's table.
uint32_t animated_id(const CBackground& set, uint32_t index, int32_t frame) {
    if (set.tile_data == nullptr || set.tile_frames <= 0 || index >= uint32_t(set.tile_count) || frame < 0 ||
        frame >= set.tile_frames)
        return 0;
    // The table holds tile_frames entries of four bytes per index. With 4 frames, index 3 at frame
    // 2 is entry 14, at byte 56.
    const uint8_t* p = set.tile_data + 4 * (size_t(index) * size_t(set.tile_frames) + size_t(frame));
    // Built byte by byte, lowest first, so neither the table's alignment nor the machine's byte
    // order matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Where a tile set's tiles lie on its texture, for the batched path.
struct TilesetTexture {
    DeviceTexture* texture = nullptr;  // null: nothing can be drawn
    float u0 = 0, v0 = 0;              // the first tile's corner
    float du = 0, dv = 0;              // one tile's size
    float step_u = 0, step_v = 0;      // from one tile to the next
    float xscale = 1, yscale = 1;      // the image's scale on its page
    bool batched = false;              // false: a trimmed image, drawn tile by tile
};

// Three outcomes: no texture, when nothing can be drawn; texture and scale only, with batched
// false; or the full coordinates for batching. Callers must test the texture first, then batched.
TilesetTexture tileset_texture_info(const CBackground* set) {
    TilesetTexture t;
    if (set == nullptr) return t;
    const float bx = float(set->tile_border_x), by = float(set->tile_border_y);
    const float tw = float(set->tile_width), th = float(set->tile_height);
    const TexturePageEntry* e = set->get_page_entry();
    const TextureRecord* r = GR_Texture_GetRecord(e != nullptr ? e->texture : set->get_texture());
    if (r == nullptr || r->texture == nullptr) return t;
    t.texture = r->texture;
    if (e == nullptr) {
        t.du = tw * r->texel_w, t.dv = th * r->texel_h;
        t.u0 = bx * r->texel_w, t.v0 = by * r->texel_h;
    } else {
        // Set before the early return because draw_cell needs the scale for trimmed images as
        // well. An image 1024 wide stored 512 wide on its page gives 0.5.
        if (e->bounding_w > 0) t.xscale = float(e->source_w) / float(e->bounding_w);
        if (e->bounding_h > 0) t.yscale = float(e->source_h) / float(e->bounding_h);
        // When the stored part does not fill the image's bounds, a tile's place cannot be found by
        // counting even steps from one corner.
        if (e->target_x != 0 || e->target_y != 0 || e->target_w != e->bounding_w ||
            e->target_h != e->bounding_h)
            return t;
        t.du = tw * r->texel_w * t.xscale, t.dv = th * r->texel_h * t.yscale;
        t.u0 = float(e->source_x) * r->texel_w + bx * r->texel_w * t.xscale;
        t.v0 = float(e->source_y) * r->texel_h + by * r->texel_h * t.yscale;
    }
    // A tile has a border on both sides, so the step is the tile plus two borders: 32 plus 2 times
    // 2 makes 36 texels, or 18 at a page scale of 0.5.
    t.step_u = 2 * bx * r->texel_w * t.xscale + t.du;
    t.step_v = 2 * by * r->texel_h * t.yscale + t.dv;
    t.batched = true;
    return t;
}

// Reserves vertices for tiles in blocks and gives back what a block did not use.
class tile_writer {
public:
    // Reserves nothing yet; the first put does, so a map with only empty cells takes no vertices.
    explicit tile_writer(DeviceTexture* texture) : texture_(texture) {}
    ~tile_writer() {
        // Vertices reserved but never written would otherwise stay in the batch and be drawn. The
        // writer must therefore be the only one reserving until it is destroyed.
        if (left_ > 0) batch_unreserve_vertices(6 * left_);
    }
    // A copy would hand the same unused vertices back a second time.
    tile_writer(const tile_writer&) = delete;
    tile_writer& operator=(const tile_writer&) = delete;

    // One tile of the id (cell word bits: 28 mirror, 29 flip, 30 rotate) over (x, y)-(x2, y2).
    void put(const TilesetTexture& t, uint32_t columns, uint32_t word, uint32_t id, float x, float y,
             float x2, float y2, int64_t remaining) {
        if (left_ == 0) {
            // The remaining count is an upper bound, as empty cells use no vertices. With 20000
            // cells left, the first block holds 10922 tiles and a later put reserves again once it
            // is used up.
            const int64_t n = std::min<int64_t>(std::max<int64_t>(remaining, 1), kMaxTiles);
            v_ = static_cast<VertexTextured*>(
                batch_alloc_vertices(kTriangleList, texture_, kVertexKindTextured, int(6 * n)));
            // This tile is dropped and left_ stays 0, so the next call tries to reserve again.
            if (v_ == nullptr) return;
            left_ = int32_t(n);
        }
        // Ids run along the rows: id 10 with 4 columns lies in column 2 of row 2. The column count
        // must not be 0, and callers pass at least 1.
        const float ul = float(id % columns) * t.step_u + t.u0, ur = ul + t.du;
        const float vt = float(id / columns) * t.step_v + t.v0, vb = vt + t.dv;
        // Texture corners: top-left, top-right, bottom-left, bottom-right.
        float u[4] = {ul, ur, ul, ur}, v[4] = {vt, vt, vb, vb};
        const auto exchange = [&u, &v](int a, int b) { std::swap(u[a], u[b]), std::swap(v[a], v[b]); };
        // Mirror and flip swap corners before the turn is applied. The order matters, since
        // turning first would make a mirror act on the other axis.
        if ((word & 0x10000000u) != 0) exchange(0, 1), exchange(2, 3);
        if ((word & 0x20000000u) != 0) exchange(0, 2), exchange(1, 3);
        if ((word & 0x40000000u) != 0) {
            // A quarter turn clockwise: each corner shows what the corner before it showed.
            const float cu[4] = {u[2], u[0], u[3], u[1]}, cv[4] = {v[2], v[0], v[3], v[1]};
            std::copy(cu, cu + 4, u), std::copy(cv, cv + 4, v);
        }
        const float z = transforms_depth();
        constexpr uint32_t kWhite = 0xFFFFFFFFu;
        // Two triangles share the diagonal from top-right to bottom-left. The positions stay put;
        // mirror, flip and turn only change which texture corner each one shows.
        v_[0] = {x, y, z, kWhite, u[0], v[0]};
        v_[1] = {x2, y, z, kWhite, u[1], v[1]};
        v_[2] = {x, y2, z, kWhite, u[2], v[2]};
        v_[3] = v_[2];
        v_[4] = v_[1];
        v_[5] = {x2, y2, z, kWhite, u[3], v[3]};
        v_ += 6;
        --left_;
    }

private:
    static constexpr int kTriangleList = 4;
    // Whole tiles only: 10922 tiles take 65532 vertices, keeping a block within 65536.
    static constexpr int64_t kMaxTiles = 65536 / 6;
    DeviceTexture* texture_;
    VertexTextured* v_ = nullptr;
    int32_t left_ = 0;
};

// One cell of a tilemap drawn through the background's part drawing at (cx, cy), the part scaled as
// the image is on its page.
void draw_cell(CBackground& set, const TilesetTexture& t, uint32_t word, uint32_t id, float cx, float cy) {
    const float tw = float(set.tile_width), th = float(set.tile_height);
    // Sizes on the page, used to pick the part, are kept apart from tw and th, the sizes on
    // screen.
    const float ptw = tw * t.xscale, pth = th * t.yscale;
    const float bx = float(set.tile_border_x) * t.xscale, by = float(set.tile_border_y) * t.yscale;
    const uint32_t columns = set.tile_columns > 0 ? uint32_t(set.tile_columns) : 1;
    const float column = float(id % columns), row = float(id / columns);
    const float m = (word & 0x10000000u) != 0 ? -1.0f : 1.0f;
    const float f = (word & 0x20000000u) != 0 ? -1.0f : 1.0f;
    const bool rotate = (word & 0x40000000u) != 0;
    // Mirroring, flipping and turning happen about the drawing point, so it moves to keep the tile
    // inside its cell. A mirrored tile 32 wide starts at cx + 32 and runs left; a plain quarter
    // turn starts at cx + th, because the tile's height then extends to the left.
    const float x = rotate ? cx + th / 2 * (1 + f) : cx + tw / 2 * (1 - m);
    const float y = rotate ? cy + tw / 2 * (1 - m) : cy + th / 2 * (1 - f);
    // Dividing by the page scale undoes it: a part 16 wide at scale 0.5 is drawn 32 wide.
    set.draw_general(bx + (ptw + 2 * bx) * column, by + (pth + 2 * by) * row, ptw, pth, x, y, m / t.xscale,
                     f / t.yscale, rotate ? -90.0f : 0.0f, -1, -1, -1, -1, 1.0f);
}

}  // namespace

// Does nothing for script -1 or when there is no instance to run it on. That instance serves as
// both self and other, and the event object lives until the script has returned.
void run_layer_script(int32_t layer, int32_t script, int32_t type, int32_t number) {
    if (script == -1) return;
    CInstance* self = layer_script_instance();
    if (self == nullptr) return;
    ScopedEvent event(type, number, layer);
    ScriptValue result;
    Script_Run(script, self, self, 0, &result, nullptr);
}

// With a layer, the position is the map's plus the layer's and the x and y arguments are ignored.
// Without one, they are the position and the map's own is ignored.
void draw_tilemap_direct(const ViewBounds& b, const CRoomLayer* layer, const CTilemapElement& map, float x,
                         float y) {
    CBackground* set = Background_IsValid(map.tileset) ? Background_Get(map.tileset) : nullptr;
    // The tile size must be positive because the view test below divides by it.
    if (set == nullptr || set->tile_width <= 0 || set->tile_height <= 0 || map.cells.empty()) return;
    const TilesetTexture t = tileset_texture_info(set);
    if (t.texture == nullptr) return;
    const float ox = layer != nullptr ? map.x + layer->x : x;
    const float oy = layer != nullptr ? map.y + layer->y : y;
    // A bit has to be set in both masks to survive, so clearing bit 28 in either one shows the
    // tiles unmirrored.
    const uint32_t mask = map.mask & g_room.layers.global_tile_mask;
    // The frame is not wrapped here: one outside the tile set's range makes animated_id return 0
    // and nothing is drawn.
    const int32_t frame = int32_t(map.frame);
    const int32_t tw = set->tile_width, th = set->tile_height;
    if (!t.batched) {
        for (int32_t row = 0; row < map.height; ++row)
            for (int32_t column = 0; column < map.width; ++column) {
                const uint32_t word = map.cells[size_t(row) * size_t(map.width) + size_t(column)] & mask;
                // The low 19 bits are the tile index, and 0 marks an empty cell. The mirror, flip
                // and turn bits sit above them.
                const uint32_t index = word & 0x7FFFF;
                if (index == 0) continue;
                const uint32_t id = animated_id(*set, index, frame);
                if (id != 0)
                    draw_cell(*set, t, word, id, float(column) * float(tw) + ox, float(row) * float(th) + oy);
            }
        return;
    }
    // Only the cells inside the view; the built-in without a layer draws them all.
    int32_t first_column = 0, end_column = map.width, first_row = 0, end_row = map.height;
    if (layer != nullptr) {
        // The end is exclusive, and the added tile size includes a column cut by the right edge.
        // For a view from 100 to 420, a map at 0 and tiles 32 wide, the columns are 3 to 13.
        // Clamping to the map keeps the cell lookup in range.
        const int32_t ix = int32_t(ox), iy = int32_t(oy);
        first_column = std::max(0, (b.left - ix) / tw);
        end_column = std::min(map.width, (b.right + tw - ix) / tw);
        first_row = std::max(0, (b.top - iy) / th);
        end_row = std::min(map.height, (b.bottom + th - iy) / th);
    }
    if (end_column <= first_column || end_row <= first_row) return;
    // Lowered in the loop header, so cells skipped by continue count as well and the number stays
    // an upper bound for the writer.
    int64_t remaining = int64_t(end_row - first_row) * int64_t(end_column - first_column);
    const uint32_t columns = set->tile_columns > 0 ? uint32_t(set->tile_columns) : 1;
    tile_writer writer(t.texture);
    for (int32_t row = first_row; row < end_row; ++row)
        for (int32_t column = first_column; column < end_column; ++column, --remaining) {
            const uint32_t word = map.cells[size_t(row) * size_t(map.width) + size_t(column)] & mask;
            const uint32_t index = word & 0x7FFFF;
            if (index == 0) continue;
            const uint32_t id = animated_id(*set, index, frame);
            if (id == 0) continue;
            const float left = float(column) * float(tw) + ox, top = float(row) * float(th) + oy;
            writer.put(t, columns, word, id, left, top, left + float(tw), top + float(th), remaining);
        }
}

// Draws a single tile at a given place, with only the global mask applied, as there is no map to
// bring its own.
void draw_tile_direct(const CBackground* set, uint32_t data, int32_t frame, float x, float y) {
    if (set == nullptr || set->tile_frames <= 0) return;
    const TilesetTexture t = tileset_texture_info(set);
    if (t.texture == nullptr) return;
    data &= g_room.layers.global_tile_mask;
    const uint32_t index = data & 0x7FFFF;
    if (index == 0) return;
    // The frame wraps, so 5 with 4 frames shows frame 1. A negative frame can leave a negative
    // remainder, for which nothing is drawn. The test on tile_frames above keeps the division
    // valid.
    const uint32_t id = animated_id(*set, index, frame % set->tile_frames);
    if (id == 0) return;
    if (!t.batched) {
        draw_cell(const_cast<CBackground&>(*set), t, data, id, x, y);
        return;
    }
    const uint32_t columns = set->tile_columns > 0 ? uint32_t(set->tile_columns) : 1;
    tile_writer writer(t.texture);
    // A remaining count of 1 reserves exactly six vertices, leaving none for the destructor to
    // give back.
    writer.put(t, columns, data, id, x, y, x + float(set->tile_width), y + float(set->tile_height), 1);
}

void draw_layers(const ViewBounds& bounds) {
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    // One cache serves the whole pass, across all layers.
    HandlerCache draw(kEventDraw, 0);
    for (CRoomLayer* layer = room->layers.last; layer != nullptr; layer = layer->prev) {
        if (!layer->visible) continue;
        // The depth is set before the scripts and elements run, since the batched tiles read it as
        // their z.
        d3d_set_depth_direct(float(g_room.layers.force_depth ? g_room.layers.forced_depth : layer->depth));
        // The shader goes on before the begin script and comes off after the end script, so what
        // the scripts draw uses it too.
        const bool shader = select_shader(layer->shader);
        run_layer_script(layer->id, layer->begin_script, kEventDraw, 0);
        for (CLayerElement* e = layer->first; e != nullptr; e = e->next) {
            switch (e->kind) {
                case kLayerBackground:
                    if (const BackgroundElementData* d = static_cast<CBackgroundElement*>(e)->data.get())
                        draw_background_element(bounds, *layer, *d);
                    break;
                case kLayerInstance: {
                    CInstance* i = static_cast<CInstanceElement*>(e)->instance();
                    // A deactivated instance ends the layer's elements, whatever kind follows. A
                    // break would only leave the switch, so e jumps to the last element and the
                    // loop's step then finds no next.
                    if (i != nullptr && i->deactivated())
                        e = layer->last;
                    else
                        draw_instance_element(i, draw);
                    break;
                }
                case kLayerSprite:
                    draw_sprite_element(*layer, *static_cast<CSpriteElement*>(e));
                    break;
                case kLayerTilemap:
                    draw_tilemap_direct(bounds, layer, *static_cast<CTilemapElement*>(e), 0, 0);
                    break;
                case kLayerParticle:
                    Particle_SystemDrawIfAuto(static_cast<CParticleElement*>(e)->system);
                    break;
                case kLayerTile:
                    draw_tile_element(bounds, *layer, *static_cast<CTileElement*>(e));
                    break;
                default:
                    break;
            }
        }
        run_layer_script(layer->id, layer->end_script, kEventDraw, 0);
        if (shader) reset_shader();
    }
    // Sends out what the last layers queued before the caller changes any state.
    GraphicsFlush();
}

// Returns whether the target was cleared, so the caller can tell when nothing drew. The view
// bounds are not used.
bool perform_layer_draw_event(const ViewBounds&, int32_t subtype, bool clear) {
    CRoom* room = Run_Room;
    bool cleared = false;
    if (room == nullptr) return false;
    HandlerCache handlers(kEventDraw, subtype);
    for (CRoomLayer* layer = room->layers.last; layer != nullptr; layer = layer->prev) {
        if (!layer->visible) continue;
        const bool shader = select_shader(layer->shader);
        run_layer_script(layer->id, layer->begin_script, kEventDraw, subtype);
        for (CLayerElement* e = layer->first; e != nullptr; e = e->next) {
            if (e->kind != kLayerInstance) continue;
            CInstance* i = static_cast<CInstanceElement*>(e)->instance();
            if (i == nullptr) continue;
            // Ends the layer's elements as in draw_layers; with no switch around it, a plain break
            // is enough.
            if (i->deactivated()) break;
            if (i->destroyed || i->marked() || !i->visible()) continue;
            // Tested before the clear, so an instance without a handler for this subtype does not
            // wipe the target.
            if (!handlers.has(i->object_index)) continue;
            // The clear waits for the first handler that will run and happens once per call, not
            // once per layer.
            if (clear && !cleared) {
                device_clear(g_game_window.colour, 1.0f, 0, 1);  // colour only
                cleared = true;
            }
            handlers.perform(i);
        }
        run_layer_script(layer->id, layer->end_script, kEventDraw, subtype);
        if (shader) reset_shader();
    }
    return cleared;
}
