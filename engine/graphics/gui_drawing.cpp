/*
 * Holds the switch that makes GUI size changes take effect at once, and sets viewport, projection
 * and view for GUI drawing.
 */
#include "engine/graphics/gui_drawing.h"

#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/gui_space.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/transforms.h"

bool gui_drawing_active() {
    return g_graphics.gui.drawing;
}

void gui_drawing_set_active(bool on) {
    g_graphics.gui.drawing = on;
}

void set_gui_projection() {
    const int W = g_graphics.display_device.back_buffer_w, H = g_graphics.display_device.back_buffer_h;
    set_viewport(0, 0, W, H);
    float projection[16];
    // The height goes in negated to flip the y axis, so GUI y grows downwards.
    matrix_build_projection_ortho_direct(projection, float(W), -float(H), 1.0f, 32000.0f);
    set_transform_matrix(kSlotProjection, projection);
    compute_gui_bounds();
}
