/*
 * Clears the bound targets inside a scene, either through the device's own clear or, when the
 * manual_clears start option is set, by drawing a quad over them. The quad path borrows the shared
 * render states, the three transform slots and, with several colour targets, the target bindings.
 * It puts them back afterwards, so the order of saving, drawing and restoring matters.
 */
#include "engine/graphics/device_clear.h"

#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {

void set_slots_uncorrected(const float* world, const float* view, const float* projection) {
    set_transform_matrix(kSlotWorld, world);
    mark_view_bounds_dirty();
    set_transform_matrix(kSlotView, view);
    mark_view_bounds_dirty();
    set_transform_matrix(kSlotProjection, projection);
    mark_view_bounds_dirty();
}

// With identity matrices the corners at -1 and 1 span the whole viewport. The flush draws the quad
// at once, before the caller changes the targets or states it depends on.
void clear_quad(uint32_t argb, float depth) {
    auto* v = static_cast<VertexColour*>(batch_alloc_vertices(5, nullptr, kVertexKindColour, 4));
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) v[i] = {corners[i][0], corners[i][1], depth, argb};
    GraphicsFlush();
}

// Draws a full-target quad instead of using the device clear, once for each bound colour target.
void ManualClear(uint32_t argb, float depth, uint32_t flags) {
    GpuTexture* kept[kGpuRenderTargetSlots];
    int k = 0;
    // Slot 0 is kept even when null; higher slots count only when bound, so k > 1 means several
    // colour targets.
    kept[k++] = g_gpu_device.GetRenderTarget(0);
    const int slots = g_graphics.display_device.render_target_slots;
    for (int slot = 1; slot < slots && slot < kGpuRenderTargetSlots; ++slot)
        if (GpuTexture* t = g_gpu_device.GetRenderTarget(slot)) kept[k++] = t;
    GpuDepthStencil* depth_surface = g_gpu_device.GetDepthStencil();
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
    // Without the colour bit the mask is 0, and the quad can still write depth.
    RenderStateCache::set_render_state(kRsColourWriteMask, (flags & 1) != 0 ? 15 : 0);
    RenderStateCache::set_render_state(kRsDepthWrite, (flags & 2) != 0 ? 1 : 0);
    g_graphics.transforms.three_d.half_pixel_correction = false;
    matrix_set_identity(identity);
    set_slots_uncorrected(identity, identity, identity);
    if (k > 1) {
        render_target_stack_push();
        // With the higher slots detached, each pass writes only the target placed in slot 0.
        for (int slot = 1; slot < kGpuRenderTargetSlots; ++slot) g_gpu_device.SetRenderTarget(slot, nullptr);
    }
    for (int j = 0; j < k; ++j) {
        if (k > 1) {
            g_gpu_device.SetRenderTarget(0, kept[j]);
            // Depth is attached for the first pass only, so it is written once however many
            // targets there are.
            g_gpu_device.SetDepthStencil(j == 0 ? depth_surface : nullptr);
        }
        clear_quad(argb, depth);
    }
    if (k > 1) {
        render_target_stack_pop();
        const ViewportRect& vp = g_graphics.display_device.viewport;
        g_gpu_device.SetViewport(vp.x, vp.y, vp.w, vp.h, 0.0f, 1.0f);
    }
    RenderStateCache::pop_state();
    // The correction flag goes back on after the saved matrices, so both changes of the slots run
    // with it off.
    set_slots_uncorrected(world, view, projection);
    g_graphics.transforms.three_d.half_pixel_correction = true;
}

}  // namespace

int device_clear(uint32_t colour, float depth, uint32_t, uint32_t flags) {
    if (!display_device_exists() || flags == 0 || g_graphics.display_device.scene_depth != 1) return 0;
    // Vertices queued earlier must land before the clear, or they would appear on top of it.
    GraphicsFlush();
    // Swaps red and blue and leaves alpha and green: 0xFF102030 becomes 0xFF302010.
    const uint32_t argb = (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | ((colour >> 16) & 0xFF);
    if (g_graphics.start_options.manual_clears)
        ManualClear(argb, depth, flags);
    else
        g_gpu_device.Clear(flags & 7, argb, 1.0f, 0);
    return 0;
}
