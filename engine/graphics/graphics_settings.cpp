/*
 * Reads and writes two fields of g_graphics.settings; the setters only store, and
 * graphics_state_reset puts back the defaults, false and 0.
 */
#include "engine/graphics/graphics_settings.h"

#include "engine/graphics/graphics_state.h"

bool texture_create_on_demand() {
    return g_graphics.settings.texture_create_on_demand;
}

void texture_set_create_on_demand(bool on) {
    g_graphics.settings.texture_create_on_demand = on;
}

int start_vertex_buffer_method() {
    return g_graphics.settings.vertex_buffer_method;
}

void set_start_vertex_buffer_method(int method) {
    g_graphics.settings.vertex_buffer_method = method;
}
