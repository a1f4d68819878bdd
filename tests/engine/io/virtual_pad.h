#pragma once
// A virtual game controller with every standard axis and button, as SDL offers them for tests.

#include <SDL2/SDL.h>

// Its device index, or -1 (SDL_GetError says why).
inline int AttachVirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}
