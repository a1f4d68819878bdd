/*
 * Reads and writes the texture scale held in the shared g_graphics state.
 */
#include "engine/graphics/texture_global_scale.h"

#include "engine/graphics/graphics_state.h"

int texture_global_scale_get() {
    return g_graphics.texture_global_scale;
}

void texture_global_scale_set(int scale) {
    g_graphics.texture_global_scale = scale;
}
