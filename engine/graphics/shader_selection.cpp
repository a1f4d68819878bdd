/*
 * Tracks two shaders, the one requested and the one on the device, so that repeated requests cost
 * nothing until Shader_ApplyPending runs. Applying flushes, moves pending to current, binds it,
 * points the batch at its base texture unit and sends matrices and lights. The uniform setters
 * work on the current shader, so it has to be assigned before the uploads. Both pointers are
 * borrowed from the shader table and must be reset before its records go.
 */
#include "engine/graphics/shader_selection.h"

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/light_table.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/shader_native.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"

namespace {

// The shader passed in must be the current one, since the setters look its handles up there.
// Uniforms the shader lacks have handle -1 and are skipped by the setters.
void upload_lights(const ShaderRecord& shader) {
    const LightTable& t = g_graphics.light_table;
    const uint32_t ambient = uint32_t(t.ambient);
    // The lowest byte comes first: ambient 0xFF804020 gives about 0.125, 0.251, 0.502 and 1.0.
    const float ambient_colour[4] = {float(ambient & 0xFF) / 255.0f, float((ambient >> 8) & 0xFF) / 255.0f,
                                     float((ambient >> 16) & 0xFF) / 255.0f,
                                     float((ambient >> 24) & 0xFF) / 255.0f};
    shader_uniform_set_float_array(shader.ambient_colour, 4, ambient_colour);
    float direction[32], colour[32], pos_range[32];
    // Eight lights of four floats fill each array of 32; light 2 starts at element 8.
    for (int i = 0; i < 8; ++i) {
        const LightRecord& light = t.lights[i];
        const float enable = light.enabled != 0 ? 1.0f : 0.0f;
        for (int k = 0; k < 4; ++k) {
            direction[4 * i + k] = light.direction[k];
            // A disabled light is sent with a colour of zero, so the shader needs no separate
            // on/off flag; its direction and position still go along.
            colour[4 * i + k] = light.colour[k] * enable;
            pos_range[4 * i + k] = light.position_range[k];
        }
    }
    shader_uniform_set_float_array(shader.lights_direction, 32, direction);
    shader_uniform_set_float_array(shader.lights_colour, 32, colour);
    shader_uniform_set_float_array(shader.lights_pos_range, 32, pos_range);
    const double lighting = t.lighting != 0 ? 1.0 : 0.0;
    shader_uniform_set_bool(shader.lighting_enabled, 1, &lighting);
}

}  // namespace

// The device is touched only if a shader was bound.
void Shader_SelectionReset() {
    if (g_graphics.shader_selection.current != nullptr) shader_bind(nullptr);
    g_graphics.shader_selection.pending = g_graphics.shader_selection.current = nullptr;
    g_graphics.shader_selection.dirty = false;
    batch_set_base_texture_stage(0);
}

void Shader_SetPending(ShaderRecord* shader) {
    if (shader == g_graphics.shader_selection.pending) return;
    g_graphics.shader_selection.pending = shader;
    // Compared with the current shader, not the last request: going from A to B and back to A
    // before an apply clears the flag again.
    g_graphics.shader_selection.dirty = shader != g_graphics.shader_selection.current;
}

ShaderRecord* Shader_Pending() {
    return g_graphics.shader_selection.pending;
}

ShaderRecord* Shader_Current() {
    return g_graphics.shader_selection.current;
}

bool Shader_IsDirty() {
    return g_graphics.shader_selection.dirty;
}

void Shader_ApplyPending() {
    // Comes before the switch so that geometry already queued is drawn with the shader it was
    // queued under.
    GraphicsFlush();
    g_graphics.shader_selection.current = g_graphics.shader_selection.pending;
    g_graphics.shader_selection.dirty = false;
    shader_bind(g_graphics.shader_selection.current);
    // A failed shader stays current although shader_bind has bound no program, so the uploads are
    // skipped.
    if (g_graphics.shader_selection.current == nullptr || g_graphics.shader_selection.current->has_error) {
        batch_set_base_texture_stage(0);
        return;
    }
    batch_set_base_texture_stage(g_graphics.shader_selection.current->base_texture_sampler >= 0
                                     ? g_graphics.shader_selection.current->base_texture_sampler
                                     : 0);
    Shader_UploadMatrices();
    upload_lights(*g_graphics.shader_selection.current);
}

void Shader_UploadMatrices() {
    if (g_graphics.shader_selection.current == nullptr || g_graphics.shader_selection.current->matrices < 0)
        return;
    // Reads 80 consecutive floats from the first slot, so the five slots must lie next to each
    // other in memory.
    shader_uniform_set_matrix(g_graphics.shader_selection.current->matrices, 5,
                              &g_graphics.transforms.slots[0][0]);
}
