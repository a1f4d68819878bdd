// Drawing vector sprites: the meshes of a frame's shapes as triangle lists through the vertex
// batch, fringe quads for antialiased edges, and clip layers through the stencil buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/code/consoles.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_state.h"
#include "engine/sprite/sprite_table.h"
#include "engine/sprite/vector_sprite.h"

namespace {

constexpr int kTriangleList = 4;
// Stencil functions and operations in the device's numbering.
constexpr uint32_t kStencilEqual = 3, kStencilAlways = 8;
constexpr uint32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;
constexpr int kMaxOpenClips = 64;

struct ColourTransform {
    const int32_t* multiply;
    const int32_t* add;
};
constexpr int32_t kNoMultiply[4] = {256, 256, 256, 256};
constexpr int32_t kNoAdd[4] = {0, 0, 0, 0};

// Scales with 256 as 1.0, adds, then clamps to a byte. A channel of 200 with multiply 128 and add
// 20 gives 100 + 20 = 120. The 64-bit steps leave room for any stored factor, negative ones
// included.
uint32_t Transformed(uint32_t argb, const ColourTransform& ct) {
    // Channels of 0xAARRGGBB: red, green, blue, alpha as the transform orders them.
    const int shifts[4] = {16, 8, 0, 24};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const int64_t channel = argb >> shifts[i] & 0xFF;
        const int64_t v = ((int64_t(ct.multiply[i]) * channel) >> 8) + ct.add[i];
        out |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << shifts[i];
    }
    return out;
}

}  // namespace

// Takes the six states that stencil_only and inside_clips change. It has to run before either of
// them, since inside_clips hands the saved colour mask and depth write back to normal drawing.
void VectorSavedStates::save() {
    stencil_ref = RenderStateCache::get_render_state(kRsStencilRef);
    stencil_test = RenderStateCache::get_render_state(kRsStencilTest);
    stencil_func = RenderStateCache::get_render_state(kRsStencilFunc);
    stencil_pass = RenderStateCache::get_render_state(kRsStencilPass);
    colour_mask = RenderStateCache::get_render_state(kRsColourWriteMask);
    depth_write = RenderStateCache::get_render_state(kRsDepthWrite);
}

void VectorSavedStates::restore() const {
    RenderStateCache::set_render_state(kRsStencilRef, stencil_ref);
    RenderStateCache::set_render_state(kRsStencilTest, stencil_test);
    RenderStateCache::set_render_state(kRsStencilFunc, stencil_func);
    RenderStateCache::set_render_state(kRsStencilPass, stencil_pass);
    RenderStateCache::set_render_state(kRsColourWriteMask, colour_mask);
    RenderStateCache::set_render_state(kRsDepthWrite, depth_write);
}

// Drawing into the stencil only: increment (entering a clip) or decrement (leaving one).
void VectorSavedStates::stencil_only(uint32_t pass) const {
    // The function is set to always, so covered pixels are counted whatever the reference is.
    // Colour and depth writes are off, which keeps the clip shape itself off the screen.
    RenderStateCache::set_render_state(kRsStencilTest, 1);
    RenderStateCache::set_render_state(kRsStencilFunc, kStencilAlways);
    RenderStateCache::set_render_state(kRsStencilPass, pass);
    RenderStateCache::set_render_state(kRsColourWriteMask, 0);
    RenderStateCache::set_render_state(kRsDepthWrite, 0);
}

// Drawing where every open clip has drawn.
void VectorSavedStates::inside_clips(int open) const {
    // Each open clip has raised the stencil where it drew, so in a buffer that began at 0 the
    // pixels inside all `open` clips hold that number. The stencil test is not switched on here;
    // the stencil_only call before has done that.
    RenderStateCache::set_render_state(kRsStencilRef, uint32_t(open));
    RenderStateCache::set_render_state(kRsStencilFunc, kStencilEqual);
    RenderStateCache::set_render_state(kRsStencilPass, kStencilKeep);
    RenderStateCache::set_render_state(kRsColourWriteMask, colour_mask);
    RenderStateCache::set_render_state(kRsDepthWrite, depth_write);
}

namespace {

// The 2-D part of a row-major 4 × 4 matrix.
void Apply(const float* m, float x, float y, float* out) {
    out[0] = m[0] * x + m[4] * y + m[12];
    out[1] = m[1] * x + m[5] * y + m[13];
}

// Frame matrix: origin (in twips) to 0, twips to pixels with the scale, rotation, position.
void FrameMatrix(float xorigin, float yorigin, float x, float y, float xscale, float yscale, float angle,
                 float* out) {
    // A point is shifted by the origin, scaled, rotated and then moved. An origin of 10 pixels is
    // 200 twips, so with scale 2 a point at 300 twips lands (300 - 200) / 20 * 2 = 10 pixels from
    // the position, before rotation.
    float a[16], b[16], c[16];
    matrix_set_identity(a);
    a[12] = -xorigin / kTwipsToPixels, a[13] = -yorigin / kTwipsToPixels;
    matrix_set_identity(b);
    b[0] = kTwipsToPixels * xscale, b[5] = kTwipsToPixels * yscale;
    matrix_multiply_4x4(c, a, b);
    matrix_build_rotation_z(b, angle);
    matrix_multiply_4x4(a, c, b);
    matrix_set_identity(b);
    b[12] = x, b[13] = y;
    matrix_multiply_4x4(out, a, b);
}

// Width of the antialiasing fringe in shape units, about one screen pixel times the level.
float FringeWidth(const float* combined, bool antialias) {
    // draw_part does not use the width without antialiasing, so the projection work is skipped.
    if (!antialias) return 1.0f;
    float wv[16], wvp[16], full[16];
    matrix_multiply_4x4(wv, transform_matrix(kSlotWorld), transform_matrix(kSlotView));
    matrix_multiply_4x4(wvp, wv, transform_matrix(kSlotProjection));
    matrix_multiply_4x4(full, combined, wvp);
    const ViewportRect& port = display_viewport();
    const float pw = float(std::max(port.w, 0)), ph = float(std::max(port.h, 0));
    const float z = transforms_depth();
    auto project = [&](float x, float y, float* out) {
        const float w = full[3] * x + full[7] * y + full[11] * z + full[15];
        const float inv = w != 0 ? 1.0f / w : 0.0f;
        out[0] = (full[0] * x + full[4] * y + full[8] * z + full[12]) * inv * pw;
        out[1] = (full[1] * x + full[5] * y + full[9] * z + full[13]) * inv * ph;
    };
    float o[2], ux[2], uy[2];
    project(0, 0, o), project(1, 0, ux), project(0, 1, uy);
    const float lx = std::hypot(ux[0] - o[0], ux[1] - o[1]), ly = std::hypot(uy[0] - o[0], uy[1] - o[1]);
    // lx and ly are the projected lengths of one shape unit times the viewport size. The projected
    // range is 2 wide, so half of that is pixels. If one unit covers 0.05 pixel, the fringe is 20
    // units times the level. The longer axis decides, and a shape that projects to nothing falls
    // back to the level alone.
    const float half = std::max(lx, ly) * 0.5f;
    const float level = draw_swf_aa_level();
    return half > 0 ? level * (1.0f / half) : level;
}

// Queues `units` groups of `per_unit` vertices of one kind, never more than the batch takes in one
// request; `write(unit, vertices)` fills one group.
template <class Vertex, class Write>
void Emit(DeviceTexture* texture, int kind, size_t units, size_t per_unit, Write write) {
    // Rounds down to whole groups, so no triangle or quad is split between two requests: a batch
    // of 100 vertices takes 16 groups of 6. If a request returns null, the remaining groups are
    // dropped.
    const size_t chunk = size_t(batch_max_vertices()) / per_unit;
    for (size_t done = 0; done < units;) {
        const size_t n = std::min(chunk, units - done);
        auto* v = static_cast<Vertex*>(batch_alloc_vertices(kTriangleList, texture, kind, int(n * per_unit)));
        if (v == nullptr) return;
        for (size_t i = 0; i < n; ++i) write(done + i, v + i * per_unit);
        done += n;
    }
}

// How the vertices of one fill are coloured and textured.
struct FillPaint {
    DeviceTexture* texture = nullptr;      // null: solid
    uint32_t colour = 0;                   // vertex colour (after the colour transform)
    uint32_t fringe_colour = 0;            // outer fringe vertices
    VectorAffine uv{};                     // untransformed point to texture coordinates
    float u0 = 0, v0 = 0, us = 1, vs = 1;  // then u0 + u·us, v0 + v·vs
};

// Refers to the vectors of a VectorMesh without copying them, so that fills and lines can share
// draw_part.
struct MeshPart {
    const std::vector<float>& points;
    const std::vector<uint16_t>& triangles;
    const std::vector<uint16_t>& edges;
    const std::vector<float>& normals;
};

// One fill or line part of a mesh; false when it had too many points.
int draw_part(const MeshPart& part, const float* m, float fringe_width, bool antialias,
              const FillPaint& paint) {
    // Transforms the points once into the shared tables g_sprite.vector.points and fringe, then
    // queues triangles that index them. The tables hold one part at a time and the next call
    // overwrites them. Returns the number of triangles passed to Emit, or -1, before anything is
    // queued, if the part exceeds the tables.
    const size_t count = part.points.size() / 2;
    if (count > size_t(kVectorMaxPoints)) {
        DebugConsole.Output("SWF subshape has too many verts!!\n");
        return -1;
    }
    for (size_t i = 0; i < count; ++i)
        Apply(m, part.points[i * 2], part.points[i * 2 + 1], &g_sprite.vector.points[i * 2]);
    // Parts without normals or edges, such as those of data before version 5, are drawn without a
    // fringe.
    const bool fringe = antialias && !part.normals.empty() && !part.edges.empty();
    if (fringe) {
        if (part.normals.size() / 2 > size_t(kVectorMaxPoints)) {
            DebugConsole.Output("SWF subshape has too many aa verts!!\n");
            return -1;
        }
        for (size_t i = 0; i < part.normals.size() / 2; ++i) {
            const float nx = part.normals[i * 2] * fringe_width, ny = part.normals[i * 2 + 1] * fringe_width;
            // A normal is a direction, so only the linear part of the matrix applies to it; the
            // translation is already in the point.
            g_sprite.vector.fringe[i * 2] = g_sprite.vector.points[i * 2] + m[0] * nx + m[4] * ny;
            g_sprite.vector.fringe[i * 2 + 1] = g_sprite.vector.points[i * 2 + 1] + m[1] * nx + m[5] * ny;
        }
    }
    const float z = transforms_depth();
    int queued = 0;
    if (paint.texture == nullptr) {
        DeviceTexture* blank = blank_texture_device();
        auto put = [&](VertexColour& v, const float* table, size_t i, uint32_t colour) {
            v = VertexColour{table[i * 2], table[i * 2 + 1], z, colour};
        };
        if (fringe) {
            Emit<VertexColour>(blank, kVertexKindColour, part.edges.size() / 2, 6,
                               [&](size_t e, VertexColour* v) {
                                   // Each edge becomes a quad of two triangles: a, b, outer b and
                                   // a, outer b, outer a. The inner corners have the full colour
                                   // and the outer ones alpha 0, so the edge fades out.
                                   const size_t a = part.edges[e * 2], b = part.edges[e * 2 + 1];
                                   put(v[0], g_sprite.vector.points, a, paint.colour),
                                       put(v[1], g_sprite.vector.points, b, paint.colour);
                                   put(v[2], g_sprite.vector.fringe, b, paint.fringe_colour),
                                       put(v[3], g_sprite.vector.points, a, paint.colour);
                                   put(v[4], g_sprite.vector.fringe, b, paint.fringe_colour),
                                       put(v[5], g_sprite.vector.fringe, a, paint.fringe_colour);
                               });
            queued += int(part.edges.size() / 2) * 2;  // two triangles per edge
        }
        Emit<VertexColour>(
            blank, kVertexKindColour, part.triangles.size() / 3, 3, [&](size_t t, VertexColour* v) {
                for (int k = 0; k < 3; ++k)
                    put(v[k], g_sprite.vector.points, part.triangles[t * 3 + size_t(k)], paint.colour);
            });
        return queued + int(part.triangles.size() / 3);
    }
    // Texture coordinates come from the untransformed point even for fringe vertices, so the
    // fringe repeats the texture at its edge while only the position moves outwards.
    auto put = [&](VertexTextured& v, const float* table, size_t i, uint32_t colour) {
        const float px = part.points[i * 2], py = part.points[i * 2 + 1];
        const VectorAffine& f = paint.uv;
        const float u = f.a * px + f.b * py + f.tx, w = f.c * px + f.d * py + f.ty;
        v = VertexTextured{table[i * 2], table[i * 2 + 1],        z,
                           colour,       paint.u0 + u * paint.us, paint.v0 + w * paint.vs};
    };
    if (fringe) {
        Emit<VertexTextured>(paint.texture, kVertexKindTextured, part.edges.size() / 2, 6,
                             [&](size_t e, VertexTextured* v) {
                                 const size_t a = part.edges[e * 2], b = part.edges[e * 2 + 1];
                                 put(v[0], g_sprite.vector.points, a, paint.colour),
                                     put(v[1], g_sprite.vector.points, b, paint.colour);
                                 put(v[2], g_sprite.vector.fringe, b, paint.fringe_colour);
                                 put(v[3], g_sprite.vector.points, a, paint.colour);
                                 put(v[4], g_sprite.vector.fringe, b, paint.fringe_colour);
                                 put(v[5], g_sprite.vector.fringe, a, paint.fringe_colour);
                             });
        queued += int(part.edges.size() / 2) * 2;  // two triangles per edge
    }
    Emit<VertexTextured>(
        paint.texture, kVertexKindTextured, part.triangles.size() / 3, 3, [&](size_t t, VertexTextured* v) {
            for (int k = 0; k < 3; ++k)
                put(v[k], g_sprite.vector.points, part.triangles[t * 3 + size_t(k)], paint.colour);
        });
    return queued + int(part.triangles.size() / 3);
}

// The texture of a page entry of the sprite, with the entry's rectangle as the texture-coordinate
// range; false when the entry or its texture is not valid.
bool PageTexture(const CSprite& sprite, int32_t index, FillPaint& paint) {
    // The readers store page entry numbers without comparing them with the sprite's list, so the
    // range is tested at each use.
    if (index < 0 || size_t(index) >= sprite.page_entries.size() ||
        sprite.page_entries[size_t(index)] == nullptr)
        return false;
    const TexturePageEntry* e = sprite.page_entries[size_t(index)];
    const TextureRecord* r = GR_Texture_GetRecord(e->texture);
    if (r == nullptr || r->texture == nullptr) return false;
    paint.texture = r->texture;
    paint.u0 = float(e->source_x) * r->texel_w, paint.v0 = float(e->source_y) * r->texel_h;
    // Spans from the first texel to the last, one less than the width: a source 64 wide with
    // texel_w 1/256 gives 63/256. The max keeps an empty source at 0.
    paint.us = float(std::max(int(e->source_w) - 1, 0)) * r->texel_w;
    paint.vs = float(std::max(int(e->source_h) - 1, 0)) * r->texel_h;
    return true;
}

// A whole texture of the table; the used fraction of the device texture scales the coordinates.
bool whole_texture(int32_t id, float width, float height, FillPaint& paint) {
    // Callers pass the size that the coordinates are measured in: 1 by 1 for gradients, whose
    // matrix yields fractions, and the image size for bitmaps, whose matrix yields pixels. Neither
    // side may be 0.
    DeviceTexture* t = GR_Texture_IsValid(id) ? GR_Texture_GetDevice(id) : nullptr;
    if (t == nullptr) return false;
    paint.texture = t;
    paint.us = GR_Texture_GetWidth(id) / width, paint.vs = GR_Texture_GetHeight(id) / height;
    return true;
}

void set_repeat(bool repeat) {
    // The sampler state means repeat off, hence the inverted value. draw_vector_frame saves and
    // restores it around a frame.
    RenderStateCache::set_sampler_state(0, kSsRepeatOffU, repeat ? 0 : 1);
    RenderStateCache::set_sampler_state(0, kSsRepeatOffV, repeat ? 0 : 1);
}

}  // namespace

int CSprite::draw_vector_shape(const VectorStyle& shape, const float* matrix, float fringe_width,
                               bool antialias, const int32_t* multiply, const int32_t* add,
                               uint32_t draw_colour) const {
    // Draws the meshes in stored order, each fill before the lines of its mesh, and returns the
    // number of triangles. A record that is not a shape draws nothing, which also covers an
    // instance that names an image.
    if (shape.type != 1 || !vector_data) return 0;
    const ColourTransform ct{multiply, add};
    // Textured fills are tinted with the draw colour; solid fills and lines use their own colour
    // with the transform alone.
    const uint32_t textured_colour = Transformed(draw_colour, ct);
    const uint32_t outer = draw_colour & 0x00FFFFFFu;
    int queued = 0;
    for (const VectorSubshape& sub : shape.subshapes) {
        for (const VectorMesh& mesh : sub.meshes) {
            if (mesh.fill_style >= 0 && !mesh.triangles.empty()) {
                const VectorFillStyle& fill = sub.fills[size_t(mesh.fill_style)];
                FillPaint paint;
                paint.fringe_colour = outer;
                paint.uv = fill.matrix;
                // There are two ways to fail. `draw` false skips just this fill, while a page
                // entry without a usable texture sets end_subshape, which also leaves out this
                // mesh's lines and all later meshes of the subshape.
                bool draw = true, end_subshape = false;
                if (fill.kind == 1) {
                    paint.colour = Transformed(fill.colour, ct);
                } else if (fill.kind == 2) {
                    paint.colour = textured_colour;
                    if (fill.page_entry >= 0)
                        end_subshape = !PageTexture(*this, fill.page_entry, paint);
                    else
                        draw = whole_texture(fill.texture, 1, 1, paint);
                    // With repeat off, a gradient holds its end colour past its edge instead of
                    // starting again.
                    set_repeat(false);
                } else if (fill.kind == 3) {
                    paint.colour = textured_colour;
                    const VectorStyle* image =
                        fill.bitmap_record >= 0 ? &vector_data->styles[size_t(fill.bitmap_record)] : nullptr;
                    // Both sizes must be positive because the branches below divide by them.
                    draw = image != nullptr && image->width > 0 && image->height > 0;
                    if (draw && image->page_entry >= 0) {
                        end_subshape = !PageTexture(*this, image->page_entry, paint);
                        paint.us /= float(image->width), paint.vs /= float(image->height);
                    } else if (draw) {
                        draw =
                            whole_texture(image->texture, float(image->width), float(image->height), paint);
                    }
                    set_repeat(fill.fill_mode == 0 || fill.fill_mode == 2);
                } else {
                    draw = false;
                }
                if (end_subshape) break;
                if (draw) {
                    const int n = draw_part({mesh.points, mesh.triangles, mesh.fill_edges, mesh.fill_normals},
                                            matrix, fringe_width, antialias, paint);
                    // A fill with too many points also skips the line part of the same mesh.
                    if (n < 0) continue;
                    queued += n;
                }
            }
            if (mesh.line_colour >= 0 && !mesh.line_triangles.empty()) {
                FillPaint paint;
                paint.colour = Transformed(sub.line_colours[size_t(mesh.line_colour)], ct);
                paint.fringe_colour = outer;
                const int n =
                    draw_part({mesh.line_points, mesh.line_triangles, mesh.line_edges, mesh.line_normals},
                              matrix, fringe_width, antialias, paint);
                if (n > 0) queued += n;
            }
        }
    }
    return queued;
}

int CSprite::draw_vector_instance(const VectorInstance& inst, const float* frame_matrix, bool antialias,
                                  uint32_t draw_colour) const {
    if (!inst.has_shape || !vector_data) return 0;
    float combined[16];
    // Instance first, then frame: the instance places the shape in twips, and the frame matrix
    // turns that into pixels. read_instance has checked inst.style for instances with a shape.
    matrix_multiply_4x4(combined, inst.matrix, frame_matrix);
    return draw_vector_shape(vector_data->styles[size_t(inst.style)], combined,
                             FringeWidth(combined, antialias), antialias, inst.multiply, inst.add,
                             draw_colour);
}

void CSprite::draw_vector_frame(int32_t frame, float xorigin_arg, float yorigin_arg, float x, float y,
                                float xscale, float yscale, float angle, int32_t colour, float alpha) const {
    // Draws the instances in stored order. One with a positive clip_depth goes to the stencil
    // instead of the screen and limits the instances after it up to that depth; the stencil value
    // counts the open clips around a pixel.
    if (!vector_data || vector_data->styles.empty() || vector_data->frames.empty()) return;
    const uint32_t sampler_u = RenderStateCache::get_sampler_state(0, kSsRepeatOffU);
    const uint32_t sampler_v = RenderStateCache::get_sampler_state(0, kSsRepeatOffV);
    VectorSavedStates saved;
    saved.save();
    const int32_t count = int32_t(vector_data->frames.size());
    // Any frame number is accepted: with 4 frames, 5 becomes 1 and -1 becomes 3. The second step
    // is needed because % keeps the sign.
    frame %= count;
    if (frame < 0) frame += count;
    float matrix[16];
    FrameMatrix(xorigin_arg, yorigin_arg, x, y, xscale, yscale, angle, matrix);
    const uint32_t draw_colour = Colour_ToArgb(uint32_t(colour), alpha);
    const VectorInstance* open[kMaxOpenClips];
    int open_count = 0;
    for (const VectorInstance& inst : vector_data->frames[size_t(frame)].instances) {
        // Closes each clip whose range ends before this depth: a clip_depth of 5 still holds for
        // depth 5 and is closed at 6. i stays put after a removal because the next clip moves into
        // its slot.
        for (int i = 0; i < open_count;) {
            if (open[i]->clip_depth >= inst.depth) {
                ++i;
                continue;
            }
            saved.stencil_only(kStencilDecrement);
            // Drawn again with the same matrix and without a fringe, just as when it was opened,
            // so the decrement undoes the increment on the same pixels.
            draw_vector_instance(*open[i], matrix, false, draw_colour);
            saved.inside_clips(open_count - 1);
            std::copy(open + i + 1, open + open_count, open + i);
            --open_count;
        }
        const bool clip = inst.clip_depth > 0 && open_count < kMaxOpenClips;
        if (inst.clip_depth > 0 && !clip) continue;  // more nested clips than kept: not drawn
        if (clip) {
            open[open_count++] = &inst;
            saved.stencil_only(kStencilIncrement);
        }
        // With no clip open the test is turned off, whatever the caller or inside_clips(0) left. A
        // clip has already been counted at this point, so its own shape keeps the test on.
        if (open_count == 0) RenderStateCache::set_render_state(kRsStencilTest, 0);
        draw_vector_instance(inst, matrix, draw_swf_aa_enabled() && !clip, draw_colour);
        if (clip) saved.inside_clips(open_count);
    }
    // Takes out the clips still open at the end of the frame, so their counts do not stay in the
    // stencil buffer for later drawing.
    for (int i = 0; i < open_count; ++i) {
        saved.stencil_only(kStencilDecrement);
        draw_vector_instance(*open[i], matrix, false, draw_colour);
    }
    saved.restore();
    RenderStateCache::set_sampler_state(0, kSsRepeatOffU, sampler_u);
    RenderStateCache::set_sampler_state(0, kSsRepeatOffV, sampler_v);
}

namespace {

// A remainder that does not go negative for a positive period: -3 with period 10 gives 7, where
// fmod would give -3.
float float_wrap(float value, float period) {
    if (period <= 0) return value;
    const float q = float(double(value) / double(period));
    return float((q - std::floor(q)) * period);
}

}  // namespace

void CSprite::draw_vector_tiled(int32_t frame, float x, float y, float xscale, float yscale, bool tile_h,
                                bool tile_v, float area_x, float area_y, float area_w, float area_h,
                                int32_t colour, float alpha) const {
    if (xscale == 0 || yscale == 0) return;
    const float w = std::fabs(xscale) * float(width), h = std::fabs(yscale) * float(height);
    // Distance from the left edge of the drawn tile to its origin. A negative scale mirrors the
    // tile, so the offset is counted from the other side: width 32, origin 8 and scale -1 give -8
    // + 32 = 24.
    float ox = float(xorigin) * xscale, oy = float(yorigin) * yscale;
    if (ox < 0) ox += w;
    if (oy < 0) oy += h;
    const float sx = tile_h ? area_x : 0, sy = tile_v ? area_y : 0;
    float fx = float_wrap(x - sx - ox, w), fy = float_wrap(y - sy - oy, h);
    // On a tiled axis this puts the first tile at or before the start of the area. With x 100,
    // origin 0, the area at 0 and width 32, the remainder 4 becomes -28.
    if (fx > 0) fx -= w;
    if (fy > 0) fy -= h;
    // A zero-sized frame cannot tile: one copy.
    const int columns = tile_h && w > 0 ? int(std::ceil(area_w / w)) + 1 : 1;
    // One more than the area holds, since the first tile may begin almost a full tile early:
    // height 32 over 100 needs ceil(3.125) + 1 = 5, which reaches from -28 to 132.
    const int rows = tile_v && h > 0 ? int(std::ceil(area_h / h)) + 1 : 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            draw_vector_frame(frame, float(xorigin), float(yorigin), ox + sx + fx + float(column) * w,
                              oy + sy + fy + float(row) * h, xscale, yscale, 0, colour, alpha);
}

namespace {

// Looks up the sprite and the shape again by number, because either may have gone since the clip
// was opened; then nothing is drawn. The fringe is off, as it was on opening.
void redraw_open_shape(const OpenShape& open) {
    const CSprite* sprite = Sprite_Get(open.sprite);
    const VectorStyle* style = sprite != nullptr ? sprite->find_vector_style(open.id) : nullptr;
    if (style != nullptr)
        sprite->draw_vector_shape(*style, open.matrix, 1.0f, false, kNoMultiply, kNoAdd, open.colour);
}

}  // namespace

void CSprite::draw_shape(int32_t id, int32_t depth, int32_t clip_depth, float x, float y, float xscale,
                         float yscale, float angle, int32_t colour1, int32_t /*colour2*/, float alpha) const {
    // Shapes are drawn over several calls: id -1 saves the states, -2 ends the sequence, other ids
    // draw. Saved states and open clips stay in g_sprite.vector between calls, so one sequence may
    // span several sprites.
    if (id == -1) {
        g_sprite.vector.shape_states.save();
        g_sprite.vector.shape_states_saved = true;
        return;
    }
    // Without a starting call, the first shape saves the states itself before any of them is
    // changed.
    if (!g_sprite.vector.shape_states_saved) {
        g_sprite.vector.shape_states.save();
        g_sprite.vector.shape_states_saved = true;
    }
    if (id == -2) {
        // The open clips are taken out of the stencil before the states are restored, since the
        // decrement needs the stencil setup.
        for (int i = 0; i < g_sprite.vector.open_shape_count; ++i) {
            g_sprite.vector.shape_states.stencil_only(kStencilDecrement);
            redraw_open_shape(g_sprite.vector.open_shapes[i]);
        }
        g_sprite.vector.open_shape_count = 0;
        g_sprite.vector.shape_states.restore();
        g_sprite.vector.shape_states_saved = false;
        return;
    }
    // Same closing rule as in draw_vector_frame, on a list that lives between calls.
    for (int i = 0; i < g_sprite.vector.open_shape_count;) {
        if (g_sprite.vector.open_shapes[i].clip_depth >= depth) {
            ++i;
            continue;
        }
        g_sprite.vector.shape_states.stencil_only(kStencilDecrement);
        redraw_open_shape(g_sprite.vector.open_shapes[i]);
        g_sprite.vector.shape_states.inside_clips(g_sprite.vector.open_shape_count - 1);
        std::copy(g_sprite.vector.open_shapes + i + 1,
                  g_sprite.vector.open_shapes + g_sprite.vector.open_shape_count,
                  g_sprite.vector.open_shapes + i);
        --g_sprite.vector.open_shape_count;
    }
    const VectorStyle* style = find_vector_style(id);
    float matrix[16];
    FrameMatrix(0, 0, x, y, xscale, yscale, angle, matrix);
    const uint32_t colour = Colour_ToArgb(uint32_t(colour1), alpha);
    // Clip shapes beyond the list's size are refused.
    const bool clip = clip_depth > 0;
    // Returns before anything is recorded or drawn, so the list and the stencil still agree.
    if (clip && g_sprite.vector.open_shape_count >= kMaxOpenShapes) return;
    if (clip) {
        OpenShape& open = g_sprite.vector.open_shapes[g_sprite.vector.open_shape_count++];
        open = OpenShape{index, id, depth, clip_depth, {}, colour};
        // Matrix and colour are kept as copies so that the shape can be drawn again at the same
        // place when the clip closes in a later call.
        std::memcpy(open.matrix, matrix, sizeof matrix);
        g_sprite.vector.shape_states.stencil_only(kStencilIncrement);
    }
    if (g_sprite.vector.open_shape_count == 0) RenderStateCache::set_render_state(kRsStencilTest, 0);
    if (style != nullptr) {
        const bool antialias = draw_swf_aa_enabled() && !clip;
        draw_vector_shape(*style, matrix, FringeWidth(matrix, antialias), antialias, kNoMultiply, kNoAdd,
                          colour);
    }
    // From here on drawing is limited to the new clip, until a shape deeper than its clip_depth or
    // id -2 closes it.
    if (clip) g_sprite.vector.shape_states.inside_clips(g_sprite.vector.open_shape_count);
}
