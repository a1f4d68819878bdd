#pragma once
// Fatal error reports post a quit request; a test that leaves one behind would end the next run
// of the same process at once.

#include <SDL2/SDL.h>

#include "platform/window/game_window.h"

inline void clear_quit_requests() {
    SDL_FlushEvent(SDL_QUIT);
    g_game_window.quit_requested = false;
}
