/*
 * Hands the wait to SDL_Delay, which blocks the calling thread.
 */
#include "platform/system/system_delay.h"

#include <SDL2/SDL.h>

void system_delay_ms(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}
