/*
 * Turns shape calls into coloured vertices in the shared vertex batch. The public drawers settle
 * the device colours, either the current drawing colour or script colours joined with the current
 * drawing alpha, and most pass them to common workers for lines, triangles, ellipses and rounded
 * rectangles. The workers reserve vertices, give up quietly on null, then fill in position, depth
 * and colour. Curved shapes read the cosine and sine tables in g_graphics.shapes, which are filled
 * on first need and again whenever the precision is set.
 */
#include "engine/graphics/draw_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/colour.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"

namespace {

constexpr int kPointList = 1, kLineList = 2, kLineStrip = 3, kTriangleList = 4, kTriangleFan = 6;
constexpr float kPi = 3.1415927f;

// Untextured shapes are batched against the blank white texture.
VertexColour* Colour(int type, int n) {
    // The result may be null, so callers test it before writing; otherwise they fill all n
    // vertices they asked for.
    return static_cast<VertexColour*>(
        batch_alloc_vertices(type, blank_texture_device(), kVertexKindColour, n));
}
// Same contract as Colour, with the larger vertex that also carries texture coordinates.
VertexTextured* textured(int type, int n) {
    return static_cast<VertexTextured*>(
        batch_alloc_vertices(type, blank_texture_device(), kVertexKindTextured, n));
}

// Shifts a coordinate by the shared primitive offset; off_y does the same for the other axis. The
// vertex makers don't add it, so each drawer decides which corners are shifted.
float off_x(float x) {
    return x + g_graphics.draw_flags.primitive_offset[0];
}
float off_y(float y) {
    return y + g_graphics.draw_flags.primitive_offset[1];
}

// Expects a device colour and a position that already includes any offset; depth comes from the
// current transform state.
VertexColour v16(float x, float y, uint32_t colour) {
    return {x, y, g_graphics.transforms.three_d.depth, colour};
}
// Texture coordinates stay at 0, 0, which is enough because these shapes use the blank white
// texture.
VertexTextured v24(float x, float y, uint32_t colour) {
    return {x, y, g_graphics.transforms.three_d.depth, colour, 0.0f, 0.0f};
}

// Turns a script colour into a device colour carrying the current drawing alpha. The stored
// drawing colour is already in that form and must not go through here again.
uint32_t WithAlpha(uint32_t script_colour) {
    return colour_to_argb_alpha_byte(script_colour, g_graphics.colour.alpha);
}

// Tells whether a coordinate has no fraction, which decides the 0.01 nudge on far edges.
bool is_whole(float v) {
    return std::floor(v) == v;
}

}  // namespace

void draw_point_colour_direct(float x, float y, uint32_t colour) {
    VertexColour* v = Colour(kPointList, 1);
    if (v != nullptr) v[0] = v16(off_x(x), off_y(y), WithAlpha(colour));
}

void draw_point_direct(float x, float y) {
    VertexColour* v = Colour(kPointList, 1);
    if (v != nullptr) v[0] = v16(off_x(x), off_y(y), g_graphics.colour.colour);
}

namespace {

// Takes device colours, one for each end.
void Line(float x1, float y1, float x2, float y2, uint32_t a, uint32_t b) {
    VertexColour* v = Colour(kLineList, 2);
    if (v == nullptr) return;
    v[0] = v16(off_x(x1), off_y(y1), a);
    v[1] = v16(off_x(x2), off_y(y2), b);
}

// Builds the line as a four-cornered fan by moving both ends half the width to each side, at right
// angles to the line. From (0,0) to (10,0) with width 4, tx is 0 and ty is 2, so the corners
// before the offset are (0,2), (10,2), (10,-2) and (0,-2).
void wide_line(float x1, float y1, float x2, float y2, float width, uint32_t a, uint32_t b) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line of zero length has no direction to be perpendicular to and would divide by zero. The
    // negated test also stops NaN, and it runs before any vertices are reserved.
    if (!(length > 0.0f)) return;
    const float tx = dy * (width / 2) / length, ty = dx * (width / 2) / length;
    VertexColour* v = Colour(kTriangleFan, 4);
    if (v == nullptr) return;
    v[0] = v16(off_x(x1) - tx, off_y(y1) + ty, a);
    v[1] = v16(off_x(x2) - tx, off_y(y2) + ty, b);
    v[2] = v16(off_x(x2) + tx, off_y(y2) - ty, b);
    v[3] = v16(off_x(x1) + tx, off_y(y1) - ty, a);
}

void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t a, uint32_t b, uint32_t c,
              bool outline) {
    // An outline is a strip of four vertices, the last repeating the first to close it; a filled
    // triangle needs just three.
    VertexTextured* v = textured(outline ? kLineStrip : kTriangleList, outline ? 4 : 3);
    if (v == nullptr) return;
    v[0] = v24(off_x(x1), off_y(y1), a);
    v[1] = v24(off_x(x2), off_y(y2), b);
    v[2] = v24(off_x(x3), off_y(y3), c);
    if (outline) v[3] = v[0];
}

}  // namespace

void draw_line_direct(float x1, float y1, float x2, float y2) {
    Line(x1, y1, x2, y2, g_graphics.colour.colour, g_graphics.colour.colour);
}

void draw_line_colour_direct(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2) {
    Line(x1, y1, x2, y2, WithAlpha(c1), WithAlpha(c2));
}

void draw_line_width_direct(float x1, float y1, float x2, float y2, float width) {
    wide_line(x1, y1, x2, y2, width, g_graphics.colour.colour, g_graphics.colour.colour);
}

void draw_line_width_colour_direct(float x1, float y1, float x2, float y2, float width, uint32_t c1,
                                   uint32_t c2) {
    wide_line(x1, y1, x2, y2, width, WithAlpha(c1), WithAlpha(c2));
}

void draw_triangle_direct(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
    Triangle(x1, y1, x2, y2, x3, y3, g_graphics.colour.colour, g_graphics.colour.colour,
             g_graphics.colour.colour, outline);
}

void draw_triangle_colour_direct(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1,
                                 uint32_t c2, uint32_t c3, bool outline) {
    Triangle(x1, y1, x2, y2, x3, y3, WithAlpha(c1), WithAlpha(c2), WithAlpha(c3), outline);
}

void draw_rectangle_direct(float x1, float y1, float x2, float y2, bool outline) {
    // Puts the corners in order, so that x1, y1 is the smaller corner whichever way round the
    // caller gave them.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint32_t c = g_graphics.colour.colour;
    const float ax = off_x(x1), ay = off_y(y1), bx = off_x(x2), by = off_y(y2);
    if (outline) {
        VertexTextured* v = textured(kLineStrip, 5);
        if (v != nullptr) {
            v[0] = v24(ax, ay, c), v[1] = v24(bx, ay, c), v[2] = v24(bx, by, c), v[3] = v24(ax, by, c);
            // Repeats the first corner to draw the fourth side.
            v[4] = v[0];
        }
        // The corner pixels a strip may leave out.
        VertexTextured* p = textured(kPointList, 4);
        if (p != nullptr)
            p[0] = v24(ax, ay, c), p[1] = v24(bx, ay, c), p[2] = v24(bx, by, c), p[3] = v24(ax, by, c);
        // The outline is complete here; the fill below reserves its own vertices.
        return;
    }
    VertexTextured* v = textured(kTriangleList, 6);
    if (v == nullptr) return;
    // The fill uses the near corner without the offset and the far corner with it, so the offset
    // stretches the rectangle instead of moving it. With an offset of 0.5, a fill from 0 to 10
    // covers 0 to 10.5, while the outline runs from 0.5 to 10.5.
    v[0] = v24(x1, y1, c), v[1] = v24(bx, y1, c), v[2] = v24(bx, by, c);
    v[3] = v24(bx, by, c), v[4] = v24(x1, by, c), v[5] = v24(x1, y1, c);
}

void draw_rectangle_colour_direct(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2,
                                  uint32_t c3, uint32_t c4, bool outline) {
    // As in the plain fill, only the far corner takes the offset. The swaps come afterwards and
    // move coordinates but not colours, so c1 always belongs to the smaller corner.
    float X = off_x(x2), Y = off_y(y2);
    if (x1 > X) std::swap(x1, X);
    if (y1 > Y) std::swap(y1, Y);
    // Moves a far edge off a whole coordinate, for example 10 to 10.01. This has to follow the
    // swaps so that it is the larger edge that moves.
    if (is_whole(X)) X += 0.01f;
    if (is_whole(Y)) Y += 0.01f;
    VertexTextured* v = textured(outline ? kLineStrip : kTriangleFan, 5);
    if (v == nullptr) return;
    v[0] = v24(x1, y1, WithAlpha(c1));
    v[1] = v24(X, y1, WithAlpha(c2));
    v[2] = v24(X, Y, WithAlpha(c3));
    v[3] = v24(x1, Y, WithAlpha(c4));
    // Closes the outline strip. In the filled fan this fifth vertex only adds a triangle with no
    // area, which lets both forms share the same five vertices.
    v[4] = v[0];
}

// Rebuilds the tables for a circle of n edges. The count is held to 4..64 and then rounded down to
// a multiple of 4, so 30 becomes 28 and 3 becomes 4. Rounded rectangles depend on that multiple to
// split the circle into four equal quarters.
void draw_set_circle_precision_direct(int32_t n) {
    n = std::clamp(n, 4, 64);
    n -= n % 4;
    g_graphics.shapes.precision = n;
    // Runs to n inclusive, so entry n repeats the starting direction and closes the circle. The
    // tables therefore need room for 65 entries at the highest precision.
    for (int i = 0; i <= n; ++i) {
        const float angle = float(double(2 * i) * double(kPi) / double(float(n)));
        g_graphics.shapes.cos[i] = float(std::cos(double(angle)));
        g_graphics.shapes.sin[i] = float(std::sin(double(angle)));
    }
}

void draw_init_circle_precision() {
    draw_set_circle_precision_direct(24);
}

int32_t draw_circle_precision() {
    return g_graphics.shapes.precision;
}

namespace {

// Fills the tables with the default precision if they have not been built. The cosine of 0 is
// exactly 1, so any other value in the first entry means the tables are still unset. The result is
// always true and callers ignore it.
bool tables_ready() {
    if (g_graphics.shapes.cos[0] != 1.0f) draw_init_circle_precision();
    return true;
}

}  // namespace

void draw_ellipse_core(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline) {
    // Must come before the precision is read, since filling the tables also sets it.
    tables_ready();
    const int n = g_graphics.shapes.precision;
    const float ax = off_x(x1), bx = off_x(x2), ay = off_y(y1), by = off_y(y2);
    const float cx = (ax + bx) / 2, cy = (ay + by) / 2;
    // Absolute values let the corners come in either order.
    const float rx = std::fabs(ax - bx) / 2, ry = std::fabs(ay - by) / 2;
    // Gives the rim point for table entry i, scaled by the two radii and moved to the centre.
    const auto point = [&](int i, uint32_t c) {
        return v16(g_graphics.shapes.cos[i] * rx + cx, g_graphics.shapes.sin[i] * ry + cy, c);
    };
    if (outline) {
        // One vertex more than the edge count, because the last point returns to the first. The
        // centre colour plays no part in an outline.
        VertexColour* v = Colour(kLineStrip, n + 1);
        if (v == nullptr) return;
        for (int i = 0; i <= n; ++i) v[i] = point(i, edge);
        return;
    }
    // Each edge becomes a separate triangle with the centre, blending from the centre colour to
    // the edge colour. At precision 24 that is 72 vertices, against 25 for the outline.
    VertexColour* v = Colour(kTriangleList, 3 * n);
    if (v == nullptr) return;
    for (int i = 0; i < n; ++i) {
        v[3 * i] = v16(cx, cy, centre);
        v[3 * i + 1] = point(i, edge);
        v[3 * i + 2] = point(i + 1, edge);
    }
}

void draw_circle_direct(float x, float y, float r, bool outline) {
    // A circle is an ellipse in a square box of side 2r around the centre.
    draw_ellipse_core(x - r, y - r, x + r, y + r, g_graphics.colour.colour, g_graphics.colour.colour,
                      outline);
}

void draw_circle_colour_direct(float x, float y, float r, uint32_t c1, uint32_t c2, bool outline) {
    draw_ellipse_core(x - r, y - r, x + r, y + r, WithAlpha(c1), WithAlpha(c2), outline);
}

void draw_ellipse_direct(float x1, float y1, float x2, float y2, bool outline) {
    draw_ellipse_core(x1, y1, x2, y2, g_graphics.colour.colour, g_graphics.colour.colour, outline);
}

void draw_ellipse_colour_direct(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2,
                                bool outline) {
    draw_ellipse_core(x1, y1, x2, y2, WithAlpha(c1), WithAlpha(c2), outline);
}

void draw_roundrect_core(float x1, float y1, float x2, float y2, float corner_w, float corner_h,
                         uint32_t centre, uint32_t edge, bool outline) {
    tables_ready();
    const int n = g_graphics.shapes.precision;
    const float ax = off_x(x1), bx = off_x(x2), ay = off_y(y1), by = off_y(y2);
    const float W = std::fabs(bx - ax), H = std::fabs(by - ay);
    // Limits the corner size to the box, so opposite corners can meet but never overlap. Corner
    // sizes are full widths and heights; half of each is the radius.
    corner_w = std::min(corner_w, W);
    corner_h = std::min(corner_h, H);
    const float cx = (ax + bx) / 2, cy = (ay + by) / 2;
    const float rw = corner_w / 2, rh = corner_h / 2;
    // The four corner arcs are centred on these lines, one radius in from each side. For a box
    // from 0 to 100 with corner width 20, they are at 10 and 90.
    const float left = cx - (W / 2 - rw), right = cx + (W / 2 - rw);
    const float top = cy - (H / 2 - rh), bottom = cy + (H / 2 - rh);
    // Space for the centre, four quarter arcs of n / 4 + 1 points and one closing point. At
    // precision 24 that is 1 + 28 + 1 = 30, which equals n + 6.
    VertexTextured* v = textured(outline ? kLineStrip : kTriangleFan, n + 6);
    if (v == nullptr) return;
    v[0] = v24(cx, cy, centre);
    int k = 1;
    // The order must follow the tables: the first quarter has positive cosine and sine, which is
    // towards the right and the larger y, so it belongs to the right, bottom corner.
    const float centres[4][2] = {{right, bottom}, {left, bottom}, {left, top}, {right, top}};
    // Neighbouring quarters both include the table entry they share. The same direction is placed
    // around two different centres, and the step between those points forms a straight side.
    for (int q = 0; q < 4; ++q)
        for (int i = q * n / 4; i <= (q + 1) * n / 4; ++i)
            v[k++] = v24(g_graphics.shapes.cos[i] * rw + centres[q][0],
                         g_graphics.shapes.sin[i] * rh + centres[q][1], edge);
    // After the arcs k is n + 5, the last reserved slot; repeating the first rim point closes the
    // shape.
    v[k] = v[1];
    // An outline has no centre point. Overwriting it with the first rim point keeps the strip from
    // starting with a line out of the middle.
    if (outline) v[0] = v[1];
}

namespace {

// Orders the corners and nudges whole far edges by 0.01 before handing over to the core. The core
// accepts corners in either order, but the nudge has to land on the larger edge.
void round_rect(float x1, float y1, float x2, float y2, float corner_w, float corner_h, uint32_t centre,
                uint32_t edge, bool outline) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (is_whole(x2)) x2 += 0.01f;
    if (is_whole(y2)) y2 += 0.01f;
    draw_roundrect_core(x1, y1, x2, y2, corner_w, corner_h, centre, edge, outline);
}

}  // namespace

void draw_roundrect_ext_direct(float x1, float y1, float x2, float y2, float corner_w, float corner_h,
                               bool outline) {
    round_rect(x1, y1, x2, y2, corner_w, corner_h, g_graphics.colour.colour, g_graphics.colour.colour,
               outline);
}

void draw_roundrect_colour_ext_direct(float x1, float y1, float x2, float y2, float corner_w, float corner_h,
                                      uint32_t c1, uint32_t c2, bool outline) {
    round_rect(x1, y1, x2, y2, corner_w, corner_h, WithAlpha(c1), WithAlpha(c2), outline);
}

void draw_arrow_direct(float x1, float y1, float x2, float y2, float size) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction for the head, so nothing is drawn, not even the line.
    if (!(length > 0.0f)) return;
    // Keeps the head from reaching back beyond the start of the line.
    size = std::min(size, length);
    Line(x1, y1, x2, y2, g_graphics.colour.colour, g_graphics.colour.colour);
    // The vector from the base of the head to its tip. For a line from (0,0) to (10,0) with size 3
    // it is (3,0), so the base corners are (7,1) and (7,-1): the head is size long and two thirds
    // of size wide.
    const float hx = size * dx / length, hy = size * dy / length;
    VertexTextured* v = textured(kTriangleList, 3);
    if (v == nullptr) return;
    const uint32_t c = g_graphics.colour.colour;
    v[0] = v24(off_x(x2 - hx - hy / 3), off_y(y2 - hy + hx / 3), c);
    v[1] = v24(off_x(x2), off_y(y2), c);
    v[2] = v24(off_x(x2 - hx + hy / 3), off_y(y2 - hy - hx / 3), c);
}

void draw_button_direct(float x1, float y1, float x2, float y2, bool up) {
    // Both are greys, with equal red, green and blue, so script and device byte order give the
    // same colour.
    const uint32_t light = 0xFFFFFF, dark = 0x808080;
    const uint32_t upper = up ? light : dark, lower = up ? dark : light;
    // The two triangles share the diagonal from (x2,y1) to (x1,y2) and together fill the box, one
    // for the upper left edges and one for the lower right.
    draw_triangle_colour_direct(x1, y1, x2, y1, x1, y2, upper, upper, upper, false);
    draw_triangle_colour_direct(x1, y2, x2, y1, x2, y2, lower, lower, lower, false);
    // Drawn last in the current drawing colour, covering the middle and leaving about two units of
    // the triangles visible as a bevel.
    draw_rectangle_direct(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

void draw_healthbar_direct(float x1, float y1, float x2, float y2, float amount, uint32_t back,
                           uint32_t min_colour, uint32_t mid_colour, uint32_t max_colour, int32_t direction,
                           bool show_back, bool show_border) {
    // The background covers the full box, so it has to be drawn before the switch below shrinks
    // the coordinates.
    if (show_back) {
        draw_rectangle_colour_direct(x1, y1, x2, y2, back, back, back, back, false);
        if (show_border) draw_rectangle_colour_direct(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    // The negated comparison also turns NaN into 0.
    if (!(amount >= 0.0f)) amount = 0.0f;
    if (amount > 100.0f) amount = 100.0f;
    // An empty bar ends here, leaving just the background and its border if those were asked for.
    if (amount == 0.0f) return;
    const float t = amount / 100.0f;
    // Moves one side so that the opposite side stays fixed: x2 for direction 1, y1 for 2, y2 for 3
    // and x1 for any other value. From x1 0 to x2 200 with amount 25, direction 0 ends the bar at
    // 50 and direction 1 starts it at 150.
    switch (direction) {
        case 1:
            x1 = x2 - (x2 - x1) * t;
            break;
        case 2:
            y2 = y1 + (y2 - y1) * t;
            break;
        case 3:
            y1 = y2 - (y2 - y1) * t;
            break;
        default:
            x2 = x1 + (x2 - x1) * t;
            break;
    }
    // The colour runs from min to mid over the lower half and from mid to max over the upper half.
    // Amounts 25 and 75 both give a fraction of 0.5 within their half, and 50 gives mid itself.
    const uint32_t colour = amount <= 50.0f
                                ? merge_colour_rgb(min_colour, mid_colour, amount / 50.0)
                                : merge_colour_rgb(mid_colour, max_colour, (amount - 50.0) / 50.0);
    draw_rectangle_colour_direct(x1, y1, x2, y2, colour, colour, colour, colour, false);
    // This border surrounds the filled part, apart from the one drawn around the background.
    if (show_border) draw_rectangle_colour_direct(x1, y1, x2, y2, 0, 0, 0, 0, true);
}
