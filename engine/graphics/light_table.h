#pragma once
// The light table that shaders see: eight lights, the ambient colour and the lighting flag, and
// the device-light operations that feed the fixed-function lighting of the device.

#include <cstdint>

#include "engine/graphics/draw_state_types.h"

// Device lights (index = the low three bits of the index given); colours are 0xBBGGRR.
void GR_Light_SetAmbient(uint32_t colour);
void GR_Light_DefineDirection(int index, float x, float y, float z, uint32_t colour);
void GR_Light_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour);
void GR_Light_Enable(int index, bool on);
void GR_Light_Refresh();

// Script-facing workers; false (after a non-fatal report) for an index outside 0..7. A direction
// of length zero is stored as zero and lights nothing.
void d3d_light_define_ambient_direct(int32_t colour);
bool d3d_light_define_direction_direct(int32_t index, float dx, float dy, float dz, int32_t colour);
bool d3d_light_define_point_direct(int32_t index, float x, float y, float z, float range, int32_t colour);
bool d3d_light_enable_direct(int32_t index, bool on);
void d3d_set_lighting_flag(bool on);
