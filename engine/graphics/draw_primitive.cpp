/*
 * Collects script-supplied vertices in the single builder in g_graphics.primitive and copies them
 * to the vertex batch at the end. Begin resets the builder and settles the texture, the vertex
 * calls append to it, and end works out whether the vertices form at least one primitive. Because
 * there is one shared builder, a second begin discards whatever was held.
 */
#include "engine/graphics/draw_primitive.h"

#include <cstring>

#include "engine/code/error_channel.h"
#include "engine/graphics/colour.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"

namespace {

constexpr intptr_t kPageEntryThreshold = 16384;

void Add(float x, float y, uint32_t colour, float u, float v) {
    PrimitiveBuilder& b = g_graphics.primitive;
    // Vertices past the limit are dropped silently; the ones already held are kept.
    if (b.count >= kPrimitiveMaxVertices) return;
    b.vertices[b.count++] = {x, y, g_graphics.transforms.three_d.depth, colour, u, v};
}

void add_textured(float x, float y, float u, float v, uint32_t colour) {
    const TexturePageEntry* e = g_graphics.primitive.entry;
    if (e != nullptr) {
        // Maps 0..1 across the entry to its place on the whole page. With target_w 64, source_x
        // 128 and a page 256 wide, u 0.5 becomes (32 + 128) / 256 = 0.625. Without an entry the
        // coordinates pass through unchanged.
        u = (float(e->target_w) * u + float(int16_t(e->source_x))) / g_graphics.primitive.texture_w;
        v = (float(e->target_h) * v + float(int16_t(e->source_y))) / g_graphics.primitive.texture_h;
    }
    Add(x, y, colour, u, v);
}

uint32_t argb_of(uint32_t colour, double alpha) {
    return colour_to_argb_alpha_byte(colour, uint32_t(colour_byte_from_unit(alpha)));
}

}  // namespace

void draw_primitive_begin_direct(int32_t kind, intptr_t texture) {
    PrimitiveBuilder& b = g_graphics.primitive;
    b.count = 0;
    b.kind = kind;
    // Cleared on each begin, so an entry from an earlier primitive can't remap this one's
    // coordinates.
    b.entry = nullptr;
    b.texture = -1;
    if (texture == -1) return;
    if (texture >= 0 && texture <= kPageEntryThreshold && GR_Texture_IsValid(int(texture))) {
        b.texture = int(texture);
        return;
    }
    // Reached by negative values other than -1 and by small ids that are not valid textures; the
    // builder is left empty and untextured.
    if (texture <= kPageEntryThreshold) {
        ShowRuntimeError("Illegal texture supplied.", true);
        return;
    }
    b.entry = reinterpret_cast<const TexturePageEntry*>(texture);
    b.texture = b.entry->texture;
    const TextureRecord* record = GR_Texture_GetRecord(b.texture);
    // Falls back to 1 when the size is unknown, so the divisions in add_textured never divide by
    // zero.
    b.texture_w = record != nullptr && record->width > 0 ? float(record->width) : 1.0f;
    b.texture_h = record != nullptr && record->height > 0 ? float(record->height) : 1.0f;
}

void draw_vertex_direct(float x, float y) {
    Add(x, y, g_graphics.colour.colour, 0, 0);
}

void draw_vertex_colour_direct(float x, float y, uint32_t colour, double alpha) {
    Add(x, y, argb_of(colour, alpha), 0, 0);
}

void draw_vertex_texture_direct(float x, float y, float u, float v) {
    add_textured(x, y, u, v, g_graphics.colour.colour);
}

void draw_vertex_texture_colour_direct(float x, float y, float u, float v, uint32_t colour, double alpha) {
    add_textured(x, y, u, v, argb_of(colour, alpha));
}

void draw_primitive_end_direct() {
    const PrimitiveBuilder& b = g_graphics.primitive;
    int primitives = 0;
    // Counts whole primitives: 7 vertices make 2 triangles as a list (kind 4) but 5 as a strip or
    // fan (kinds 5 and 6). An unknown kind draws nothing.
    switch (b.kind) {
        case 1:
            primitives = b.count;
            break;
        case 2:
            primitives = b.count / 2;
            break;
        case 3:
            primitives = b.count - 1;
            break;
        case 4:
            primitives = b.count / 3;
            break;
        case 5:
        case 6:
            primitives = b.count - 2;
            break;
        default:
            return;
    }
    if (primitives < 1) return;
    DeviceTexture* texture = GR_Texture_IsValid(b.texture) ? GR_Texture_GetDevice(b.texture) : nullptr;
    void* out = batch_alloc_vertices(b.kind, texture, kVertexKindTextured, b.count);
    // A raw copy, so the builder's vertices must have exactly the layout of VertexTextured.
    if (out != nullptr) std::memcpy(out, b.vertices, sizeof(VertexTextured) * size_t(b.count));
}

int32_t draw_primitive_vertex_count() {
    return g_graphics.primitive.count;
}
