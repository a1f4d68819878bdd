/*
 * Holds each light twice, as a record in g_graphics.light_table and as a light in the GPU device.
 * The d3d_ workers check the index, write the record and then call the matching GR_Light_
 * function, which draws the pending batch before it changes the device. Defining a light leaves
 * its enabled state alone, so defining and enabling may come in either order.
 */
#include "engine/graphics/light_table.h"

#include <cmath>

#include "engine/code/error_channel.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {

// Reports a bad index itself, so that the workers can return before they touch the table or the
// device.
bool index_in_range(int32_t index) {
    if (uint32_t(index) < 8) return true;
    ShowRuntimeError("Light index out of range - must be between 0 and 7 (inclusive)", false);
    return false;
}

// Takes red from the lowest byte and ignores the top one: 0x0080FF gives 1.0, about 0.502, 0.0,
// and alpha is fixed at 1.
void colour_floats(int32_t colour, float* out) {
    out[0] = float(colour & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float((colour >> 16) & 0xFF) / 255.0f;
    out[3] = 1.0f;
}

// The device's counterpart of colour_floats, with 0 as the fourth number. The top byte is not
// read, so callers may pass anything there.
void diffuse_of(uint32_t colour, float* out) {
    out[0] = float(colour & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float((colour >> 16) & 0xFF) / 255.0f;
    out[3] = 0.0f;
}

}  // namespace

// Lights are applied when the batch is drawn: what is batched is drawn with the lights it was
// batched under.
void GR_Light_SetAmbient(uint32_t colour) {
    // The device call below takes red and blue exchanged, with green and the top byte in place:
    // 0x0000FF becomes 0xFF0000.
    GraphicsFlush();
    // The material is white for ambient and diffuse (the diffuse follows the vertex colour).
    g_gpu_device.SetRenderState(GpuRenderState::Ambient,
                                (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF));
}

void GR_Light_DefineDirection(int index, float x, float y, float z, uint32_t colour) {
    GraphicsFlush();
    GpuLight light;
    light.type = 0;
    diffuse_of(colour, light.diffuse);
    light.vector[0] = x, light.vector[1] = y, light.vector[2] = z;
    g_gpu_device.SetLight(index & 7, light);
}

void GR_Light_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour) {
    GraphicsFlush();
    GpuLight light;
    light.type = 1;
    diffuse_of(colour, light.diffuse);
    light.vector[0] = x, light.vector[1] = y, light.vector[2] = z;
    light.range = range;
    light.attenuation0 = 1.0f;
    // The device divides the light by a sum in which this factor multiplies the distance. A range
    // of 100 gives 0.01, so by these two terms the light is halved at distance 100. A range of
    // zero or less must not reach the division.
    light.attenuation1 = range > 0.0f ? 1.0f / range : 0.0f;
    g_gpu_device.SetLight(index & 7, light);
}

void GR_Light_Enable(int index, bool on) {
    GraphicsFlush();
    g_gpu_device.LightEnable(index & 7, on);
}

void GR_Light_Refresh() {}

void d3d_light_define_ambient_direct(int32_t colour) {
    g_graphics.light_table.ambient = colour;
    GR_Light_SetAmbient(uint32_t(colour));
}

// The device gets the unit vector along which the light travels, the table its opposite. For (0,
// 0, 2) the length is 2 and the scale 0.5, so the device gets z = 1 and the table z = -1.
bool d3d_light_define_direction_direct(int32_t index, float dx, float dy, float dz, int32_t colour) {
    if (!index_in_range(index)) return false;
    const float length = std::sqrt(float(dx * dx + dy * dy + dz * dz));
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    const float nx = dx * scale, ny = dy * scale, nz = dz * scale;
    LightRecord& light = g_graphics.light_table.lights[index];
    light.direction[0] = -nx, light.direction[1] = -ny, light.direction[2] = -nz, light.direction[3] = 1.0f;
    colour_floats(colour, light.colour);
    // Clears what an earlier point light may have left in this slot.
    light.position_range[0] = light.position_range[1] = light.position_range[2] = light.position_range[3] =
        0.0f;
    light.type = 0;
    GR_Light_DefineDirection(index, nx, ny, nz, uint32_t(colour) | 0xFF000000u);
    return true;
}

bool d3d_light_define_point_direct(int32_t index, float x, float y, float z, float range, int32_t colour) {
    if (!index_in_range(index)) return false;
    LightRecord& light = g_graphics.light_table.lights[index];
    light.position_range[0] = x, light.position_range[1] = y, light.position_range[2] = z;
    light.position_range[3] = range;
    colour_floats(colour, light.colour);
    light.direction[0] = light.direction[1] = light.direction[2] = light.direction[3] = 0.0f;
    light.type = 1;
    GR_Light_DefinePoint(index, x, y, z, range, uint32_t(colour) & 0xFFFFFFu);
    return true;
}

bool d3d_light_enable_direct(int32_t index, bool on) {
    if (!index_in_range(index)) return false;
    g_graphics.light_table.lights[index].enabled = on ? 1 : 0;
    GR_Light_Enable(index, on);
    return true;
}

// Changes the table only; the device is switched by a separate call.
void d3d_set_lighting_flag(bool on) {
    g_graphics.light_table.lighting = on ? 1 : 0;
}
