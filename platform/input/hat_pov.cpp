/*
 * Maps each of SDL's eight hat directions to its angle in steps of 4500, and a centred hat or any
 * other bit pattern to the caller's value.
 */
#include "platform/input/hat_pov.h"

#include <SDL2/SDL.h>

uint32_t hat_pov(uint8_t hat, uint32_t centred) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return centred;
    }
}
