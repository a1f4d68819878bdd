/*
 * Asks SDL on every call, so no state is kept here.
 */
#include "platform/window/video_ready.h"

#include <SDL2/SDL.h>

bool video_ready() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
