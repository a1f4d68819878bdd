/*
 * Draws a frame of the room in play, from the pre-draw events to the cursor sprite. DrawRoom,
 * hooked into the frame step, picks the target and sets up each view, then calls DrawTheRoom,
 * which clears, draws backgrounds and foregrounds and chooses one of three depth walks, or hands
 * over to the layer drawing. Every walk takes a DrawOrder snapshot of the active list and finds
 * Draw events through a HandlerCache. The snapshots live in g_room, so nested passes must end in
 * reverse order of their start. View bounds are set first and then read back from the view rect.
 * Batched drawing is flushed before targets, viewports or device states change.
 */
#include "engine/room/room_draw.h"
#include "engine/graphics/application_surface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/base/profile_marker.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_values.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/gui_drawing.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/window_setup.h"
#include "engine/graphics/window_views.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/object/instance.h"
#include "engine/object/instance_pool.h"
#include "engine/object/instance_store.h"
#include "engine/particle/particle_draw.h"
#include "engine/room/camera.h"
#include "engine/room/layer_draw.h"
#include "engine/room/room.h"
#include "engine/room/room_state.h"
#include "engine/room/room_views.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/sprite/sprite_table.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"

namespace {

// A particle depth must be greater than this to count; at or below it, a walk takes the particle
// systems as finished.
constexpr float kParticlesExhausted = -1e8f;
// Caps instances, tiles and particles below the 12000 used for backgrounds: a depth of 15000 is
// drawn at 11000.
constexpr float kMaxDrawDepth = 11000.0f;
constexpr uint32_t kClearColour = 1, kClearDepth = 2, kClearStencil = 4;

// The active list keeps equal depths in insertion order with the smallest depth at the head; the
// drawing walks it largest depth first, equal depths still in list order. Destroyed instances stay
// in the list until the purge after the pass, so a snapshot stays valid through the events. The
// snapshots are pooled per nesting level (an event may redraw the room) and reused every frame;
// the outermost one is rebuilt only when the list changed since it was taken.
class DrawOrder {
public:
    // level_ is declared before order_, so it already holds this nesting level when Level() picks
    // the array.
    explicit DrawOrder(const CRoom& room) : level_(g_room.draw_order.depth++), order_(Level(level_)) {
        if (level_ == 0) {
            // Reuse needs the same list at the same version, and version 0 never qualifies. The
            // early return still leaves the nesting count raised, which the destructor lowers as
            // usual.
            if (g_room.draw_order.taken == &room.active &&
                g_room.draw_order.taken_version == room.active.version() && room.active.version() != 0)
                return;
            g_room.draw_order.taken = &room.active;
            g_room.draw_order.taken_version = room.active.version();
        }
        order_.clear();
        // Goes from the tail, the largest depth, back to the start of each run of equal depths,
        // then appends that run forwards. A list A(0), B(5), C(5), D(9) comes out as D, B, C, A.
        for (CInstance* last = room.active.last(); last != nullptr;) {
            CInstance* first = last;
            for (CInstance* p = InstanceList::prev(first);
                 p != nullptr && p->list_depth() == last->list_depth(); p = InstanceList::prev(p))
                first = p;
            for (CInstance* i = first;; i = InstanceList::next(i)) {
                order_.push_back(instance_pool::place_of(i));
                if (i == last) break;
            }
            last = InstanceList::prev(first);
        }
    }
    ~DrawOrder() { --g_room.draw_order.depth; }
    DrawOrder(const DrawOrder&) = delete;
    DrawOrder& operator=(const DrawOrder&) = delete;
    // Past the end this answers null, which the merging walks take as having no instances left.
    CInstance* operator[](size_t k) const {
        return k < order_.size() ? instance_at_place(order_[k]) : nullptr;
    }
    // The whole order, as the slots' places. The array is this nesting level's own, so nothing
    // changes it while the order lives: a walk need not read its size again after each instance.
    std::span<const uint32_t> all() const { return order_; }

private:
    // Each array sits behind its own pointer, so when a nested pass makes the pool grow, the
    // references held by outer orders stay valid.
    static std::vector<uint32_t>& Level(size_t level) {
        auto& pool = g_room.draw_order.levels;
        while (pool.size() <= level) pool.push_back(std::make_unique<std::vector<uint32_t>>());
        return *pool[level];
    }
    size_t level_;
    std::vector<uint32_t>& order_;
};

// Visibility first: an invisible instance is turned away by one test, of its dense fields alone.
bool Drawing(const CInstance* i) {
    // The walks ask this again just before drawing, because an earlier instance's event may have
    // hidden, destroyed or deactivated this one.
    return frame_fields::Row::of(i).flags().visible && !i->marked() && !i->destroyed && !i->deactivated();
}

// The place of the first instance from `at` on that is visible, or the order's end: invisible
// instances are passed over in a loop of their own, which calls nothing between them, reads their
// rows alone and tests eight at a time, their visibility or-ed into one test.
size_t first_visible(std::span<const uint32_t> order, size_t at) {
    const auto visible = [&order](size_t k) {
        return uint32_t(frame_fields::Row::at_place(order[k]).flags().visible);
    };
    // A block with a hit is not resolved here; the single steps below find the exact place and
    // also handle a tail of fewer than eight. With 20 entries and the first visible one at 13,
    // block 0-7 is skipped, block 8-15 stops the loop, and the steps go from 8 to 13.
    for (; at + 8 <= order.size(); at += 8)
        if ((visible(at) | visible(at + 1) | visible(at + 2) | visible(at + 3) | visible(at + 4) |
             visible(at + 5) | visible(at + 6) | visible(at + 7)) != 0)
            break;
    while (at < order.size() && visible(at) == 0) ++at;
    return at;
}

// Whether any object has the draw event: the pass finds nothing to run when none has.
bool any_has_event(int32_t subtype) {
    return !object_list_for(EV_DRAW, subtype).empty();
}

void clear_to_window_colour() {
    device_clear(g_game_window.colour, 1.0f, 0, kClearColour);
}

void set_draw_depth(float depth) {
    d3d_set_depth_direct(depth > kMaxDrawDepth ? kMaxDrawDepth : depth);
}

void set_bounds(const ViewBounds& b) {
    view_rect_set(b.left, b.top, b.right, b.bottom);
}

ViewBounds current_bounds() {
    ViewBounds b;
    view_rect_get(&b.left, &b.top, &b.right, &b.bottom);
    return b;
}

// The view area over (0, 0, w, h): through the default camera in the layer model.
void whole_area(float w, float h) {
    // The layer model keeps its view area in a camera, so both models must go through their own
    // call here.
    if (GameHeader().layer_mode)
        camera_apply_view(0, 0, w, h, 0);
    else
        set_view_area(0, 0, w, h, 0);
}

ViewBounds Whole(int32_t w, int32_t h) {
    // The area has to be set first: the bounds returned are whatever the view rect holds
    // afterwards.
    whole_area(float(w), float(h));
    return current_bounds();
}

// The Draw event (found through the pass's cache) when the object has one, otherwise its sprite;
// floor_frame rounds image_index down for the simple call (else it is truncated).
void DrawInstance(CInstance* i, bool floor_frame, HandlerCache& draw) {
    // The instance is registered only while its event or sprite is being drawn, and is cleared
    // again at the end on every path.
    sprite_set_drawing_instance(i);
    // Having a Draw event replaces the default drawing altogether, so an event that draws nothing
    // leaves the instance unseen.
    if (draw.has(i->object_index)) {
        draw.perform(i);
    } else if (const CSprite* sprite = Sprite_Get(i->sprite_index())) {
        // The short call takes no scale, angle, blend or alpha, so it is allowed only when all of
        // them are neutral.
        const bool simple = i->image_xscale() == 1.0f && i->image_yscale() == 1.0f &&
                            i->image_angle() == 0.0f && i->image_blend() == 0xFFFFFF &&
                            i->image_alpha() == 1.0f;
        // Flooring and truncating differ only below zero: an image_index of -0.5 floors to -1 but
        // truncates to 0, while 2.7 gives 2 either way. The full call always uses the truncated
        // value.
        const int32_t truncated = int32_t(i->image_index());
        if (simple)
            SpriteDrawSimple(*sprite, floor_frame ? int32_t(std::floor(i->image_index())) : truncated, i->x(),
                             i->y());
        else
            SpriteDraw(*sprite, truncated, i->x(), i->y(), i->image_xscale(), i->image_yscale(),
                       i->image_angle(), int32_t(i->image_blend()), i->image_alpha());
    }
    sprite_set_drawing_instance(nullptr);
}

void DrawTile(const CTile& t, const ViewBounds& b) {
    // The depth is set before the background is checked, so a tile without a valid background
    // still changes the current depth.
    set_draw_depth(t.depth);
    CBackground* background = Background_IsValid(t.background) ? Background_Get(t.background) : nullptr;
    if (background == nullptr) return;
    // A negative scale puts the far corner before the origin, so the corners are sorted before the
    // test. With x 100, width 32 and xscale -1, x2 is 68 and the tile spans 68 to 100.
    const float x2 = t.x + float(t.width) * t.xscale, y2 = t.y + float(t.height) * t.yscale;
    const float min_x = std::fmin(t.x, x2), max_x = std::fmax(t.x, x2);
    const float min_y = std::fmin(t.y, y2), max_y = std::fmax(t.y, y2);
    // The comparisons are inclusive: a tile that only touches the edge of the bounds is drawn.
    if (float(b.right) >= min_x && float(b.bottom) >= min_y && max_x >= float(b.left) &&
        max_y >= float(b.top))
        background->draw_part_ext(float(t.left), float(t.top), float(t.width), float(t.height), t.x, t.y,
                                  t.xscale, t.yscale, t.blend, t.alpha);
}

void draw_backgrounds(const CRoom& room, bool foreground, const ViewBounds& b) {
    for (const CRoomBackground& bg : room.background_state) {
        if (!bg.visible || bg.foreground != foreground || !Background_IsValid(bg.index)) continue;
        CBackground* background = Background_Get(bg.index);
        if (background == nullptr) continue;
        // The bounds are passed as a corner and a size, so left 100 and right 740 give a width of
        // 640.
        background->draw_tiled_ext(bg.x, bg.y, bg.xscale, bg.yscale, bg.htiled, bg.vtiled, float(b.left),
                                   float(b.top), float(b.right - b.left), float(b.bottom - b.top), bg.blend,
                                   bg.alpha);
    }
}

void next_particle_depth(float* p) {
    *p = Particle_SystemsDepthBelow(*p);
}

// Reading the flag also resets it, so a pending clear can be taken only once.
bool take_clear_due(bool* due) {
    const bool was = *due;
    *due = false;
    return was;
}

// Whether the room may be drawn straight into the back buffer in place of the application
// surface, so that the frame never reads back what it drew: the surface would be copied 1:1 over
// the whole back buffer with nothing blended, the room clears all of it first, nothing else is
// drawn into the back buffer (so it keeps the room's image for the surface to take when named),
// and no code has named the surface.
bool room_draws_into_back_buffer(const CRoom& room, int32_t W, int32_t H) {
    // Without show_colour the room does not clear the colour, and the back buffer's earlier
    // contents would show through.
    if (!application_surface_matches_back_buffer(W, H) || !room.show_colour) return false;
    // Flags 0 and 3 pass this test; flags 1, views without the clear, does not.
    if ((room.flags & 1) != 0 && (room.flags & 2) == 0) return false;  // views leave parts uncleared
    for (const int32_t subtype : {EV_DRAW_PRE, EV_DRAW_POST, EV_DRAW_GUI_BEGIN, EV_DRAW_GUI, EV_DRAW_GUI_END})
        if (any_has_event(subtype)) return false;
    return !Sprite_IsValid(game_values().cursor_sprite);
}

void set_view_bounds_from_view(const CRoomView& v) {
    set_view_area(v.xview, v.yview, v.wview, v.hview, v.angle);
}

void draw_cursor(int32_t W, int32_t H) {
    if (!Sprite_IsValid(game_values().cursor_sprite)) return;
    const CSprite* sprite = Sprite_Get(game_values().cursor_sprite);
    if (sprite == nullptr) return;
    // Moves the origin to the middle of the window so that raw mouse pixels can be used as
    // positions: at 800 x 600 the shift is -400, -300, which brings pixel (400, 300) to the
    // origin.
    float view[16];
    matrix_set_identity(view);
    view[12] = -float(W) / 2;
    view[13] = -float(H) / 2;
    view[14] = 16000;
    set_transform_matrix(kSlotView, view);
    // Culling is turned off for the cursor alone, and the earlier setting is put back afterwards.
    const bool culling = transforms_culling_off();
    transforms_set_culling_off(true);
    SpriteDraw(*sprite, g_room.cursor_frame, float(IO_MouseRawX(0)), float(IO_MouseRawY(0)), 1, 1, 0,
               0xFFFFFF, 1);
    transforms_set_culling_off(culling);
}

}  // namespace

bool perform_predraw_event(const ViewBounds& bounds, int32_t subtype, bool clear) {
    // The bounds are set before any early return, so the view rect changes even when no event is
    // performed.
    set_bounds(bounds);
    bool cleared = false;
    CRoom* room = Run_Room;
    if (room == nullptr) return false;
    // A room with layers has its own way of ordering instances, and its answer about clearing is
    // passed on unchanged.
    if (room->layers.first != nullptr) return perform_layer_draw_event(bounds, subtype, clear);
    if (!any_has_event(subtype)) return false;
    const DrawOrder order(*room);
    HandlerCache handlers(EV_DRAW, subtype);
    for (const uint32_t place : order.all()) {
        CInstance* i = instance_at_place(place);
        if (Drawing(i) && handlers.has(i->object_index)) {
            // The clear waits until an instance is really about to run its event. If none does,
            // the answer is false and the caller still owes the clear.
            if (clear && !cleared) {
                clear_to_window_colour();
                cleared = true;
            }
            handlers.perform(i);
        }
    }
    return cleared;
}

void perform_draw_event(const ViewBounds& bounds, int32_t subtype) {
    perform_predraw_event(bounds, subtype, false);
}

// Merges three sequences, each running from the largest depth down: the instance snapshot, the
// tile table and the particle depths. Each turn either skips one hidden entry or draws the deepest
// candidate. At equal depths instances go first, then particles, then tiles. The tile table must
// already be sorted, which DrawRoom sees to before any view is drawn.
void draw_depth_merged(const ViewBounds& bounds) {
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    const DrawOrder order(*room);
    HandlerCache draw(EV_DRAW, EV_DRAW_NORMAL);
    size_t next = 0;
    CInstance* instance = order[next++];
    size_t tile = 0;
    // Held by reference, with the size tested again on every turn, because a Draw event may add or
    // delete tiles during the walk.
    const std::vector<CTile>& tiles = room->tile_table;
    float p = Particle_SystemsMaxDepth();
    for (;;) {
        const bool particles = p > kParticlesExhausted;
        if (tile >= tiles.size() && instance == nullptr && !particles) break;
        // Skipping starts a new turn, so the end test and the depth comparisons run against the
        // next instance.
        if (instance != nullptr && !Drawing(instance)) {
            instance = order[next++];
            continue;
        }
        if (tile < tiles.size() && !tiles[tile].visible) {
            ++tile;
            continue;
        }
        // The strict test against instances and the inclusive one against tiles settle the ties.
        // With all three at depth 100 this fails at first, the instance is drawn, and then the
        // particles go before the tile.
        if (particles && (instance == nullptr || p > instance->depth()) &&
            (tile >= tiles.size() || p >= tiles[tile].depth)) {
            set_draw_depth(p);
            Particle_SystemsDrawAtDepth(p);
            next_particle_depth(&p);
        } else if (instance != nullptr && (tile >= tiles.size() || tiles[tile].depth <= instance->depth())) {
            // The snapshot fixes the order of instances, but their depth is read live, so a change
            // made by an earlier event still affects the comparison with tiles and particles.
            set_draw_depth(instance->depth());
            DrawInstance(instance, true, draw);
            instance = order[next++];
        } else {
            DrawTile(tiles[tile], bounds);
            ++tile;
        }
    }
    GraphicsFlush();
}

// The same merge without tiles. Instances win ties: with particles at 50 and instances at 80, 50
// and 10, the order is 80, 50, the particles, 10.
void draw_instances_and_particles(const ViewBounds&) {
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    float p = Particle_SystemsMaxDepth();
    const DrawOrder order(*room);
    HandlerCache draw(EV_DRAW, EV_DRAW_NORMAL);
    size_t next = 0;
    CInstance* instance = order[next++];
    for (;;) {
        const bool particles = p > kParticlesExhausted;
        if (instance == nullptr && !particles) break;
        if (instance != nullptr && !Drawing(instance)) {
            instance = order[next++];
            continue;
        }
        if (particles && (instance == nullptr || instance->depth() < p)) {
            // Outside 3D mode the order of drawing alone decides what covers what, so no depth is
            // set.
            if (transforms_mode_3d()) set_draw_depth(p);
            Particle_SystemsDrawAtDepth(p);
            next_particle_depth(&p);
            continue;
        }
        if (transforms_mode_3d()) set_draw_depth(instance->depth());
        DrawInstance(instance, true, draw);
        instance = order[next++];
    }
    GraphicsFlush();
}

void draw_instances_only() {
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    const DrawOrder order(*room);
    HandlerCache draw(EV_DRAW, EV_DRAW_NORMAL);
    const std::span<const uint32_t> all = order.all();
    // first_visible looks at the visible flag only, hence the full Drawing test below. It runs
    // again from the next place after each instance, so visibility changed by an event counts for
    // those still to come.
    for (size_t at = 0; (at = first_visible(all, at)) < all.size(); ++at) {
        CInstance* i = instance_at_place(all[at]);
        if (Drawing(i)) {
            if (transforms_mode_3d()) set_draw_depth(i->depth());
            // Passing false makes the simple sprite call truncate image_index, where the two
            // merging walks floor it.
            DrawInstance(i, false, draw);
        }
    }
    GraphicsFlush();
}

void room_draw_instance(CInstance* instance, HandlerCache& draw) {
    DrawInstance(instance, true, draw);
}

void DrawTheRoom(const ViewBounds& bounds) {
    ProfileScope profile(kProfileGroupSection, kProfileDrawTheRoom);
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    set_bounds(bounds);
    // Depth and stencil are cleared in 3D or layer mode even if the room shows no colour. With
    // neither, the flags stay 0 and the target keeps its contents.
    uint32_t flags = transforms_mode_3d() || transforms_layer_mode() ? kClearDepth | kClearStencil : 0;
    uint32_t colour = 0;
    if (room->show_colour) {
        // The top byte is forced to opaque: 0xC0C0C0 becomes 0xFFC0C0C0.
        colour = (room->colour & 0xFFFFFF) | 0xFF000000u;
        flags |= kClearColour | kClearDepth | kClearStencil;
    }
    if (flags != 0) device_clear(colour, 1.0f, 0, flags);
    perform_draw_event(bounds, EV_DRAW_BEGIN);
    // Layers take the place of backgrounds, tiles and the depth walks, so this branch performs
    // Draw End itself and leaves.
    if (room->layers.first != nullptr) {
        draw_layers(bounds);
        perform_draw_event(bounds, EV_DRAW_END);
        return;
    }
    // Backgrounds lie beyond the 11000 cap, foregrounds at -12000, and Draw End begins at -13000,
    // in front of both.
    d3d_set_depth_direct(12000);
    draw_backgrounds(*room, false, bounds);
    const bool tiles = !room->tile_table.empty();
    const int32_t instances = room->active.count();
    // A room with no instances also takes the full merge, which still draws particle systems. The
    // cheaper walks need an empty tile table, and the last one also needs no particles.
    if (tiles || instances == 0)
        draw_depth_merged(bounds);
    else if (Particle_SystemsMaxDepth() > kNoParticleDepth)
        draw_instances_and_particles(bounds);
    else
        draw_instances_only();
    d3d_set_depth_direct(-12000);
    draw_backgrounds(*room, true, bounds);
    d3d_set_depth_direct(-13000);
    perform_draw_event(bounds, EV_DRAW_END);
}

void application_surface_image_rect(int32_t sw, int32_t sh, int32_t width, int32_t height, float* left,
                                    float* top, float* right, float* bottom) {
    *left = 0;
    *top = 0;
    *right = float(width);
    *bottom = float(height);
    // An empty surface has no proportions to keep, so the whole area is returned.
    if (sw <= 0 || sh <= 0) return;
    const float a = float(sw) / float(sh);
    // b is the height the image needs at full width. For 640 x 480 into 1920 x 1080 it is 1440,
    // more than there is, so the image becomes 1440 wide, from 240 to 1680. For 320 x 240 into 800
    // x 800 it is 600, giving bars of 100 above and below.
    const float b = float(width) / a;
    if (float(height) > b) {
        const float image_h = (float(sh) / float(sw)) * float(width);
        *top = (float(height) - image_h) / 2;
        *bottom = *top + image_h;
    } else if (float(height) < b) {
        const float image_w = float(height) * a;
        *left = (float(width) - image_w) / 2;
        *right = *left + image_w;
    }
}

void draw_application_surface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                              bool keep_aspect, bool reset_states) {
    // Drawing queued earlier must go out under the states it was made for, before they are changed
    // below.
    GraphicsFlush();
    if (GR_Texture_GetDevice(surface_get_texture_direct(surface)) == nullptr) return;
    float left = 0, top = 0, right = float(width), bottom = float(height);
    if (keep_aspect)
        application_surface_image_rect(surface_get_width_direct(surface), surface_get_height_direct(surface),
                                       width, height, &left, &top, &right, &bottom);
    if (reset_states) {
        // These go straight to the device and not through the cached states. With blending and the
        // tests off, the surface's pixels simply replace what is there.
        render_state_to_device(kRsCullMode, 0);
        render_state_to_device(kRsDepthTest, 0);
        render_state_to_device(kRsLighting, 0);
        render_state_to_device(kRsFog, 0);
        render_state_to_device(kRsAlphaBlend, 0);
        render_state_to_device(kRsAlphaTest, 0);
        render_state_to_device(kRsStencilTest, 0);
    }
    draw_surface_stretched_ext_direct(surface, float(x) + left, float(y) + top, right - left, bottom - top,
                                      0xFFFFFF, 1.0f);
    // The copy has to leave the batch before the cached states are applied again, or it would be
    // drawn with those.
    GraphicsFlush();
    if (reset_states) RenderStateCache::apply_all();
}

void DrawRoom() {
    CRoom* room = Run_Room;
    if (room == nullptr || !display_device_exists()) return;
    const int32_t W = display_back_buffer_width(), H = display_back_buffer_height();
    ApplicationSurfaceState& s = application_surface_state();
    WindowViewState& views = window_view_state();

    application_surface_upkeep(W, H);
    // Taken once per frame, after the upkeep, so the rest of the pass works from one answer.
    s.in_use = s.enabled;
    set_viewport(0, 0, W, H);
    ViewBounds whole = Whole(W, H);
    views.port_scale_x = views.port_scale_y = 1;

    // A separate clear of the back buffer is wanted only when the room goes to the application
    // surface and flag 4 is not set.
    const bool clear_asked = (room->flags & 4) == 0 && s.in_use;
    // If Pre-Draw already cleared, nothing stays due; otherwise the clear is made up just before
    // Post-Draw.
    bool clear_due = clear_asked && !perform_predraw_event(whole, EV_DRAW_PRE, clear_asked);

    s.direct = room_draws_into_back_buffer(*room, W, H);
    // Remembers whether a target was really pushed, so that the pop after the room matches it.
    const bool pushed = s.in_use && (s.direct ? surface_target_push_back_buffer(application_surface_id())
                                              : surface_target_push(0, application_surface_id()));
    update_views(room);
    // The merge in draw_depth_merged relies on this order.
    room->sort_tiles();

    if ((room->flags & 1) != 0) {
        // The ports need not cover the whole target, so the space around them is cleared first.
        if ((room->flags & 2) != 0) clear_to_window_colour();
        for (int32_t j = 0; j < 8 && size_t(j) < room->view_state.size(); ++j) {
            view_set_current(j);
            const CRoomView& v = room->view_state[size_t(j)];
            if (!v.visible) continue;
            // Kept because switching to a view's own surface may change the port scale; both are
            // put back after the view. At a scale of 2, a port 320 wide gives a viewport of 640.
            const float sx = views.port_scale_x, sy = views.port_scale_y;
            bool view_target = false;
            // A view with a live surface fills all of it and ignores its port. If the surface is
            // gone or the push fails, the view falls back to its port on the current target.
            if (v.surface_id != -1 && surface_exists_direct(v.surface_id)) {
                GraphicsFlush();
                view_target = surface_target_push(0, v.surface_id);
                if (view_target)
                    set_viewport(0, 0, surface_get_width_direct(v.surface_id),
                                 surface_get_height_direct(v.surface_id));
            }
            if (!view_target)
                set_viewport(int(float(v.xport) * sx), int(float(v.yport) * sy), int(float(v.wport) * sx),
                             int(float(v.hport) * sy));
            CCamera* camera = nullptr;
            if (GameHeader().layer_mode) {
                camera_manager_set_active(v.camera);
                camera = camera_manager_get_active();
                if (camera != nullptr) {
                    // The camera must be applied before current_bounds() is read, and end() comes
                    // after the drawing while the view's target is still set.
                    camera->begin();
                    camera->apply();
                }
            } else {
                set_view_bounds_from_view(v);
            }
            DrawTheRoom(current_bounds());
            if (camera != nullptr) camera->end();
            if (view_target) surface_target_pop();
            views.port_scale_x = sx;
            views.port_scale_y = sy;
        }
        GraphicsFlush();
    } else {
        // Without views the whole room is fitted to the application surface, so a 1024 x 768 room
        // on a 512 x 384 surface is drawn at half size.
        view_set_current(0);
        GraphicsFlush();
        set_viewport(0, 0, application_surface_width(), application_surface_height());
        whole_area(float(room->width), float(room->height));
        DrawTheRoom(current_bounds());
    }
    if (pushed) surface_target_pop();

    // 3D mode is off for Post-Draw and the copy of the surface; the room's own setting is saved to
    // be restored on both ways out.
    const bool mode_3d = transforms_mode_3d();
    transforms_set_mode_3d(false);
    set_viewport(0, 0, W, H);
    whole = Whole(W, H);
    const float saved_sx = views.port_scale_x, saved_sy = views.port_scale_y;
    views.port_scale_x = views.port_scale_y = 1;
    // In direct mode the back buffer already holds the room's image, and a clear would wipe it
    // out.
    if (take_clear_due(&clear_due) && !s.direct) clear_to_window_colour();
    perform_draw_event(whole, EV_DRAW_POST);

    views.port_scale_x = saved_sx;
    views.port_scale_y = saved_sy;
    // A target left set by game code would receive everything that follows, so the frame stops
    // here, without the copy, the GUI events or the cursor.
    if (surface_saved_state_depth() != 0) {
        ReportError("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        transforms_set_mode_3d(mode_3d);
        view_set_current(0);
        return;
    }
    if (s.direct) {
        // The surface was bypassed this frame, so it needs the image only if code asked for it by
        // name.
        if (s.named) surface_copy_from_back_buffer(application_surface_id());  // named during the room
    } else if (s.draw && s.in_use) {
        draw_application_surface(application_surface_id(), 0, 0, W, H, display_keep_aspect(), true);
    }

    // Read before the GUI setup below and handed back at the end, after 3D mode has been restored.
    const bool depth_test = draw_state_settings().depth_test_request;
    transforms_set_mode_3d(mode_3d);
    d3d_start_direct(false);
    d3d_set_depth_direct(0);
    // The flag covers the three GUI events only; the cursor is drawn after it is lowered.
    gui_drawing_set_active(true);
    set_gui_projection();
    const ViewBounds gui = current_bounds();
    perform_draw_event(gui, EV_DRAW_GUI_BEGIN);
    perform_draw_event(gui, EV_DRAW_GUI);
    perform_draw_event(gui, EV_DRAW_GUI_END);
    gui_drawing_set_active(false);

    // Comes last so that it covers the GUI as well.
    draw_cursor(W, H);
    GraphicsFlush();
    d3d_start_direct(mode_3d);
    d3d_set_hidden_direct(depth_test);
    view_set_current(0);
}

void room_fit_window() {
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    int32_t width = room->width, height = room->height;
    if ((room->flags & 1) != 0) {
        // Starts at 8 x 8, so a room with views enabled but none visible still gives a usable
        // size. Ports of 640 x 480 at (0, 0) and 320 x 480 at (640, 0) give 960 x 480.
        width = height = 8;
        for (const CRoomView& v : room->view_state) {
            if (!v.visible) continue;
            if (v.xport + v.wport > width) width = v.xport + v.wport;
            if (v.yport + v.hport > height) height = v.yport + v.hport;
        }
    }
    const int32_t screen_w = display_get_width_direct(), screen_h = display_get_height_direct();
    // Each side is limited on its own, so the proportions may change; a display size of 0 sets no
    // limit.
    if (screen_w > 0 && width > screen_w) width = screen_w;
    if (screen_h > 0 && height > screen_h) height = screen_h;
    // Avoids a needless resize when the display size already matches.
    if (width == g_game_window.display_w && height == g_game_window.display_h) return;
    window_set_client_size(width, height);
}

void room_draw_install() {
    frame_step_hooks().draw_room = &DrawRoom;
}
