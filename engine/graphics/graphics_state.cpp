/*
 * Defines the shared drawing state, constant-initialised before any dynamic initialiser runs.
 */
#include "engine/graphics/graphics_state.h"

#include "platform/window/game_window.h"

constinit GraphicsState g_graphics;
