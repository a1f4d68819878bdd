#pragma once
// The application surface between drawing passes: whether the room is drawn into it and copied
// into the back buffer, a queued resize, and whether game code has read or used its id.

#include <cstdint>

#include "engine/graphics/view_types.h"

void application_surface_enable(bool on);
bool application_surface_is_enabled();
void application_surface_draw_enable(bool on);
// Queues a resize of the application surface for the next pass.
void application_surface_request_resize(int32_t width, int32_t height);
// Game code reads the surface's id: from now on the room is drawn into the surface itself. After
// or during a pass that drew the room straight into the back buffer, the surface takes the room's
// image from there.
void application_surface_named();
// A surface id that game code hands to a built-in: the application surface's id names it, as
// reading the variable does. Returns the id.
int32_t surface_from_code(int32_t id);
ApplicationSurfaceState& application_surface_state();
// The surface's id (kApplicationSurfaceNone without one) and tracked size.
int32_t application_surface_id();
void application_surface_set_id(int32_t id);
int32_t application_surface_width();
int32_t application_surface_height();
void application_surface_set_size(int32_t width, int32_t height);
// Upkeep at the start of a drawing pass (W x H the back buffer): the surface made, resized as
// asked or freed as the enabled flag says.
void application_surface_upkeep(int32_t W, int32_t H);
// Whether the surface in use would be copied 1:1 over the whole W x H back buffer, nothing
// blended, and no code has named it.
bool application_surface_matches_back_buffer(int32_t W, int32_t H);
