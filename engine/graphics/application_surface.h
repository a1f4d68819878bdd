#pragma once
// The application surface between drawing passes: whether the room is drawn into it and copied
// into the back buffer, a queued resize, and whether game code has read its id.

#include <cstdint>

struct ApplicationSurfaceState {
    bool enabled = true;
    bool in_use = true;  // the enabled flag latched at the start of each pass
    bool draw = true;    // copy the surface into the back buffer
    int32_t restore_w = -1, restore_h = -1;
    bool resize_pending = false;
    int32_t pending_w = 0, pending_h = 0;
    bool named = false;   // game code has read its id
    bool direct = false;  // the last pass drew the room straight into the back buffer
};

void application_surface_enable(bool on);
bool application_surface_is_enabled();
void application_surface_draw_enable(bool on);
// Queues a resize of the application surface for the next pass.
void application_surface_request_resize(int32_t width, int32_t height);
// Game code reads the surface's id: from now on the room is drawn into the surface itself. After
// or during a pass that drew the room straight into the back buffer, the surface takes the room's
// image from there.
void application_surface_named();
