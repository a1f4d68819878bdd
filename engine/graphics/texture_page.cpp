/*
 * Turns whole textures and page entries into textured quads for the vertex batch. A draw routine
 * looks up its record, packs the colour, places the corners (through Box where the quad may be
 * rotated) and passes a source range in texels, which is scaled by the record's texel size. The
 * untiled forms end in GR_Quad_Emit unless a shorter path takes an upright sprite, while the tiled
 * forms write their batch vertices themselves. Depth, draw flags, global alpha and the view are
 * read from g_graphics during the call, so they must be set before drawing.
 */
#include "engine/graphics/texture_page.h"

#include <cmath>

#include "engine/graphics/colour.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {
constexpr uint32_t kPageWhite = 0xFFFFFF;
// Angles below this (radians) draw unrotated in the extended, part and tiled forms.
constexpr float kUnrotated = 0.001f;

// Scales alpha to 0..255 and drops the fraction, so 0.5 gives 127.5 and then 127. The limits are
// applied before the cast because converting an out-of-range float to an unsigned integer is
// undefined.
uint32_t alpha_byte_trunc(float alpha) {
    const float a = alpha * 255.0f;
    return a <= 0.0f ? 0u : a >= 255.0f ? 255u : uint32_t(a);
}

// Rounds to the nearest byte where alpha_byte_trunc cuts, so 0.5 gives 128 and not 127. The
// general form for entries and the tiled form for whole textures use this one; swapping the two
// helpers shifts such alphas by one step.
uint32_t alpha_byte_rint(float alpha) {
    const float a = std::rint(alpha * 255.0f);
    return a <= 0.0f ? 0u : a >= 255.0f ? 255u : uint32_t(a);
}

// Exchanges the lowest and third bytes and puts alpha on top: colour 0x112233 with alpha 0x80
// becomes 0x80332211. Whatever the colour holds in its top byte is dropped.
uint32_t argb_with_alpha_byte(uint32_t colour, uint32_t alpha) {
    return alpha << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The record and device texture of an entry; null when it draws nothing. Zero target sizes
// become 1 in place.
TextureRecord* page_record(TexturePageEntry* e) {
    if (e == nullptr) return nullptr;
    TextureRecord* r = GR_Texture_GetRecord(e->texture);
    if (r == nullptr || r->texture == nullptr) return nullptr;
    // The part form divides by the target size, so zeros must be gone before it does. The change
    // is written to the caller's entry and lasts beyond this call, which is why the draw routines
    // take a non-const entry.
    if (e->target_w == 0) e->target_w = 1;
    if (e->target_h == 0) e->target_h = 1;
    return r;
}

// Gives null both for an id that is not in use and for a record without a device texture, so
// callers need only one test. Unlike page_record it changes nothing.
TextureRecord* Record(int id) {
    TextureRecord* r = GR_Texture_GetRecord(id);
    return r != nullptr && r->texture != nullptr ? r : nullptr;
}

// Corners of the box (left, top)-(right, bottom) about (x, y), rotated by the angle.
QuadCorners Box(float x, float y, float left, float top, float right, float bottom, float angle,
                float threshold) {
    QuadCorners q;
    // The corners run top-left, top-right, bottom-right, bottom-left, the order QuadCorners and
    // the corner colours share.
    const float ox[4] = {left, right, right, left}, oy[4] = {top, top, bottom, bottom};
    // Skipping the sine and cosine keeps an upright quad at exactly the offsets given, with no
    // rounding from the rotation.
    if (std::fabs(angle) < threshold) {
        for (int i = 0; i < 4; ++i) q.x[i] = x + ox[i], q.y[i] = y + oy[i];
        return q;
    }
    const float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
    for (int i = 0; i < 4; ++i) {
        // Where y grows downwards, a positive angle turns the box anticlockwise: at a quarter turn
        // the offset (10, 0) lands at (0, -10).
        const float a = ox[i] * c, b = oy[i] * s, d = ox[i] * s, e = oy[i] * c;
        q.x[i] = x + a + b;
        q.y[i] = y - d + e;
    }
    return q;
}

// With corner_ids set, the lowest bits of the blue and red bytes are overwritten with the corner
// number, bit 0 in blue and bit 1 in red. From 0xFFFFFFFF, corner 0 becomes 0xFFFEFFFE and corner
// 2 becomes 0xFFFFFFFE. A channel moves by one step at the most, so the tint hardly changes.
void fill_colours(uint32_t argb, bool corner_ids, uint32_t out[4]) {
    for (uint32_t k = 0; k < 4; ++k)
        out[k] = corner_ids ? (argb & ~0x00010001u) | ((k & 2) != 0 ? 0x10000u : 0u) | (k & 1) : argb;
}

// The source range is in texels and is scaled here; passing coordinates already in 0..1 would
// scale them twice.
void emit_page(TextureRecord* r, const QuadCorners& q, float sx0, float sx1, float sy0, float sy1,
               const uint32_t colours[4]) {
    GR_Quad_Emit(r->texture, q, sx0 * r->texel_w, sx1 * r->texel_w, sy0 * r->texel_h, sy1 * r->texel_h,
                 colours);
}

// An unrotated rectangle in one colour, the common sprite: the corners and colours of Box and
// fill_colours written straight into the batch.
[[gnu::always_inline]] inline void EmitRect(TextureRecord* r, float x0, float y0, float x1, float y1,
                                            float sx0, float sx1, float sy0, float sy1, uint32_t argb) {
    const float u0 = sx0 * r->texel_w, u1 = sx1 * r->texel_w, v0 = sy0 * r->texel_h, v1 = sy1 * r->texel_h;
    // The flat path takes one colour for the whole rectangle, so it is closed when the corners
    // must carry their own ids. When the batch turns the rectangle down, the general path below
    // queues the same quad.
    if (!g_graphics.draw_flags.shader_corner_ids &&
        batch_put_flat_rect(r->texture, x0, y0, x1, y1, u0, v0, u1, v1, argb))
        return;
    uint32_t c[4];
    fill_colours(argb, g_graphics.draw_flags.shader_corner_ids, c);
    const QuadCorners q{{x0, x1, x1, x0}, {y0, y0, y1, y1}};
    GR_Quad_Emit(r->texture, q, u0, u1, v0, v1, c);
}

// A whole texture drawn upright at its own size in opaque white, as the device's copy of its texels
// where the target and states let that stand for the quad (what is batched is drawn first). The
// batch goes on where they do not.
bool copied_whole(TextureRecord* r, float x, float y, uint32_t argb) {
    // A copy moves texels without a vertex colour, so a tint, an alpha below 255 or corner ids
    // rule it out. A record with a side below 1 has nothing to copy.
    if (argb != 0xFFFFFFFFu || g_graphics.draw_flags.shader_corner_ids || r->width < 1 || r->height < 1)
        return false;
    // A state set since the batch opened ends the batch either way; the device then has it.
    if (RenderStateCache::combined_dirty_mask() != 0) GraphicsFlush();
    int at[2];
    // The device decides whether the copy is possible and fills in the place for it. It is asked
    // before the flush below, so that a refusal at this point does not end the batch.
    if (!g_gpu_device.TextureCopyPlace(r->texture->gpu, r->width, r->height, x, y,
                                       g_graphics.transforms.three_d.depth, at))
        return false;
    // Without this, quads queued earlier would be drawn after the copy and cover it.
    GraphicsFlush();
    g_gpu_device.DrawTextureCopy(r->texture->gpu, r->width, r->height, at);
    return true;
}
}  // namespace

uint32_t Colour_ToArgb(uint32_t colour, float alpha) {
    return argb_with_alpha_byte(colour, alpha_byte_trunc(alpha));
}

// Needs a valid record but no device texture, unlike the draw lookups, and leaves out untouched
// when it answers false. A source_x of 64 with a texel width of 1/256 gives a u0 of 0.25.
bool texture_page_uvs(const TexturePageEntry* e, PageUvs* out) {
    const TextureRecord* r = e != nullptr ? GR_Texture_GetRecord(e->texture) : nullptr;
    if (r == nullptr) return false;
    out->u0 = float(e->source_x) * r->texel_w;
    out->v0 = float(e->source_y) * r->texel_h;
    out->u1 = float(e->source_x + e->source_w) * r->texel_w;
    out->v1 = float(e->source_y + e->source_h) * r->texel_h;
    return true;
}

// The batch state picks the vertex layout. Flat vertices carry no depth, so it goes to the
// allocation instead; textured vertices each store it. If the batch has no room to give, the quad
// is dropped and the caller is not told.
void GR_Quad_Emit(DeviceTexture* texture, const QuadCorners& q, float u0, float u1, float v0, float v1,
                  const uint32_t c[4]) {
    const float z = g_graphics.transforms.three_d.depth;
    if (batch_flat_vertices_drawable()) {
        VertexFlat* v = batch_alloc_flat_quads(texture, z, 1);
        if (v == nullptr) return;
        v[0] = {q.x[0], q.y[0], c[0], u0, v0};
        v[1] = {q.x[1], q.y[1], c[1], u1, v0};
        v[2] = {q.x[2], q.y[2], c[2], u1, v1};
        v[3] = {q.x[3], q.y[3], c[3], u0, v1};
        return;
    }
    auto* v =
        static_cast<VertexTextured*>(batch_alloc_vertices(kBatchQuadList, texture, kVertexKindTextured, 4));
    if (v == nullptr) return;
    v[0] = {q.x[0], q.y[0], z, c[0], u0, v0};
    v[1] = {q.x[1], q.y[1], z, c[1], u1, v0};
    v[2] = {q.x[2], q.y[2], z, c[2], u1, v1};
    v[3] = {q.x[3], q.y[3], z, c[3], u0, v1};
}

// Tries the device copy first and queues a quad only when that is refused. The colour is white
// with the global alpha, so the texture can be faded here but not tinted.
bool GR_Texture_Draw(int id, float x, float y) {
    TextureRecord* r = Record(id);
    if (r == nullptr) return false;
    const uint32_t argb = colour_to_argb_alpha_byte(kPageWhite, g_graphics.colour.alpha);
    if (copied_whole(r, x, y, argb)) return true;
    EmitRect(r, x, y, x + float(r->width), y + float(r->height), 0, float(r->width), 0, float(r->height),
             argb);
    return true;
}

bool GR_TexturePage_Draw(TexturePageEntry* e, float x, float y) {
    TextureRecord* r = page_record(e);
    if (r == nullptr) return false;
    // The stored image sits at its target offset inside the full image, so it is shifted from (x,
    // y) by that much. The target size sets the extent drawn and the source size the texels read:
    // a source width of 32 with a target width of 64 is stretched to double.
    const float l = float(e->target_x), t = float(e->target_y);
    EmitRect(r, x + l, y + t, x + (l + float(e->target_w)), y + (t + float(e->target_h)), e->source_x,
             float(e->source_x + e->source_w), e->source_y, float(e->source_y + e->source_h),
             colour_to_argb_alpha_byte(kPageWhite, g_graphics.colour.alpha));
    return true;
}

// The four points are used as they come, without the entry's target offset or any scaling, so they
// bound the stored image and not the full one. They must be in the order of QuadCorners, or the
// texture is twisted across the quad.
bool GR_TexturePage_DrawPos(TexturePageEntry* e, float x1, float y1, float x2, float y2, float x3, float y3,
                            float x4, float y4, uint32_t colour, float alpha) {
    TextureRecord* r = page_record(e);
    if (r == nullptr) return false;
    uint32_t c[4];
    fill_colours(Colour_ToArgb(colour, alpha), g_graphics.draw_flags.shader_corner_ids, c);
    const QuadCorners q{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    emit_page(r, q, e->source_x, float(e->source_x + e->source_w), e->source_y,
              float(e->source_y + e->source_h), c);
    return true;
}

bool GR_Texture_DrawExt(int id, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                        float angle, uint32_t colour, float alpha) {
    TextureRecord* r = Record(id);
    if (r == nullptr) return false;
    // A record with a zero side is set to 8 by 8 with a texel size to match, and the change stays
    // in the record. The quad then has an area and spans the full texture range, since 8 * 0.125
    // is 1.
    if (r->width == 0 || r->height == 0) {
        r->width = r->height = 8;
        r->texel_w = r->texel_h = 0.125f;
    }
    const uint32_t argb = Colour_ToArgb(colour, alpha);
    // A copy cannot scale, turn or shift by an origin, so all of these must be neutral before it
    // is tried; copied_whole checks the colour and alpha itself.
    if (xscale == 1.0f && yscale == 1.0f && xorigin == 0.0f && yorigin == 0.0f &&
        std::fabs(angle) < kUnrotated && copied_whole(r, x, y, argb))
        return true;
    uint32_t c[4];
    fill_colours(argb, false, c);
    // The origin scales with the image and lands on (x, y), which is also the pivot. An origin of
    // 16 at scale 2 puts the left edge 32 to the left of x.
    const float l = -xorigin * xscale, t = -yorigin * yscale;
    const QuadCorners q =
        Box(x, y, l, t, l + float(r->width) * xscale, t + float(r->height) * yscale, angle, kUnrotated);
    emit_page(r, q, 0, float(r->width), 0, float(r->height), c);
    return true;
}

bool GR_TexturePage_DrawExt(TexturePageEntry* e, float xorigin, float yorigin, float x, float y, float xscale,
                            float yscale, float angle, uint32_t colour, float alpha) {
    TextureRecord* r = page_record(e);
    if (r == nullptr) return false;
    // The origin is measured in the full image, so the stored image starts at its target offset
    // less the origin. With target_x 4, origin 10 and scale 2 the left edge is at (4 - 10) * 2 =
    // -12.
    const float l = (float(e->target_x) - xorigin) * xscale, t = (float(e->target_y) - yorigin) * yscale;
    const float right = l + float(e->target_w) * xscale, bottom = t + float(e->target_h) * yscale;
    // This is the limit Box would apply, so testing it here changes no corner; it only lets
    // upright sprites take the flat rectangle path.
    if (std::fabs(angle) < kUnrotated) {
        EmitRect(r, x + l, y + t, x + right, y + bottom, e->source_x, float(e->source_x + e->source_w),
                 e->source_y, float(e->source_y + e->source_h), Colour_ToArgb(colour, alpha));
        return true;
    }
    uint32_t c[4];
    fill_colours(Colour_ToArgb(colour, alpha), g_graphics.draw_flags.shader_corner_ids, c);
    const QuadCorners q = Box(x, y, l, t, right, bottom, angle, kUnrotated);
    emit_page(r, q, e->source_x, float(e->source_x + e->source_w), e->source_y,
              float(e->source_y + e->source_h), c);
    return true;
}

// The part rectangle is used as given, with no clipping to the texture. Its top-left corner lies
// at (x, y), which is also the pivot, as there is no origin in this form.
bool GR_Texture_DrawPart(int id, float left, float top, float width, float height, float x, float y,
                         float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    TextureRecord* r = Record(id);
    if (r == nullptr) return false;
    uint32_t c[4];
    fill_colours(Colour_ToArgb(colour, alpha), false, c);
    const QuadCorners q = Box(x, y, 0, 0, width * xscale, height * yscale, angle, kUnrotated);
    emit_page(r, q, left, left + width, top, top + height, c);
    return true;
}

namespace {
// Cuts a part rectangle (in full-image coordinates) to the stored image; the offsets are into it.
void crop_to_stored(const TexturePageEntry* e, float left, float top, float& width, float& height, float& x,
                    float& y, float xscale, float yscale, float angle, float& offset_x, float& offset_y) {
    // Only the left and top sides are cut here. The callers limit the right and bottom themselves,
    // and width or height can come out as zero or less when the part lies wholly in the margin
    // before the stored image.
    const double a = double(angle);
    // The part begins in the margin left of the stored image, so that strip is cut off and the
    // corner moves along the rotated x axis to the first stored column. With target_x 10, left 4,
    // width 20, scale 2 and no rotation, d is 6, the width drops to 14 and x moves by 12.
    if (float(e->target_x) > left) {
        const float d = float(e->target_x) - left;
        width -= d;
        // The shift is cut to whole pixels towards zero, so a shift of 7.5 moves the corner by 7.
        x += std::trunc(float(d * std::cos(a) * xscale));
        y -= std::trunc(float(d * std::sin(a) * yscale));
        offset_x = 0;
    } else {
        // The part begins inside the stored image, so the position stays and only the offset
        // grows: left 15 with target_x 10 gives 5.
        offset_x = left - float(e->target_x);
    }
    // The same cut for the top, along the rotated y axis. It adds to the x and y already moved
    // above, so with a rotation both cuts can affect both coordinates.
    if (float(e->target_y) > top) {
        const float d = float(e->target_y) - top;
        height -= d;
        x += std::trunc(float(d * std::sin(a) * xscale));
        y += std::trunc(float(d * std::cos(a) * yscale));
        offset_y = 0;
    } else {
        offset_y = top - float(e->target_y);
    }
}
}  // namespace

bool GR_TexturePage_DrawPart(TexturePageEntry* e, float left, float top, float width, float height, float x,
                             float y, float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    TextureRecord* r = page_record(e);
    if (r == nullptr) return false;
    float ox = 0, oy = 0;
    crop_to_stored(e, left, top, width, height, x, y, xscale, yscale, angle, ox, oy);
    // Cuts the right and bottom sides to what is left after the offset: offset 5 and width 30 in a
    // target width of 32 leave 27. This has to follow crop_to_stored, which settles the offsets.
    if (ox + width > float(e->target_w)) width = float(e->target_w) - ox;
    if (oy + height > float(e->target_h)) height = float(e->target_h) - oy;
    // The part lies wholly in the trimmed margin. The entry is valid and there is nothing to draw,
    // so the answer is still true.
    if (width <= 0 || height <= 0) return true;
    uint32_t c[4];
    fill_colours(Colour_ToArgb(colour, alpha), g_graphics.draw_flags.shader_corner_ids, c);
    const QuadCorners q = Box(x, y, 0, 0, width * xscale, height * yscale, angle, kUnrotated);
    // The part is measured in target pixels, but the page is read in source texels. With a source
    // width of 16 and a target width of 32, kx is 0.5, so an offset of 8 starts 4 texels in.
    const float kx = float(e->source_w) / float(e->target_w), ky = float(e->source_h) / float(e->target_h);
    const float u0 = float(e->source_x) + kx * ox, v0 = float(e->source_y) + ky * oy;
    emit_page(r, q, u0, u0 + kx * width, v0, v0 + ky * height, c);
    return true;
}

bool GR_Texture_DrawGeneral(int id, float left, float top, float width, float height, float x, float y,
                            float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                            uint32_t c4, float alpha) {
    TextureRecord* r = Record(id);
    if (r == nullptr) return false;
    const uint32_t a = alpha_byte_trunc(alpha);
    // The colours c1 to c4 belong to the top-left, top-right, bottom-right and bottom-left
    // corners, and one alpha serves all four.
    const uint32_t c[4] = {argb_with_alpha_byte(c1, a), argb_with_alpha_byte(c2, a),
                           argb_with_alpha_byte(c3, a), argb_with_alpha_byte(c4, a)};
    // The limit is a tenth of kUnrotated, so an angle of 0.0005 is turned here while the part form
    // draws it upright.
    const QuadCorners q = Box(x, y, 0, 0, width * xscale, height * yscale, angle, 0.0001f);
    emit_page(r, q, left, left + width, top, top + height, c);
    return true;
}

bool GR_TexturePage_DrawGeneral(TexturePageEntry* e, float left, float top, float width, float height,
                                float x, float y, float xscale, float yscale, float angle, uint32_t c1,
                                uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    TextureRecord* r = page_record(e);
    if (r == nullptr) return false;
    float ox = 0, oy = 0;
    crop_to_stored(e, left, top, width, height, x, y, xscale, yscale, angle, ox, oy);
    if (width > float(e->target_w)) width = float(e->target_w);
    if (height > float(e->target_h)) height = float(e->target_h);
    const uint32_t a = alpha_byte_rint(alpha);
    const uint32_t argb[4] = {argb_with_alpha_byte(c1, a), argb_with_alpha_byte(c2, a),
                              argb_with_alpha_byte(c3, a), argb_with_alpha_byte(c4, a)};
    uint32_t c[4];
    // fill_colours makes four corners from one colour, so it runs once for each corner colour and
    // only the result for that corner is kept. Each corner thus has its own tint as well as its
    // own id.
    for (uint32_t k = 0; k < 4; ++k) {
        uint32_t one[4];
        fill_colours(argb[k], g_graphics.draw_flags.shader_corner_ids, one);
        c[k] = one[k];
    }
    const QuadCorners q = Box(x, y, 0, 0, width * xscale, height * yscale, angle, 0.0001f);
    const float u0 = float(e->source_x) + ox, v0 = float(e->source_y) + oy;
    emit_page(r, q, u0, u0 + width, v0, v0 + height, c);
    return true;
}

bool GR_Texture_DrawTiled(int id, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                          bool tile_h, bool tile_v, float view_x, float view_y, float view_w, float view_h,
                          uint32_t colour, float alpha) {
    TextureRecord* r = Record(id);
    if (r == nullptr) return false;
    // The step between tiles is cut to whole pixels, while w and h keep the fraction: a width of
    // 10 at scale 1.25 steps by 12. A step of zero or less would never cross the view, so it is
    // refused before the loops.
    const int tw = int(float(r->width) * xscale), th = int(float(r->height) * yscale);
    if (tw <= 0 || th <= 0) return false;
    const uint32_t argb = argb_with_alpha_byte(colour, alpha_byte_rint(alpha));
    // Finds the last tile start whose predecessor ends before the view. For pos 70, tile 32 and
    // view start 100, the remainder 6 is pulled back to -26, then steps through 6 and 38 to 70,
    // whose tile ends at 102.
    auto first = [](float pos, int tile, float view_start) {
        int start = int(std::rint(pos)) % tile;
        if (start > 0) start -= tile;
        while (float(start + tile) < view_start) start += tile;
        return start;
    };
    const int x0 = tile_h ? first(x, tw, view_x) : int(std::rint(x));
    const int y0 = tile_v ? first(y, th, view_y) : int(std::rint(y));
    const float u1 = float(r->width) * r->texel_w, v1 = float(r->height) * r->texel_h;
    const float w = float(r->width) * xscale, h = float(r->height) * yscale;
    const float z = g_graphics.transforms.three_d.depth;
    // The loops have no condition because the tests come after the drawing: at least one tile is
    // queued, and an axis that is not tiled stops after its first.
    for (int row = y0;; row += th) {
        for (int column = x0;; column += tw) {
            const float l = float(column) - xorigin * xscale, t = float(row) - yorigin * yscale;
            auto* v =
                static_cast<VertexTextured*>(batch_alloc_vertices(6, r->texture, kVertexKindTextured, 4));
            // A failed allocation ends the tiling with false, but tiles queued before it are not
            // taken back.
            if (v == nullptr) return false;
            v[0] = {l, t, z, argb, 0, 0};
            v[1] = {l + w, t, z, argb, u1, 0};
            v[2] = {l + w, t + h, z, argb, u1, v1};
            v[3] = {l, t + h, z, argb, 0, v1};
            // Goes on only while the next tile would start before the right edge of the view.
            if (!tile_h || float(column + tw) >= view_x + view_w) break;
        }
        if (!tile_v || float(row + th) >= view_y + view_h) break;
    }
    return true;
}

bool GR_TexturePage_DrawTiled(TexturePageEntry* e, float xorigin, float yorigin, float x, float y,
                              float xscale, float yscale, bool tile_h, bool tile_v, float, float, float,
                              float, uint32_t colour, float alpha) {
    // Turns away negative scales as well as tiny ones, before page_record can change the entry.
    if (xscale < 0.0001f || yscale < 0.0001f) return false;
    TextureRecord* r = page_record(e);
    if (r == nullptr) return false;
    if (!tile_h && !tile_v)
        return GR_TexturePage_DrawExt(e, xorigin, yorigin, x, y, xscale, yscale, 0, colour, alpha);
    // The view comes from the display device; the four unnamed parameters are ignored.
    const DisplayDevice& d = g_graphics.display_device;
    const float view_left = float(d.view_left), view_top = float(d.view_top);
    const float view_w = float(d.view_right - d.view_left), view_h = float(d.view_bottom - d.view_top);
    // Copies are spaced by the full image size and not the stored one, so trimmed margins show as
    // gaps between them.
    const float tw = float(e->bounding_w) * xscale, th = float(e->bounding_h) * yscale;
    if (tw <= 0 || th <= 0) return false;
    float cx = x, cy = y;
    int columns = 1, rows = 1;
    if (tile_h) {
        // fmod keeps the sign of its first argument, so taking off one more tile puts the start
        // left of the view for any x. For x 100, a view from 0 to 320 and tiles 64 wide, the start
        // is 36 - 64 = -28, and 7 columns reach 420.
        cx = view_left + std::fmod(x - view_left, tw) - tw;
        columns = int((view_w + tw - 1) / tw + 2);
    }
    if (tile_v) {
        cy = view_top + std::fmod(y - view_top, th) - th;
        rows = int((view_h + th - 1) / th + 2);
    }
    uint32_t c[4];
    fill_colours(Colour_ToArgb(colour, alpha), g_graphics.draw_flags.shader_corner_ids, c);
    // A pixel centre on the seam between two copies lies on a copy's edge, where the nearest texel
    // can be the page's beyond the entry: along a tiled axis the copies' texture coordinates stop a
    // thirty-second of a texel inside it.
    const float inset_u = tile_h ? r->texel_w / 32 : 0.0f, inset_v = tile_v ? r->texel_h / 32 : 0.0f;
    const float u0 = float(e->source_x) * r->texel_w + inset_u;
    const float u1 = float(e->source_x + e->source_w) * r->texel_w - inset_u;
    const float v0 = float(e->source_y) * r->texel_h + inset_v;
    const float v1 = float(e->source_y + e->source_h) * r->texel_h - inset_v;
    const float z = g_graphics.transforms.three_d.depth;
    // Six vertices make a copy, as two triangles. The count is in 64 bits because small tiles over
    // a large view could overflow an int.
    const int64_t total = int64_t(columns) * rows * 6;
    int64_t done = 0;
    // The column and row run on from one chunk to the next, so a chunk may end in the middle of a
    // row.
    int column = 0, row = 0;
    while (done < total) {
        int64_t chunk = total - done;
        if (chunk > batch_max_vertices()) chunk = batch_max_vertices();
        // Rounds down to whole copies, so that none is split between two allocations: a limit of
        // 100 vertices would give 96, or 16 copies.
        if (chunk > 6) chunk -= chunk % 6;
        auto* v = static_cast<VertexTextured*>(
            batch_alloc_vertices(4, r->texture, kVertexKindTextured, int(chunk)));
        if (v == nullptr) return false;
        for (int64_t i = 0; i < chunk; i += 6, v += 6) {
            const float l = cx + float(column) * tw + float(e->target_x) * xscale;
            const float t = cy + float(row) * th + float(e->target_y) * yscale;
            const float rr = l + float(e->target_w) * xscale, b = t + float(e->target_h) * yscale;
            // The triangles are bottom-left, top-left, top-right and top-right, bottom-right,
            // bottom-left. The indices into c differ from those into v because c keeps the corner
            // order of QuadCorners.
            v[0] = {l, b, z, c[3], u0, v1};
            v[1] = {l, t, z, c[0], u0, v0};
            v[2] = {rr, t, z, c[1], u1, v0};
            v[3] = v[2];
            v[4] = {rr, b, z, c[2], u1, v1};
            v[5] = v[0];
            if (++column == columns) column = 0, ++row;
        }
        done += chunk;
    }
    return true;
}
