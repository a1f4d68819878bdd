#include "engine/graphics/graphics_reset.h"

#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/model_3d.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/shader_native.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/vertex_format.h"
#include "platform/window/game_window.h"

constinit GraphicsState g_graphics;

void graphics_state_reset() {
    // What the area made on the device goes back through it while the device is there: programs,
    // layouts, targets, buffers, models, then every texture; then the device and its window.
    for (const std::unique_ptr<ShaderRecord>& shader : g_graphics.shaders)
        if (shader != nullptr) shader_free_native(*shader);
    Shader_Reset();
    vertex_formats_free_all();
    render_target_stack_reset();
    surface_release_all();
    vertex_buffer_table_reset();
    model_table_reset();
    while (DeviceTexture* texture = device_texture_list()) device_texture_free(texture);
    GR_Texture_FreeTable();
    graphics_shutdown();
    window_destroy();
    g_graphics = GraphicsState{};
}
