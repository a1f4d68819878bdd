/*
 * Answers by key code although SDL keeps its state by scancode: both searches walk the scancodes
 * and match them through the key code table. Injection uses the same search to build an event for
 * SDL's queue.
 */
#include "platform/input/key_state.h"

#include <SDL2/SDL.h>

#include "platform/input/key_codes.h"

namespace {

// Left Shift has code 160, so it answers to both 160 and 16.
bool gives(SDL_Scancode scancode, int virtualKey) {
    const int code = virtual_key_from_scancode(scancode);
    return code != 0 && (code == virtualKey || generic_modifier_key(code) == virtualKey);
}

}  // namespace

bool KeyState_HeldNow(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (keys == nullptr) return false;
    for (int s = 0; s < count; ++s)
        if (keys[s] && gives(SDL_Scancode(s), virtualKey)) return true;
    return false;
}

int KeyState_ScancodeFor(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    // The lowest scancode wins: 13 gives the main Enter key, not the keypad's.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        if (gives(SDL_Scancode(s), virtualKey)) return s;
    return 0;
}

bool KeyState_NumLockOn() {
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

void KeyState_SetNumLock(bool on) {
    const SDL_Keymod mod = SDL_GetModState();
    SDL_SetModState(SDL_Keymod(on ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
}

bool KeyState_Inject(int virtualKey, bool down) {
    const int scancode = KeyState_ScancodeFor(virtualKey);
    if (scancode == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    // Pushing an event leaves SDL's keyboard state alone, so KeyState_HeldNow does not see an
    // injected key.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_Scancode(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    SDL_Window* focus = SDL_GetKeyboardFocus();
    event.key.windowID = focus != nullptr ? SDL_GetWindowID(focus) : 0;
    return SDL_PushEvent(&event) == 1;
}
