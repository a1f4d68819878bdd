#include "engine/graphics/draw_state.h"

float g_primitive_offset[2] = {1.0f, 1.0f};
bool g_shader_corner_ids = false;
bool g_drawEnabled = true;
bool g_swf_aa_enabled = false;
float g_swf_aa_level = 1.0f;
