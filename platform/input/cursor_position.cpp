/*
 * Asks SDL for the mouse position in desktop, not window, coordinates.
 */
#include "platform/input/cursor_position.h"

#include <SDL.h>

void CursorPosition_Get(int32_t* x, int32_t* y) {
    int sx = 0;
    int sy = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetGlobalMouseState(&sx, &sy);
    *x = sx;
    *y = sy;
}
