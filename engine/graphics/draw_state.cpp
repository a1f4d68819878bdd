#include "engine/graphics/draw_state.h"

float g_primitive_offset[2] = {1.0f, 1.0f};
uint32_t g_draw_colour = 0;
float g_draw_alpha = 1.0f;
bool g_shader_corner_ids = false;
