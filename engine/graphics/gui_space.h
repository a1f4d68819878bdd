#pragma once
// The GUI space of the draw pass: the transform from GUI coordinates to the window (built from the
// GUI size, the maximise settings and the application surface's place in the window) and its
// inverse, which maps window pixels to GUI coordinates (4x4, translation in elements 12 to 14).

#include "engine/graphics/view_types.h"

float* gui_inverse_matrix();
const GuiSpaceSettings& gui_settings();
// Back to the starting settings: the back buffer's size, no maximise.
void gui_settings_reset();
// A GUI of the size (display_set_gui_size), or maximised with up to four of the scale x, scale y,
// offset x and offset y (display_set_gui_maximise); the GUI projection follows while the GUI is drawn.
void gui_set_size(float width, float height);
void gui_set_maximise(const float* values, int count);
// The GUI's width or height: its set size, else the back buffer's.
double gui_width();
double gui_height();
void build_gui_transform(float* matrix, float* inverse, float* scale_x, float* scale_y, float* offset_x,
                         float* offset_y);
// Builds the transform, keeps its inverse, makes it the view matrix and sets the view bounds to
// the GUI area the window shows.
void compute_gui_bounds();
