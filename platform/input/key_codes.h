#pragma once
// The one table from SDL scancodes to the key codes 0..255 the scripts see: letters and digits as
// their upper-case characters, sided modifiers 160..165 (the generic 16, 17, 18 come from
// generic_modifier_key).

#include <SDL_scancode.h>

// 0 for a scancode without a key code.
int virtual_key_from_scancode(SDL_Scancode scancode);
// 16 for the Shift codes 160/161, 17 for Control 162/163, 18 for Alt 164/165, else 0.
int generic_modifier_key(int virtualKey);
