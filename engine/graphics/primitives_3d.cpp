/*
 * Collects vertices in the one builder in g_graphics and passes them on as primitives, either to
 * the vertex batch or to a recorder. A begin call resets the builder and settles the texture, the
 * vertex calls all funnel into AddVertex3d, and the end call copies the vertices out. The shapes
 * run through the same begin, vertex and end calls, so drawing one discards a primitive still
 * being built. ShapeFrame surrounds each shape with flushes and the texture repeat setting.
 */
#include "engine/graphics/primitives_3d.h"

#include <cmath>
#include <cstring>

#include "engine/graphics/colour.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_recorder.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"

namespace {

constexpr intptr_t kPrimitivePageEntryThreshold = 16384;
constexpr float kPrimitivePi = 3.1415927f;

// Number of vertices held before a piece is sent off. Type 4 takes separate triangles, so its
// limit is a multiple of three (333 triangles) and no triangle is cut in two. An unknown type gets
// 0, which makes each new vertex replace the last one, and d3d_primitive_end_direct then ignores
// the type.
int limit_of(int type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
            return 1000;
        case 4:
            return 999;
        default:
            return 0;
    }
}

uint32_t DrawColour() {
    return g_graphics.colour.colour & 0xFFFFFFFEu;
}

// Bit 0 is set before the conversion, so even colour 0 goes in as 1 and stays distinct from what
// DrawColour returns.
uint32_t own_colour(int32_t colour, float alpha) {
    return colour_to_argb_alpha_byte(uint32_t(colour) | 1u, uint32_t(colour_byte_from_unit(alpha)));
}

// Sends off the full array, then puts back the vertices that the next piece needs to join on
// without a gap: the last one for type 3, the last two for type 5, the centre and the last one for
// type 6. Types 1, 2 and 4 carry nothing over.
void empty_with_continuation() {
    Primitive3DBuilder& b = g_graphics.primitive_3d;
    const int n = b.count;
    VertexNormal keep[3];
    int kept = 0;
    if (b.type == 3 && n >= 1) {
        keep[kept++] = b.vertices[n - 1];
    } else if (b.type == 5 && n >= 2) {
        // Triangles in a strip alternate their winding, and a new piece starts at the even one.
        // After an odd count the next triangle is an odd one, so a repeated vertex adds an empty
        // triangle first: with 5 vertices, 3, 3, 4 are kept and the next vertex forms 3, 4, new
        // with the right facing.
        if (n % 2 != 0) keep[kept++] = b.vertices[n - 2];
        keep[kept++] = b.vertices[n - 2];
        keep[kept++] = b.vertices[n - 1];
    } else if (b.type == 6 && n >= 2) {
        keep[kept++] = b.vertices[0];
        keep[kept++] = b.vertices[n - 1];
    }
    d3d_primitive_end_direct();
    // The end call leaves the array and count untouched, so the carried vertices are copied to the
    // front and counted here.
    std::memcpy(b.vertices, keep, sizeof(VertexNormal) * size_t(kept));
    b.count = kept;
}

void AddVertex3d(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v) {
    Primitive3DBuilder& b = g_graphics.primitive_3d;
    // Emptying happens when a further vertex arrives, not when the array fills, so a primitive of
    // exactly 1000 vertices goes out in one piece.
    if (b.count >= b.limit) empty_with_continuation();
    if (b.count >= kBuilderMaxVertices) return;
    if (b.entry != nullptr) {
        // Maps 0 to 1 onto the entry's rectangle within the page. With source_x 128, target_w 64
        // and a 256-wide texture, u = 0 gives 0.5 and u = 1 gives 0.75.
        u = float(double(b.entry->target_w) * double(u) + double(b.entry->source_x)) / b.texture_w;
        v = float(double(b.entry->target_h) * double(v) + double(b.entry->source_y)) / b.texture_h;
    }
    b.vertices[b.count++] = {x, y, z, nx, ny, nz, colour, u, v};
}

// Shapes run under texture repeat, with what was batched before drawn first.
class ShapeFrame {
public:
    ShapeFrame() : repeat_(texture_get_repeat_flag()) {
        // Earlier batched vertices must be drawn before the repeat flag changes, or they would be
        // drawn with the shape's setting.
        GraphicsFlush();
        texture_set_repeat_direct(true);
    }
    ~ShapeFrame() {
        // The shape's own vertices are drawn while repeat is still on; only then does the saved
        // flag return. As a destructor this also covers the early returns in the wall and floor.
        GraphicsFlush();
        texture_set_repeat_direct(repeat_);
    }
    ShapeFrame(const ShapeFrame&) = delete;
    ShapeFrame& operator=(const ShapeFrame&) = delete;

private:
    bool repeat_;
};

// Cosines and sines around a full circle, with steps held between 3 and 128. There are steps + 1
// entries, the last at the full turn to close the outline, hence arrays of 129. The longest strip
// built from it has 258 vertices, so no shape is ever split by the builder's limit.
struct angle_table {
    int steps;
    float c[129], s[129];
    explicit angle_table(int requested) : steps(requested < 3 ? 3 : requested > 128 ? 128 : requested) {
        for (int i = 0; i <= steps; ++i) {
            const float a = float(i) * 2.0f * kPrimitivePi / float(steps);
            c[i] = std::cos(a);
            s[i] = std::sin(a);
        }
    }
};

void Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    d3d_vertex_normal_texture_direct(x, y, z, nx, ny, nz, u, v);
}

// Runs the angles backwards, opposite to the top cap in cylinder_or_cone, so that the winding
// matches the downward normal.
void bottom_fan(const angle_table& t, float cx, float cy, float rx, float ry, float z1, intptr_t texture) {
    d3d_primitive_begin_direct(6, texture);
    Vertex(cx, cy, z1, 0, 0, -1, 0, 0);
    for (int i = t.steps; i >= 0; --i) Vertex(cx + t.c[i] * rx, cy + t.s[i] * ry, z1, 0, 0, -1, 0, 0);
    d3d_primitive_end_direct();
}

// Builds the side as one strip of top and bottom pairs, u running from 0 to h around it and v from
// 0 at z1 to v at z2. For a cone each top vertex is the apex, so there is no top cap to close.
void cylinder_or_cone(bool cone, float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                      float h, float v, bool closed, int steps) {
    ShapeFrame frame;
    const angle_table t(steps);
    const float rx = (x2 - x1) / 2, cx = (x1 + x2) / 2, ry = (y2 - y1) / 2, cy = (y1 + y2) / 2;
    if (closed && !cone) {
        d3d_primitive_begin_direct(6, texture);
        Vertex(cx, cy, z2, 0, 0, 1, 0, v);
        for (int i = 0; i <= t.steps; ++i) Vertex(cx + t.c[i] * rx, cy + t.s[i] * ry, z2, 0, 0, 1, 0, v);
        d3d_primitive_end_direct();
    }
    d3d_primitive_begin_direct(5, texture);
    for (int i = 0; i <= t.steps; ++i) {
        const float u = float(i) * h / float(t.steps);
        const float px = cx + t.c[i] * rx, py = cy + t.s[i] * ry;
        if (cone)
            Vertex(cx, cy, z2, 0, 0, 1, u, v);
        else
            Vertex(px, py, z2, t.c[i], t.s[i], 0, u, v);
        Vertex(px, py, z1, t.c[i], t.s[i], 0, u, 0);
    }
    d3d_primitive_end_direct();
    if (closed) bottom_fan(t, cx, cy, rx, ry, z1, texture);
}

}  // namespace

// Vertices not yet ended are dropped. The recorder is left as it is, since it outlasts single
// primitives.
void d3d_primitive_begin_direct(int type, intptr_t texture) {
    Primitive3DBuilder& b = g_graphics.primitive_3d;
    b.count = 0;
    b.type = type;
    b.texture = -1;
    b.entry = nullptr;
    b.limit = limit_of(type);
    if (texture == -1) return;
    if (texture >= 0 && texture <= kPrimitivePageEntryThreshold) {
        if (GR_Texture_IsValid(int(texture))) b.texture = int(texture);
        return;
    }
    if (texture < 0) return;
    // The entry is kept by pointer and read for each vertex, so it must stay alive until the last
    // vertex is added.
    b.entry = reinterpret_cast<const TexturePageEntry*>(texture);
    b.texture = b.entry->texture;
    const DeviceTexture* device = GR_Texture_IsValid(b.texture) ? GR_Texture_GetDevice(b.texture) : nullptr;
    // A missing or empty texture counts as size 1, which keeps the division in AddVertex3d away
    // from zero.
    b.texture_w = device != nullptr && device->width > 0 ? float(device->width) : 1.0f;
    b.texture_h = device != nullptr && device->height > 0 ? float(device->height) : 1.0f;
}

void d3d_vertex_direct(float x, float y, float z) {
    AddVertex3d(x, y, z, 0, 0, 0, DrawColour(), 0, 0);
}

void d3d_vertex_colour_direct(float x, float y, float z, int32_t colour, float alpha) {
    AddVertex3d(x, y, z, 0, 0, 0, own_colour(colour, alpha), 0, 0);
}

void d3d_vertex_texture_direct(float x, float y, float z, float u, float v) {
    AddVertex3d(x, y, z, 0, 0, 0, DrawColour(), u, v);
}

void d3d_vertex_texture_colour_direct(float x, float y, float z, float u, float v, int32_t colour,
                                      float alpha) {
    AddVertex3d(x, y, z, 0, 0, 0, own_colour(colour, alpha), u, v);
}

void d3d_vertex_normal_direct(float x, float y, float z, float nx, float ny, float nz) {
    AddVertex3d(x, y, z, nx, ny, nz, DrawColour(), 0, 0);
}

void d3d_vertex_normal_colour_direct(float x, float y, float z, float nx, float ny, float nz, int32_t colour,
                                     float alpha) {
    AddVertex3d(x, y, z, nx, ny, nz, own_colour(colour, alpha), 0, 0);
}

void d3d_vertex_normal_texture_direct(float x, float y, float z, float nx, float ny, float nz, float u,
                                      float v) {
    AddVertex3d(x, y, z, nx, ny, nz, DrawColour(), u, v);
}

void d3d_vertex_normal_texture_colour_direct(float x, float y, float z, float nx, float ny, float nz, float u,
                                             float v, int32_t colour, float alpha) {
    AddVertex3d(x, y, z, nx, ny, nz, own_colour(colour, alpha), u, v);
}

// Leaves the count alone, so the vertices stay readable through primitives_3d_vertices until the
// next begin. The recorder gets no texture, only the vertices with u and v already mapped.
void d3d_primitive_end_direct() {
    const Primitive3DBuilder& b = g_graphics.primitive_3d;
    if (b.type < 1 || b.type > 6 || b.count < 1) return;
    if (b.recorder != nullptr) {
        b.recorder->add_primitive(b.type, b.count, b.vertices);
        return;
    }
    // The id is checked again here because the texture may have gone since the begin call.
    DeviceTexture* texture = GR_Texture_IsValid(b.texture) ? GR_Texture_GetDevice(b.texture) : nullptr;
    void* out = batch_alloc_vertices(b.type, texture, kVertexKindNormal, b.count);
    if (out != nullptr) std::memcpy(out, b.vertices, sizeof(VertexNormal) * size_t(b.count));
}

void d3d_draw_block_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                           float h, float v) {
    ShapeFrame frame;
    struct Corner {
        float x, y, z, u, v;
    };
    struct Face {
        float nx, ny, nz;
        Corner p[4];
    };
    const Face faces[6] = {
        {0, 0, -1, {{x1, y1, z1, 0, 0}, {x1, y2, z1, 0, v}, {x2, y2, z1, h, v}, {x2, y1, z1, h, 0}}},
        {0, 0, 1, {{x1, y1, z2, 0, 0}, {x2, y1, z2, h, 0}, {x2, y2, z2, h, v}, {x1, y2, z2, 0, v}}},
        {0, 1, 0, {{x1, y2, z1, 0, 0}, {x1, y2, z2, 0, v}, {x2, y2, z2, h, v}, {x2, y2, z1, h, 0}}},
        {1, 0, 0, {{x2, y2, z1, 0, 0}, {x2, y2, z2, 0, v}, {x2, y1, z2, h, v}, {x2, y1, z1, h, 0}}},
        {0, -1, 0, {{x2, y1, z1, 0, 0}, {x2, y1, z2, 0, v}, {x1, y1, z2, h, v}, {x1, y1, z1, h, 0}}},
        {-1, 0, 0, {{x1, y1, z1, 0, 0}, {x1, y1, z2, 0, v}, {x1, y2, z2, h, v}, {x1, y2, z1, h, 0}}},
    };
    // Splits each four-cornered face into triangles 0, 1, 2 and 2, 3, 0, giving 36 vertices for
    // the block.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    d3d_primitive_begin_direct(4, texture);
    for (const Face& f : faces)
        for (int k : kOrder) Vertex(f.p[k].x, f.p[k].y, f.p[k].z, f.nx, f.ny, f.nz, f.p[k].u, f.p[k].v);
    d3d_primitive_end_direct();
}

void d3d_draw_cylinder_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                              float hrepeat, float vrepeat, bool closed, int steps) {
    cylinder_or_cone(false, x1, y1, z1, x2, y2, z2, texture, hrepeat, vrepeat, closed, steps);
}

void d3d_draw_cone_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                          float hrepeat, float vrepeat, bool closed, int steps) {
    cylinder_or_cone(true, x1, y1, z1, x2, y2, z2, texture, hrepeat, vrepeat, closed, steps);
}

void d3d_draw_ellipsoid_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                               float h, float v, int steps) {
    ShapeFrame frame;
    const angle_table t(steps);
    const float rx = (x2 - x1) / 2, cx = (x1 + x2) / 2, ry = (y2 - y1) / 2, cy = (y1 + y2) / 2;
    const float rz = (z2 - z1) / 2, cz = (z1 + z2) / 2;
    // Half as many rings as steps, rounded up: 24 steps give 12 rings, 5 give 3. Each ring is its
    // own strip between two polar angles, starting from z2, where the sine is 0 and the upper edge
    // shrinks to the pole.
    const int rings = (t.steps + 1) / 2;
    for (int r = 0; r < rings; ++r) {
        const float b[2] = {float(r) * kPrimitivePi / float(rings),
                            float(r + 1) * kPrimitivePi / float(rings)};
        const float tv[2] = {float(r) * v / float(rings), float(r + 1) * v / float(rings)};
        d3d_primitive_begin_direct(5, texture);
        for (int j = 0; j <= t.steps; ++j) {
            const float u = float(j) * h / float(t.steps);
            for (int k = 0; k < 2; ++k) {
                const float sb = std::sin(b[k]), cb = std::cos(b[k]);
                Vertex(t.c[j] * sb * rx + cx, t.s[j] * sb * ry + cy, cb * rz + cz, t.c[j] * sb, t.s[j] * sb,
                       cb, u, tv[k]);
            }
        }
        d3d_primitive_end_direct();
    }
}

void d3d_draw_wall_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                          float h, float v) {
    ShapeFrame frame;
    const float length = std::sqrt(float((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1)));
    // Equal end points have no direction, and the normal below would divide by zero.
    if (length == 0.0f) return;
    // The wall's direction turned a quarter in the plane: a wall from (0, 0) to (10, 0) gets the
    // normal (0, -1).
    const float nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
    d3d_primitive_begin_direct(6, texture);
    Vertex(x1, y1, z1, nx, ny, 0, 0, 0);
    Vertex(x2, y2, z1, nx, ny, 0, h, 0);
    Vertex(x2, y2, z2, nx, ny, 0, h, v);
    Vertex(x1, y1, z2, nx, ny, 0, 0, v);
    d3d_primitive_end_direct();
}

void d3d_draw_floor_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                           float h, float v) {
    ShapeFrame frame;
    // The slope runs along x only: z1 belongs to the x1 edge and z2 to the x2 edge. A rise of 4
    // over a run of 3 has length 5 and the normal (-0.8, 0, 0.6).
    const float length = std::sqrt(float((z2 - z1) * (z2 - z1) + (x2 - x1) * (x2 - x1)));
    if (length == 0.0f) return;
    const float nx = -(z2 - z1) / length, nz = (x2 - x1) / length;
    d3d_primitive_begin_direct(6, texture);
    Vertex(x1, y1, z1, nx, 0, nz, 0, 0);
    Vertex(x1, y2, z1, nx, 0, nz, 0, v);
    Vertex(x2, y2, z2, nx, 0, nz, h, v);
    Vertex(x2, y1, z2, nx, 0, nz, h, 0);
    d3d_primitive_end_direct();
}

// The pointer is borrowed, so the recorder must outlive its use here; null sends primitives to the
// batch again.
void primitives_3d_set_recorder(GraphicsRecorder* recorder) {
    g_graphics.primitive_3d.recorder = recorder;
}

GraphicsRecorder* primitives_3d_recorder() {
    return g_graphics.primitive_3d.recorder;
}

int primitives_3d_vertex_count() {
    return g_graphics.primitive_3d.count;
}

const VertexNormal* primitives_3d_vertices() {
    return g_graphics.primitive_3d.vertices;
}
