// Drawing one frame of a sprite: frame selection, origin, angle conversion, culling against the
// view bounds and the report of a failed draw. The quads come from the texture-page routines.
#include "engine/sprite/sprite_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/base/profile_marker.h"
#include "engine/code/consoles.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/transforms.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_skeleton_hooks.h"
#include "engine/sprite/sprite_state.h"

namespace {

// Draws one frame of a sprite through the graphics routines. The draw calls give up on an empty
// sprite, wrap the frame number and, where a radius is at hand, skip sprites outside the view.
// Then the kind decides: vector and skeleton sprites have their own routines where supported, and
// bitmap sprites use texture-page entries when the sprite has any, or plain textures in most
// calls. A bitmap draw that returns false is reported on the debug console.
constexpr float kSpriteDrawPi = 3.1415927f;

// Keeps the sign of the angle, 90 giving about 1.5708, whereas Rotation in the collision code
// negates it to map back into the frame.
float Radians(float degrees) {
    return float(double(degrees) * double(kSpriteDrawPi) / 180.0);
}

// The name may be null, and printing a null string with %s is undefined, hence the empty string.
void report_failure(const CSprite& sprite) {
    DebugConsole.Output("Error attempting to draw sprite %s\n", sprite.name != nullptr ? sprite.name : "");
}

// Expects a frame number that is already wrapped. A negative one turns into a huge index and gives
// null, like any index past the list.
TexturePageEntry* EntryOf(const CSprite& sprite, int32_t frame) {
    return size_t(frame) < sprite.page_entries.size() ? sprite.page_entries[size_t(frame)] : nullptr;
}

// The texture counterpart of EntryOf, with -1 for a frame that has no texture.
int texture_of(const CSprite& sprite, int32_t frame) {
    return size_t(frame) < sprite.textures.size() ? sprite.textures[size_t(frame)] : -1;
}

}  // namespace

bool sprite_in_view(double x, double y, double m) {
    return view_bounds_reach(x, y, m);
}

CInstance* sprite_drawing_instance() {
    return g_sprite.current_drawing_instance;
}

// Only the pointer is stored, and it stays in the shared sprite state until the next call; nothing
// here resets it.
void sprite_set_drawing_instance(CInstance* instance) {
    g_sprite.current_drawing_instance = instance;
}

void SpriteDraw(const CSprite& sprite, int32_t frame, float x, float y, float xscale, float yscale,
                float angle, int32_t colour, float alpha) {
    ProfileScope profile(kProfileGroupSection, kProfileSpriteDraw);
    if (sprite.frame_count <= 0) return;
    frame = sprite.wrap_frame(frame);
    const float r = float(sprite.cull_radius);
    // The culling radius follows the larger scale. Absolute values are needed because a negative
    // scale mirrors the sprite: radius 20 with scales -3 and 1 gives 60. The circle is centred on
    // the drawing position, so the angle plays no part.
    const float m = std::max(std::fabs(float(double(r) * xscale)), std::fabs(float(double(r) * yscale)));
    // Kind 2 is drawn even when the circle test would drop it.
    if (view_culls_circle(x, y, m, false) && sprite.kind != 2) return;
    if (sprite.kind == 1)
        return sprite.draw_vector_frame(frame, float(sprite.xorigin), float(sprite.yorigin), x, y, xscale,
                                        yscale, angle, colour, alpha);
    // Skeleton and vector sprites receive the angle in degrees as passed in; only the texture
    // routines get radians. A skeleton sprite without skeleton data draws nothing and reports
    // nothing.
    if (sprite.kind == kSpriteKindSkeleton) {
        if (sprite.skeleton != nullptr)
            sprite_skeleton_hooks().draw_frame(*sprite.skeleton, frame, x, y, xscale, yscale, angle, colour,
                                               alpha);
        return;
    }
    if (sprite.kind != 0) return;
    // Page entries take precedence; textures are used only when the entry list is empty. If the
    // list exists but is too short, EntryOf gives null and there is no fallback to the texture.
    const bool drawn =
        sprite.page_entries.empty()
            ? GR_Texture_DrawExt(texture_of(sprite, frame), float(sprite.xorigin), float(sprite.yorigin), x,
                                 y, xscale, yscale, Radians(angle), uint32_t(colour), alpha)
            : GR_TexturePage_DrawExt(EntryOf(sprite, frame), float(sprite.xorigin), float(sprite.yorigin), x,
                                     y, xscale, yscale, Radians(angle), uint32_t(colour), alpha);
    if (!drawn) report_failure(sprite);
}

// The unscaled form of SpriteDraw. The stored radius is used as it is, and vector and skeleton
// sprites get scale 1, angle 0, colour -1 and alpha 1.
void SpriteDrawSimple(const CSprite& sprite, int32_t frame, float x, float y) {
    ProfileScope profile(kProfileGroupSection, kProfileSpriteDrawSimple);
    if (sprite.frame_count <= 0) return;
    frame = sprite.wrap_frame(frame);
    if (view_culls_circle(x, y, float(sprite.cull_radius), true) && sprite.kind != 2) return;
    if (sprite.kind == 1)
        return sprite.draw_vector_frame(frame, float(sprite.xorigin), float(sprite.yorigin), x, y, 1, 1, 0,
                                        -1, 1);
    if (sprite.kind == kSpriteKindSkeleton) {
        if (sprite.skeleton != nullptr)
            sprite_skeleton_hooks().draw_frame(*sprite.skeleton, frame, x, y, 1, 1, 0, -1, 1);
        return;
    }
    if (sprite.kind != 0) return;
    // These draw calls take no origin, so the top-left corner is worked out here: x 100 with
    // xorigin 16 gives left 84.
    const float left = float(double(x) - sprite.xorigin), top = float(double(y) - sprite.yorigin);
    const bool drawn = sprite.page_entries.empty() ? GR_Texture_Draw(texture_of(sprite, frame), left, top)
                                                   : GR_TexturePage_Draw(EntryOf(sprite, frame), left, top);
    if (!drawn) report_failure(sprite);
}

// The caller supplies all four corners, so origin, scale and culling don't apply. Only page
// entries are supported: a sprite without them is skipped with no report.
void CSprite::draw_pos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4, int32_t colour, float alpha) const {
    if (frame_count < 1) return;
    frame = wrap_frame(frame);
    if (page_entries.empty()) return;
    if (!GR_TexturePage_DrawPos(EntryOf(*this, frame), x1, y1, x2, y2, x3, y3, x4, y4, uint32_t(colour),
                                alpha))
        report_failure(*this);
}

// Position (x, y) is passed on without the sprite's origin, and left, top, w and h select the part
// of the frame. There is no culling, and sprites other than bitmap ones are skipped silently.
void CSprite::draw_part_ext(int32_t frame, float left, float top, float w, float h, float x, float y,
                            float xscale, float yscale, int32_t colour, float alpha) const {
    if (frame_count <= 0 || kind != 0) return;
    frame = wrap_frame(frame);
    const bool drawn = page_entries.empty()
                           ? GR_Texture_DrawPart(texture_of(*this, frame), left, top, w, h, x, y, xscale,
                                                 yscale, 0, uint32_t(colour), alpha)
                           : GR_TexturePage_DrawPart(EntryOf(*this, frame), left, top, w, h, x, y, xscale,
                                                     yscale, 0, uint32_t(colour), alpha);
    if (!drawn) report_failure(*this);
}

// Draws a rotated part with a colour for each corner. The sprite's origin is not used, so the part
// turns about (x, y), which is why the culling circle is centred on the rotated part instead.
void CSprite::draw_general(int32_t frame, float left, float top, float w, float h, float x, float y,
                           float xscale, float yscale, float angle, int32_t colour1, int32_t colour2,
                           int32_t colour3, int32_t colour4, float alpha) const {
    if (frame_count <= 0 || kind != 0) return;
    frame = wrap_frame(frame);
    const float a = Radians(angle);
    const float ca = float(std::cos(double(a))), sa = float(std::sin(double(a)));
    // One scale serves both axes in the culling test. For positive scales, the part enlarged by
    // the larger one contains the real quad, so the circle around it is big enough.
    const float m = std::max(xscale, yscale);
    // Rotates the half-size vector to find the part's centre. With w 40, h 30, scale 2 and angle 0
    // the centre is (x + 40, y + 30), and the radius is half the diagonal of 50 times 2, which is
    // 50.
    const float cx = float(x + (double(ca) * w * 0.5 + double(sa) * h * 0.5) * m);
    const float cy = float(y - (double(sa) * w * 0.5 - double(ca) * h * 0.5) * m);
    const float squares = float(double(w) * w + double(h) * h);
    const float radius = float(double(float(std::sqrt(double(squares)))) * m * 0.5);
    if (view_culls_circle(cx, cy, radius, true)) return;
    const bool drawn = page_entries.empty()
                           ? GR_Texture_DrawGeneral(texture_of(*this, frame), left, top, w, h, x, y, xscale,
                                                    yscale, a, uint32_t(colour1), uint32_t(colour2),
                                                    uint32_t(colour3), uint32_t(colour4), alpha)
                           : GR_TexturePage_DrawGeneral(EntryOf(*this, frame), left, top, w, h, x, y, xscale,
                                                        yscale, a, uint32_t(colour1), uint32_t(colour2),
                                                        uint32_t(colour3), uint32_t(colour4), alpha);
    if (!drawn) report_failure(*this);
}

void CSprite::draw_stretched_ext(int32_t frame, float x, float y, float w, float h, int32_t colour,
                                 float alpha) const {
    // Written as !(w > 0) so that NaN is refused along with zero and negative sizes. The sprite's
    // own size is checked because the scales divide by it.
    if (frame_count < 1 || !(w > 0) || !(h > 0) || width <= 0 || height <= 0) return;
    // Scales that bring the whole frame to the requested size: 160 over a width of 64 gives 2.5.
    // The origin is passed as 0, so (x, y) is the top-left corner.
    const float xscale = float(double(w) / width), yscale = float(double(h) / height);
    frame = wrap_frame(frame);
    if (kind == 1) return draw_vector_frame(frame, 0, 0, x, y, xscale, yscale, 0, colour, alpha);
    if (kind != 0) return;
    const bool drawn = page_entries.empty()
                           ? GR_Texture_DrawExt(texture_of(*this, frame), 0, 0, x, y, xscale, yscale, 0,
                                                uint32_t(colour), alpha)
                           : GR_TexturePage_DrawExt(EntryOf(*this, frame), 0, 0, x, y, xscale, yscale, 0,
                                                    uint32_t(colour), alpha);
    if (!drawn) report_failure(*this);
}

// The tiling itself is left to the called routines: flags, area and scale pass through unchanged,
// and no culling is done here. Bitmap sprites pass their origin along, while the vector call takes
// only the position.
void CSprite::draw_tiled_ext(int32_t frame, float x, float y, float xscale, float yscale, bool tile_h,
                             bool tile_v, float area_x, float area_y, float area_w, float area_h,
                             int32_t colour, float alpha) const {
    if (frame_count <= 0) return;
    frame = wrap_frame(frame);
    if (kind == 1)
        return draw_vector_tiled(frame, x, y, xscale, yscale, tile_h, tile_v, area_x, area_y, area_w, area_h,
                                 colour, alpha);
    if (kind != 0) return;
    const float ox = float(xorigin), oy = float(yorigin);
    const bool drawn =
        page_entries.empty()
            ? GR_Texture_DrawTiled(texture_of(*this, frame), ox, oy, x, y, xscale, yscale, tile_h, tile_v,
                                   area_x, area_y, area_w, area_h, uint32_t(colour), alpha)
            : GR_TexturePage_DrawTiled(EntryOf(*this, frame), ox, oy, x, y, xscale, yscale, tile_h, tile_v,
                                       area_x, area_y, area_w, area_h, uint32_t(colour), alpha);
    if (!drawn) report_failure(*this);
}
