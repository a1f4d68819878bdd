/*
 * Tracks the application surface in g_graphics: its id, its size and the flags that decide how a
 * pass uses it. The enable, draw and resize calls only record what is wanted, and
 * application_surface_upkeep turns the enabled flag and a queued resize into a real surface when a
 * pass starts. Ids coming from game code go through surface_from_code, which marks the surface as
 * named and thereby rules out the shortcut tested by application_surface_matches_back_buffer.
 */
#include "engine/graphics/application_surface.h"

#include "engine/data/game_header.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/surface.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"

void application_surface_enable(bool on) {
    ApplicationSurfaceState& s = g_graphics.application_surface;
    // The size is saved only while the flag is still on: once off, upkeep overwrites the tracked
    // size with the back buffer's, and a second call to disable must not save that instead.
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
    // While the flag stays set the copy is not repeated, so it cannot overwrite what has been
    // drawn into the surface since.
    if (s.named) return;
    s.named = true;
    if (s.direct) surface_copy_from_back_buffer(g_graphics.surfaces.application_surface);
}

int32_t surface_from_code(int32_t id) {
    // Without a surface the stored id is kApplicationSurfaceNone, and passing that value must not
    // count as naming one.
    if (id != kApplicationSurfaceNone && id == g_graphics.surfaces.application_surface)
        application_surface_named();
    return id;
}

void application_surface_request_resize(int32_t width, int32_t height) {
    // A surface of no pixels cannot be made; the request would only lose the current one.
    if (width < 1 || height < 1) return;
    ApplicationSurfaceState& s = g_graphics.application_surface;
    // There is one slot, so of several requests before a pass the last wins.
    s.resize_pending = true;
    s.pending_w = width;
    s.pending_h = height;
}

ApplicationSurfaceState& application_surface_state() {
    return g_graphics.application_surface;
}

int32_t application_surface_id() {
    return g_graphics.surfaces.application_surface;
}

void application_surface_set_id(int32_t id) {
    g_graphics.surfaces.application_surface = id;
}

int32_t application_surface_width() {
    return g_graphics.surfaces.application_surface_w;
}

int32_t application_surface_height() {
    return g_graphics.surfaces.application_surface_h;
}

void application_surface_set_size(int32_t width, int32_t height) {
    g_graphics.surfaces.application_surface_w = width;
    g_graphics.surfaces.application_surface_h = height;
}

void application_surface_upkeep(int32_t W, int32_t H) {
    ApplicationSurfaceState& s = g_graphics.application_surface;
    if (s.enabled) {
        if (!s.in_use && s.restore_w > 0 && s.restore_h > 0) {
            g_graphics.surfaces.application_surface_w = s.restore_w;
            g_graphics.surfaces.application_surface_h = s.restore_h;
        }
        // Each side falls back on its own, first to the game header's window size and then to the
        // back buffer's.
        if (g_graphics.surfaces.application_surface_w <= 0 ||
            g_graphics.surfaces.application_surface_h <= 0) {
            const GameHeaderValues& header = GameHeader();
            g_graphics.surfaces.application_surface_w = header.window_width > 0 ? header.window_width : W;
            g_graphics.surfaces.application_surface_h = header.window_height > 0 ? header.window_height : H;
        }
        // The id alone proves nothing, since the surface behind it may have been freed; in that
        // case a new one is made at the tracked size.
        if (g_graphics.surfaces.application_surface < 0 ||
            !surface_exists_direct(g_graphics.surfaces.application_surface)) {
            const int32_t w = g_graphics.surfaces.application_surface_w,
                          h = g_graphics.surfaces.application_surface_h;
            const int32_t id = surface_create_direct(w, h, -1);
            g_graphics.surfaces.application_surface = id >= 0 ? id : kApplicationSurfaceNone;
            g_graphics.surfaces.application_surface_w = w;
            g_graphics.surfaces.application_surface_h = h;
            g_game_window.display_w = w;
            g_game_window.display_h = h;
        }
        // This comes after creation so that there is a surface to resize. The request is cleared
        // before the attempt, so a failed resize is dropped, and the tracked size changes only on
        // success.
        if (s.resize_pending) {
            s.resize_pending = false;
            if (surface_resize_direct(g_graphics.surfaces.application_surface, s.pending_w, s.pending_h)) {
                g_graphics.surfaces.application_surface_w = s.pending_w;
                g_graphics.surfaces.application_surface_h = s.pending_h;
            }
        }
    } else {
        // With the surface off, the size getters report the back buffer's size.
        g_graphics.surfaces.application_surface_w = W;
        g_graphics.surfaces.application_surface_h = H;
        if (surface_exists_direct(g_graphics.surfaces.application_surface))
            surface_free_direct(g_graphics.surfaces.application_surface, true);
        g_graphics.surfaces.application_surface = kApplicationSurfaceNone;
    }
    g_graphics.window_views.state.application_surface_enabled = s.enabled;
}

bool application_surface_matches_back_buffer(int32_t W, int32_t H) {
    const ApplicationSurfaceState& s = g_graphics.application_surface;
    // Any blending or scaling in the final copy, or a multisampled back buffer, makes drawing
    // straight into the back buffer differ from drawing into the surface first.
    if (!s.in_use || !s.draw || s.named || g_gpu_device.BackBufferSamples() != 0) return false;
    return g_graphics.surfaces.application_surface_w == W && g_graphics.surfaces.application_surface_h == H;
}
