#include "engine/graphics/device_clear.h"

#include "engine/graphics/display_device.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/runner/start_options.h"
#include "platform/gpu/gpu_device.h"

namespace {

void SetSlotsUncorrected(const float* world, const float* view, const float* projection) {
    set_transform_matrix(kSlotWorld, world);
    mark_view_bounds_dirty();
    set_transform_matrix(kSlotView, view);
    mark_view_bounds_dirty();
    set_transform_matrix(kSlotProjection, projection);
    mark_view_bounds_dirty();
}

// Draws a full-target quad instead of using the device clear. Only the bound colour target is
// covered: several simultaneous targets are not bound by anything yet.
void ManualClear(uint32_t argb, float depth, uint32_t flags) {
    float world[16], view[16], projection[16], identity[16];
    get_transform_matrix(kSlotWorld, world);
    get_transform_matrix(kSlotView, view);
    get_transform_matrix(kSlotProjection, projection);
    RenderStateCache::push_state();
    RenderStateCache::set_render_state(kRsDepthTest, 1);
    RenderStateCache::set_render_state(kRsDepthFunc, 8);
    RenderStateCache::set_render_state(kRsAlphaBlend, 0);
    RenderStateCache::set_render_state(kRsAlphaTest, 0);
    RenderStateCache::set_render_state(kRsLighting, 0);
    RenderStateCache::set_render_state(kRsCullMode, 0);
    RenderStateCache::set_render_state(kRsColourWriteMask, (flags & 1) != 0 ? 15 : 0);
    RenderStateCache::set_render_state(kRsDepthWrite, (flags & 2) != 0 ? 1 : 0);
    g_3d_state.half_pixel_correction = false;
    matrix_set_identity(identity);
    SetSlotsUncorrected(identity, identity, identity);
    auto* v = static_cast<VertexColour*>(batch_alloc_vertices(5, nullptr, kVertexKindColour, 4));
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) v[i] = {corners[i][0], corners[i][1], depth, argb};
    GraphicsFlush();
    RenderStateCache::pop_state();
    SetSlotsUncorrected(world, view, projection);
    g_3d_state.half_pixel_correction = true;
}

}  // namespace

int device_clear(uint32_t colour, float depth, uint32_t, uint32_t flags) {
    if (!display_device_exists() || flags == 0 || g_display_device.scene_depth != 1) return 0;
    GraphicsFlush();
    const uint32_t argb = (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | ((colour >> 16) & 0xFF);
    if (g_start_options.manual_clears)
        ManualClear(argb, depth, flags);
    else
        g_gpu_device.Clear(flags & 7, argb, 1.0f, 0);
    return 0;
}
