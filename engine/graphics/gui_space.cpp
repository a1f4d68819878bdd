/*
 * Turns the GUI settings into a view matrix, its inverse and the visible GUI area. The setters
 * store settings and, while the GUI is being drawn, call set_gui_projection, which comes back here
 * through compute_gui_bounds; otherwise the change waits for the next such call. A negative width
 * or height means the back buffer's size.
 */
#include "engine/graphics/gui_space.h"

#include <cmath>

#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/gui_drawing.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/window_views.h"

namespace {}  // namespace

float* gui_inverse_matrix() {
    return g_graphics.gui.inverse;
}

void build_gui_transform(float* matrix, float* inverse, float* scale_x, float* scale_y, float* offset_x,
                         float* offset_y) {
    matrix_set_identity(matrix);
    matrix_set_identity(inverse);
    const float W = float(g_graphics.display_device.back_buffer_w),
                H = float(g_graphics.display_device.back_buffer_h);
    const GuiSpaceSettings& g = g_graphics.gui.settings;
    const float gw = g.width < 0 ? W : g.width, gh = g.height < 0 ? H : g.height;
    float sx = 1, sy = 1, ox = 0, oy = 0;
    if (g.maximise) {
        sx = g.scale_x;
        sy = g.scale_y;
        // The view's origin is the window's centre, so half the size is taken off to put GUI 0 at
        // the left edge.
        ox = -std::floor(W / 2);
        oy = -std::floor(H / 2);
        if (g.offset_x != kGuiNoOffset) ox += g.offset_x;
        if (g.offset_y != kGuiNoOffset) oy += g.offset_y;
    } else {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        application_get_position_direct(&x1, &y1, &x2, &y2);
        const float aw = float(x2 - x1), ah = float(y2 - y1);
        // A surface 960 wide with a GUI width of 480 gives scale 2 and offset -480.
        sx = g.width < 0 ? 1.0f : aw / gw;
        sy = g.height < 0 ? 1.0f : ah / gh;
        ox = -std::floor(aw / 2);
        oy = -std::floor(ah / 2);
    }
    matrix[0] = sx;
    matrix[5] = sy;
    matrix[12] += ox;
    matrix[13] += oy;
    matrix[14] += 1;
    inverse[0] = 1 / sx;
    inverse[5] = 1 / sy;
    // Window pixels count from the corner, hence the extra W / 2. With W 1280, scale 2 and offset
    // -480 this is -80, so pixel 160 maps to GUI 0.
    inverse[12] += -(W / 2 + ox) / sx;
    inverse[13] += -(H / 2 + oy) / sy;
    inverse[14] += -1;
    *scale_x = sx;
    *scale_y = sy;
    *offset_x = ox;
    *offset_y = oy;
}

void compute_gui_bounds() {
    float matrix[16];
    float sx = 1, sy = 1, ox = 0, oy = 0;
    build_gui_transform(matrix, g_graphics.gui.inverse, &sx, &sy, &ox, &oy);
    set_transform_matrix(kSlotView, matrix);
    DisplayDevice& d = g_graphics.display_device;
    const float W = float(d.back_buffer_w), H = float(d.back_buffer_h);
    // Rounded outwards so that partly visible units count. W 1280, scale 2 and offset -480 give
    // -80 to 560, wider than a 480 GUI because the bars beside it are included.
    d.view_left = int(std::floor((-W / 2 - ox) / sx));
    d.view_right = int(std::ceil((W / 2 - ox) / sx));
    d.view_top = int(std::floor((-H / 2 - oy) / sy));
    d.view_bottom = int(std::ceil((H / 2 - oy) / sy));
    mark_view_bounds_dirty();
}

const GuiSpaceSettings& gui_settings() {
    return g_graphics.gui.settings;
}

void gui_settings_reset() {
    g_graphics.gui.settings = GuiSpaceSettings{};
}

void gui_set_size(float width, float height) {
    GuiSpaceSettings& gui = g_graphics.gui.settings;
    gui.width = width;
    gui.height = height;
    gui.offset_x = gui.offset_y = kGuiNoOffset;
    gui.scale_x = gui.scale_y = 1;
    gui.maximise = false;
    if (g_graphics.gui.drawing) set_gui_projection();
}

void gui_set_maximise(const float* values, int count) {
    GuiSpaceSettings& gui = g_graphics.gui.settings;
    gui.offset_x = gui.offset_y = kGuiNoOffset;
    gui.maximise = true;
    gui.scale_x = gui.scale_y = 1;
    gui.width = gui.height = -1;
    // The order is that of the caller's values; those left out keep the defaults set above, so two
    // values change only the scales.
    float* fields[] = {&gui.scale_x, &gui.scale_y, &gui.offset_x, &gui.offset_y};
    for (int i = 0; i < count && i < 4; ++i) *fields[i] = values[i];
    if (g_graphics.gui.drawing) set_gui_projection();
}

double gui_width() {
    // Zero counts as a set size; only a negative one falls back.
    const float size = g_graphics.gui.settings.width;
    return size >= 0 ? double(size) : double(g_graphics.display_device.back_buffer_w);
}

double gui_height() {
    const float size = g_graphics.gui.settings.height;
    return size >= 0 ? double(size) : double(g_graphics.display_device.back_buffer_h);
}
