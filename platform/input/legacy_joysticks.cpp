/*
 * Serves joystick capabilities and positions by device index, from handles kept in one shared
 * array. Both queries go through a lookup that opens, reuses or replaces the handle, so callers
 * need no opening step.
 */
#include "platform/input/legacy_joysticks.h"

#include <SDL2/SDL.h>

#include "platform/input/hat_pov.h"

#include <cstring>

namespace {

SDL_Joystick* g_opened[kLegacyJoystickCount] = {};

// The joystick at device index id, opened once and reopened after it was detached.
SDL_Joystick* legacy_device(int id) {
    if (id < 0 || id >= kLegacyJoystickCount) return nullptr;
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return nullptr;
    // Refreshes the devices and their state here, so a query does not depend on events being
    // pumped.
    SDL_JoystickUpdate();
    if (id >= SDL_NumJoysticks()) return nullptr;
    // Indices shift as devices come and go; the instance ID shows whether the kept handle still
    // belongs to the device now at this index.
    const SDL_JoystickID wanted = SDL_JoystickGetDeviceInstanceID(id);
    SDL_Joystick*& opened = g_opened[id];
    if (opened != nullptr && (!SDL_JoystickGetAttached(opened) || SDL_JoystickInstanceID(opened) != wanted)) {
        SDL_JoystickClose(opened);
        opened = nullptr;
    }
    if (opened == nullptr) opened = SDL_JoystickOpen(id);
    return opened;
}

}  // namespace

bool LegacyJoystick_GetCaps(int id, LegacyJoystickCaps* caps) {
    SDL_Joystick* joystick = legacy_device(id);
    if (joystick == nullptr) return false;
    std::memset(caps, 0, sizeof *caps);
    const char* name = SDL_JoystickName(joystick);
    // Copies at most one byte less than the field, so the zero from memset ends a long name.
    if (name != nullptr) std::strncpy(caps->name, name, sizeof caps->name - 1);
    caps->axes = SDL_JoystickNumAxes(joystick);
    if (caps->axes > 6) caps->axes = 6;
    caps->buttons = SDL_JoystickNumButtons(joystick);
    if (caps->buttons > 32) caps->buttons = 32;
    caps->extra_caps = caps->axes > 2 || SDL_JoystickNumHats(joystick) > 0;
    return true;
}

bool LegacyJoystick_GetPosition(int id, LegacyJoystickPosition* position) {
    SDL_Joystick* joystick = legacy_device(id);
    if (joystick == nullptr) return false;
    std::memset(position, 0, sizeof *position);
    const int axes = SDL_JoystickNumAxes(joystick);
    // Shifts SDL's -32768..32767 to 0..65535; an axis the device lacks reads 32767, about the
    // middle.
    for (int a = 0; a < 6; ++a)
        position->axes[a] = a < axes ? uint32_t(int32_t(SDL_JoystickGetAxis(joystick, a)) + 32768) : 32767;
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int b = 0; b < buttons && b < 32; ++b)
        if (SDL_JoystickGetButton(joystick, b)) position->buttons |= 1u << b;
    position->pov = SDL_JoystickNumHats(joystick) > 0
                        ? hat_pov(SDL_JoystickGetHat(joystick, 0), kLegacyPovCentred)
                        : kLegacyPovCentred;
    return true;
}

void LegacyJoystick_CloseAll() {
    for (SDL_Joystick*& opened : g_opened) {
        // Handles do not outlive the joystick subsystem, so after its shutdown they are only
        // forgotten.
        if (opened != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickClose(opened);
        opened = nullptr;
    }
}
