/*
 * Tracks which texture is bound to each colour slot and saves or restores whole sets of targets on
 * a fixed-size stack. Push copies the device's current targets and the bound textures into an
 * entry; pop flushes the batch and binds them again. The entries hold plain pointers, so a texture
 * that goes away must first be taken out with render_target_forget_texture.
 */
#include "engine/graphics/render_target.h"

#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {

// Clamps the device's slot count to 1 through kGpuRenderTargetSlots, so slot 0 is always handled
// and the fixed arrays are never overrun.
int Slots() {
    const int n = g_graphics.display_device.render_target_slots;
    return n < 1 ? 1 : n > kGpuRenderTargetSlots ? kGpuRenderTargetSlots : n;
}
}  // namespace

// Returns false on a full stack and saves nothing; a caller should then not pop for this push.
bool render_target_stack_push() {
    if (g_graphics.render_targets.depth >= kRenderTargetStackDepth) return false;
    SavedTargets& e = g_graphics.render_targets.stack[g_graphics.render_targets.depth];
    // Slots the device lacks are filled with null rather than skipped, because the search
    // functions scan the whole array and would otherwise meet pointers from an earlier use of the
    // entry.
    for (int slot = 0; slot < kGpuRenderTargetSlots; ++slot) {
        const bool used = slot < Slots();
        e.colour[slot] = used ? g_gpu_device.GetRenderTarget(slot) : nullptr;
        e.bound[slot] = used ? g_graphics.render_targets.bound[slot] : nullptr;
    }
    e.depth = g_gpu_device.GetDepthStencil();
    ++g_graphics.render_targets.depth;
    return true;
}

bool render_target_stack_pop() {
    if (!display_device_exists() || g_graphics.render_targets.depth == 0) return false;
    // Collected vertices belong to the target still bound, so they are drawn before it is
    // replaced.
    GraphicsFlush();
    // The entry is used up here, before the device calls, so a failure further down does not leave
    // it on the stack.
    --g_graphics.render_targets.depth;
    SavedTargets& e = g_graphics.render_targets.stack[g_graphics.render_targets.depth];
    for (int slot = 0; slot < Slots(); ++slot) {
        DeviceTexture* t = e.bound[slot];
        if (t != nullptr && g_graphics.settings.texture_create_on_demand) device_texture_ensure(t);
        // A bound texture supplies its current image, which device_texture_ensure may just have
        // created. The saved colour pointer is used only for a target with no texture behind it.
        GpuTexture* colour = t != nullptr ? &t->gpu : e.colour[slot];
        if (!g_gpu_device.SetRenderTarget(slot, colour != nullptr && colour->gl_name != 0 ? colour : nullptr))
            return false;
        g_graphics.render_targets.bound[slot] = t;
        if (t != nullptr) t->flags |= kDeviceTextureDirtyTarget;
    }
    return g_gpu_device.SetDepthStencil(e.depth);
}

// Pop can fail without taking an entry, for instance when there is no display device, so the depth
// is also lowered here; otherwise the loop would not end.
void render_target_stack_reset() {
    while (g_graphics.render_targets.depth > 0)
        if (!render_target_stack_pop())
            g_graphics.render_targets.depth =
                g_graphics.render_targets.depth > 0 ? g_graphics.render_targets.depth - 1 : 0;
}

void render_target_stack_discard() {
    // The bottom entry holds the targets from before the first push; going back to it keeps the
    // next frame from drawing into a surface.
    if (g_graphics.render_targets.depth == 0) return;
    // Lets the next pop take entry 0 directly: from depth 3 the two upper entries are dropped
    // without ever being bound.
    g_graphics.render_targets.depth = 1;
    // Without a display device pop returns before lowering the depth, so the stack is emptied by
    // hand.
    if (!render_target_stack_pop()) g_graphics.render_targets.depth = 0;
}

int render_target_stack_depth() {
    return g_graphics.render_targets.depth;
}

// Without a device or for a slot out of range nothing is bound. A texture without an image binds
// null to the slot.
bool render_target_bind(int slot, DeviceTexture* texture) {
    if (!display_device_exists()) return false;
    GraphicsFlush();
    if (texture != nullptr && g_graphics.settings.texture_create_on_demand) device_texture_ensure(texture);
    if (slot < 0 || slot >= Slots()) return false;
    GpuTexture* colour = texture != nullptr && texture->gpu.gl_name != 0 ? &texture->gpu : nullptr;
    bool ok = g_gpu_device.SetRenderTarget(slot, colour);
    // Only slot 0 controls the depth buffer; binding another slot leaves it as it is.
    if (slot == 0)
        ok = g_gpu_device.SetDepthStencil(texture != nullptr && texture->depth.gl_name != 0 ? &texture->depth
                                                                                            : nullptr);
    g_graphics.render_targets.bound[slot] = texture;
    if (texture != nullptr) texture->flags |= kDeviceTextureDirtyTarget;
    return ok;
}

DeviceTexture* render_target_bound(int slot) {
    return slot >= 0 && slot < kGpuRenderTargetSlots ? g_graphics.render_targets.bound[slot] : nullptr;
}

void device_texture_resolve_target(DeviceTexture* texture) {
    if (texture == nullptr || (g_graphics.settings.texture_create_on_demand && texture->gpu.gl_name == 0))
        return;
    texture->flags &= ~kDeviceTextureDirtyTarget;
}

// Looks only at entries below the current depth. A null texture would match any empty slot, so
// pass a real one.
bool render_target_stack_holds(const DeviceTexture* texture) {
    for (int i = 0; i < g_graphics.render_targets.depth; ++i)
        for (const DeviceTexture* t : g_graphics.render_targets.stack[i].bound)
            if (t == texture) return true;
    return false;
}

void render_target_unbind_texture(const DeviceTexture* texture) {
    for (auto& bound : g_graphics.render_targets.bound)
        if (bound == texture) bound = nullptr;
}

void render_target_forget_texture(const DeviceTexture* texture) {
    render_target_unbind_texture(texture);
    for (int i = 0; i < g_graphics.render_targets.depth; ++i)
        for (int slot = 0; slot < kGpuRenderTargetSlots; ++slot)
            if (g_graphics.render_targets.stack[i].bound[slot] == texture) {
                g_graphics.render_targets.stack[i].bound[slot] = nullptr;
                // The saved image has to go along with the texture: pop falls back to it when
                // bound is null and would bind the image of the forgotten texture.
                g_graphics.render_targets.stack[i].colour[slot] = nullptr;
                if (g_graphics.render_targets.stack[i].depth == &texture->depth)
                    g_graphics.render_targets.stack[i].depth = nullptr;
            }
}
