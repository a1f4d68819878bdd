#pragma once
// Drawing state shared by the 2-D drawers.

#include <cstdint>

// The primitive offset: two floats, both 1.0.
extern float g_primitive_offset[2];
// The drawing colour (0xBBGGRR) and alpha 0..1; opaque black at start.
extern uint32_t g_draw_colour;
extern float g_draw_alpha;
// While set, textured quads carry their corner number in the low bits of red and blue.
extern bool g_shader_corner_ids;
