/*
 * Gives the viewport and the view area the same display-sized rectangle, so one GUI unit covers
 * one display pixel.
 */
#include "engine/room/gui_drawing.h"

#include "engine/graphics/display_device.h"
#include "platform/window/game_window.h"

bool gui_drawing_flag = false;

void set_gui_projection() {
    int w = 0, h = 0;
    window_get_display_size(w, h);
    set_viewport(0, 0, w, h);
    set_view_area(0, 0, float(w), float(h), 0);
}
