/*
 * Declares pairs of shape drawers: the plain form takes the current drawing colour, and the colour
 * form takes its own colours, for each end, corner or centre and edge. Both forms normally meet in
 * one worker, so a change to the geometry affects the two together.
 */
#pragma once
// 2-D shape drawers: each writes its vertices into the shared vertex batch. Coordinates are room
// coordinates; colours named c1... are script colours taken with the current drawing alpha.

#include <cstdint>

void draw_point_direct(float x, float y);
void draw_point_colour_direct(float x, float y, uint32_t colour);
void draw_line_direct(float x1, float y1, float x2, float y2);
void draw_line_colour_direct(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2);
// Draws nothing when both ends coincide.
void draw_line_width_direct(float x1, float y1, float x2, float y2, float width);
void draw_line_width_colour_direct(float x1, float y1, float x2, float y2, float width, uint32_t c1,
                                   uint32_t c2);
void draw_triangle_direct(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void draw_triangle_colour_direct(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1,
                                 uint32_t c2, uint32_t c3, bool outline);
// The corners may come in any order.
void draw_rectangle_direct(float x1, float y1, float x2, float y2, bool outline);
// After the corners are ordered, c1 to c4 go round from the smaller corner: (x1,y1), (x2,y1),
// (x2,y2), (x1,y2).
void draw_rectangle_colour_direct(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2,
                                  uint32_t c3, uint32_t c4, bool outline);

// Edges of a full circle: 4..64, a multiple of 4.
void draw_set_circle_precision_direct(int32_t n);
// Sets the default of 24 edges.
void draw_init_circle_precision();
int32_t draw_circle_precision();

// Colours here are device colours.
void draw_ellipse_core(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void draw_circle_direct(float x, float y, float r, bool outline);
// c1 is the centre and c2 the rim; an outline shows c2 alone.
void draw_circle_colour_direct(float x, float y, float r, uint32_t c1, uint32_t c2, bool outline);
void draw_ellipse_direct(float x1, float y1, float x2, float y2, bool outline);
void draw_ellipse_colour_direct(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2,
                                bool outline);

// Takes device colours, and corner sizes as full widths and heights, not radii.
void draw_roundrect_core(float x1, float y1, float x2, float y2, float corner_w, float corner_h,
                         uint32_t centre, uint32_t edge, bool outline);
void draw_roundrect_ext_direct(float x1, float y1, float x2, float y2, float corner_w, float corner_h,
                               bool outline);
void draw_roundrect_colour_ext_direct(float x1, float y1, float x2, float y2, float corner_w, float corner_h,
                                      uint32_t c1, uint32_t c2, bool outline);

// The head is at (x2,y2); size is its length, limited to the length of the line.
void draw_arrow_direct(float x1, float y1, float x2, float y2, float size);
void draw_button_direct(float x1, float y1, float x2, float y2, bool up);
// The amount is a percentage, held to 0..100.
void draw_healthbar_direct(float x1, float y1, float x2, float y2, float amount, uint32_t back,
                           uint32_t min_colour, uint32_t mid_colour, uint32_t max_colour, int32_t direction,
                           bool show_back, bool show_border);
