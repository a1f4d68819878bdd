#pragma once
// The one vertex batch all 2-D drawing goes through. A drawing routine asks for room for n
// vertices of a (primitive type, texture, vertex kind) and writes them; the batch is drawn with
// one call when a request differs, a cached render state is dirty, or device state changes.

#include <cstdint>

#include "engine/graphics/batch_types.h"

struct DeviceTexture;

// A batch-only primitive type: quads of four vertices each, drawn as the triangles 0-1-2 and
// 2-3-0 through a shared index buffer.
constexpr int kBatchQuadList = 7;
// A batch-only primitive type: squares of one vertex each (kVertexKindPoint), drawn as point sprites.
constexpr int kBatchPointList = 8;

void* batch_alloc_vertices(int primitive_type, DeviceTexture* texture, int kind, int n);
// Room for the vertices of quads (kBatchQuadList) given as x, y at one depth; null while vertices
// without z cannot be drawn (batch_flat_vertices_drawable).
VertexFlat* batch_alloc_flat_quads(DeviceTexture* texture, float depth, int quads);
// Writes an axis-aligned rectangle, corners (x0, y0) to (x1, y1), texture coordinates (u0, v0) to
// (u1, v1), one colour, as a quad of flat vertices at the drawing depth (as batch_alloc_flat_quads
// would take it), or a square as one point where the device draws points as those quads and the
// open batch does not take the quad as it stands: false, writing nothing, while flat vertices cannot
// be drawn; true otherwise, also when the batch could not be locked and nothing was written.
bool batch_put_flat_rect(DeviceTexture* texture, float x0, float y0, float x1, float y1, float u0, float v0,
                         float u1, float v1, uint32_t argb);
// Whether vertices without z draw as they would with it: the fixed-function programs place them at
// the batch's depth, a game's program would read z as 0.
bool batch_flat_vertices_drawable();
void batch_unreserve_vertices(int n);
void GraphicsFlush();
void batch_end_frame();
inline constexpr int batch_max_vertices() {
    return 65536;
}
constexpr int kBatchMaxRequestBytes = 0x240000;

void vertex_buffer_pool_free();
// Forgets the open batch's texture (the device's texture bindings were reset).
void batch_forget_texture();
// The texture of the open batch, or null.
DeviceTexture* batch_current_texture();

int primitive_count_of(int primitive_type, int vertex_count);
int vertex_size_of_fvf(uint32_t fvf);
uint32_t fvf_of_vertex_kind(int kind);

// Vertex-buffer method: 0 single buffer, 1 pool, 2 memory. Setting it flushes first.
void vertex_buffer_method_set(int method);
int vertex_buffer_method_get();

// The sampler stage the batch texture binds to (0 unless a shader names another).
void batch_set_base_texture_stage(int stage);
int batch_base_texture_stage();
void batch_count_draw_call();
// Pool entries made from now on are small (the manual-clear devices).
void batch_set_manual_clear(bool on);

const BatchStatistics& batch_statistics();
// Clears the per-frame draw-call count (the debug overlay's frame begin).
void batch_reset_draw_calls();
