#include "engine/graphics/graphics_state.h"

constinit GraphicsState g_graphics;

void graphics_state_reset() {
    g_graphics = GraphicsState{};
}
