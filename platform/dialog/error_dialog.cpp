/*
 * Asks the program to stop through the SDL event queue.
 */
#include "platform/dialog/error_dialog.h"

#include <SDL.h>

void Platform_PostQuit() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}
