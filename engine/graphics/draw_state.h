#pragma once
// Drawing state shared by the 2-D drawers.

#include <cstdint>

// The primitive offset: two floats, both 1.0.
extern float g_primitive_offset[2];
// While set, textured quads carry their corner number in the low bits of red and blue.
extern bool g_shader_corner_ids;
// The drawing pass and its events run (draw_enable_drawevent; off in tests without a device).
extern bool g_drawEnabled;
// Vector-sprite antialiasing: the switch (off at start) and the level 0..1 (1 at start).
extern bool g_swf_aa_enabled;
extern float g_swf_aa_level;
