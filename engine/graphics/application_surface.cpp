#include "engine/graphics/application_surface.h"

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/surface.h"

void application_surface_enable(bool on) {
    ApplicationSurfaceState& s = g_graphics.application_surface;
    if (s.enabled) {
        s.restore_w = g_graphics.surfaces.application_surface_w;
        s.restore_h = g_graphics.surfaces.application_surface_h;
    }
    s.enabled = on;
}

bool application_surface_is_enabled() {
    return g_graphics.application_surface.enabled;
}

void application_surface_draw_enable(bool on) {
    g_graphics.application_surface.draw = on;
}

void application_surface_named() {
    ApplicationSurfaceState& s = g_graphics.application_surface;
    if (s.named) return;
    s.named = true;
    if (s.direct) surface_copy_from_back_buffer(g_graphics.surfaces.application_surface);
}

void application_surface_request_resize(int32_t width, int32_t height) {
    // A surface of no pixels cannot be made; the request would only lose the current one.
    if (width < 1 || height < 1) return;
    ApplicationSurfaceState& s = g_graphics.application_surface;
    s.resize_pending = true;
    s.pending_w = width;
    s.pending_h = height;
}
