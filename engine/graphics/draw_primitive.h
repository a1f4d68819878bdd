#pragma once
// The free-form primitive builder: begin with a primitive kind (1 point list ... 6 triangle fan) and
// a texture value, add up to 1,001 vertices, end to copy them into the vertex batch.

#include <cstdint>

// Texture value: -1 none, a texture id, or the address of a texture-page entry (above 16384).
// Anything else is the fatal error "Illegal texture supplied.".
void draw_primitive_begin_direct(int32_t kind, intptr_t texture);
void draw_vertex_direct(float x, float y);
void draw_vertex_colour_direct(float x, float y, uint32_t colour, double alpha);
void draw_vertex_texture_direct(float x, float y, float u, float v);
void draw_vertex_texture_colour_direct(float x, float y, float u, float v, uint32_t colour, double alpha);
// Draws what is held when it makes at least one primitive; the vertices stay until the next begin.
void draw_primitive_end_direct();
int32_t draw_primitive_vertex_count();
