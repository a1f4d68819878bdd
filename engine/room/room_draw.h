#pragma once
// The room drawing pass of every frame: the application surface kept alive and sized, Pre-Draw,
// one DrawTheRoom per visible view (legacy model: backgrounds, then instances, tiles and particle
// systems merged by depth, then foregrounds), Post-Draw, the copy of the application surface into
// the back buffer, the Draw GUI events in the GUI space and the cursor sprite.

#include <cstdint>

#include "engine/graphics/application_surface.h"

class CInstance;
class HandlerCache;

// Draw event subtypes (event type 8).
constexpr int32_t EV_DRAW_NORMAL = 0, EV_DRAW_GUI = 64, EV_DRAW_BEGIN = 72, EV_DRAW_END = 73,
                  EV_DRAW_GUI_BEGIN = 74, EV_DRAW_GUI_END = 75, EV_DRAW_PRE = 76, EV_DRAW_POST = 77;

struct ViewBounds {
    int32_t left, top, right, bottom;
};

void DrawRoom();
// The default drawing of an instance: its Draw event (found through the pass's cache), else its
// sprite.
void room_draw_instance(CInstance* instance, HandlerCache& draw);
void DrawTheRoom(const ViewBounds& bounds);
void perform_draw_event(const ViewBounds& bounds, int32_t subtype);
// As perform_draw_event; with clear, the current target is cleared to the window colour just
// before the first event performed. Answers whether it cleared.
bool perform_predraw_event(const ViewBounds& bounds, int32_t subtype, bool clear);
void draw_depth_merged(const ViewBounds& bounds);
void draw_instances_and_particles(const ViewBounds& bounds);
void draw_instances_only();
// Copies the application surface into the back buffer at (x, y) over width x height, keeping the
// surface's proportions (centred) when asked.
void draw_application_surface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                              bool keep_aspect, bool reset_states);
// The image rectangle (left, top, right, bottom) of a sw x sh surface drawn into width x height.
void application_surface_image_rect(int32_t sw, int32_t sh, int32_t width, int32_t height, float* left,
                                    float* top, float* right, float* bottom);
// Sizes the window for the current room (the union of the visible ports, or the room).
void room_fit_window();
// Makes DrawRoom the frame step's drawing pass.
void room_draw_install();
