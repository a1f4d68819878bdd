#pragma once
// The 3-D primitive builder and shapes. Vertices with position, normal, colour and texture
// coordinates gather in an array of 1,001 and go to the vertex batch as one primitive at the end
// (or to the current model recorder instead); a primitive longer than the array is drawn in
// pieces that keep strips and fans whole. The shapes (block, cylinder, cone, ellipsoid, wall,
// floor) are built with the same builder under texture repeat.
//
// Texture value: -1 none, a valid texture id, or above 16384 the address of a texture-page
// entry, whose rectangle every u and v is mapped into. Other values give no texture.
// Vertices without a colour take the drawing colour with bit 0 cleared; a colour given with
// the vertex has bit 0 (of red) set, so a model recorder can tell the two apart.

#include <cstdint>

#include "engine/graphics/batch_types.h"
#include "engine/graphics/vertex_batch.h"

class GraphicsRecorder;

void d3d_primitive_begin_direct(int type, intptr_t texture);
void d3d_vertex_direct(float x, float y, float z);
void d3d_vertex_colour_direct(float x, float y, float z, int32_t colour, float alpha);
void d3d_vertex_texture_direct(float x, float y, float z, float u, float v);
void d3d_vertex_texture_colour_direct(float x, float y, float z, float u, float v, int32_t colour,
                                      float alpha);
void d3d_vertex_normal_direct(float x, float y, float z, float nx, float ny, float nz);
void d3d_vertex_normal_colour_direct(float x, float y, float z, float nx, float ny, float nz, int32_t colour,
                                     float alpha);
void d3d_vertex_normal_texture_direct(float x, float y, float z, float nx, float ny, float nz, float u,
                                      float v);
void d3d_vertex_normal_texture_colour_direct(float x, float y, float z, float nx, float ny, float nz, float u,
                                             float v, int32_t colour, float alpha);
void d3d_primitive_end_direct();

void d3d_draw_block_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                           float hrepeat, float vrepeat);
void d3d_draw_cylinder_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                              float hrepeat, float vrepeat, bool closed, int steps);
void d3d_draw_cone_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                          float hrepeat, float vrepeat, bool closed, int steps);
void d3d_draw_ellipsoid_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                               float hrepeat, float vrepeat, int steps);
void d3d_draw_wall_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                          float hrepeat, float vrepeat);
void d3d_draw_floor_direct(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                           float hrepeat, float vrepeat);

// While set, primitive ends go to the recorder instead of the batch.
void primitives_3d_set_recorder(GraphicsRecorder* recorder);
GraphicsRecorder* primitives_3d_recorder();
// The vertices held by the builder now (for checks).
int primitives_3d_vertex_count();
const VertexNormal* primitives_3d_vertices();

struct BuiltinContext;
// Registers the d3d primitive, shape and model built-ins (older game data only).
void register_3d_primitive_functions(const BuiltinContext& builtins);
