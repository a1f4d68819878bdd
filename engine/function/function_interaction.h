#pragma once
// The "Interaction.." group: message, question and input dialogs with their asynchronous forms,
// file-name dialogs, the script face of the engine's highscore table, keyboard checks and the key
// map, clearing of input state, and built-ins accepted without effect on this platform.

#include "engine/code/builtin_registrar.h"

// Key 0: 1 when no key 0..255 is held; 1: when any is; 2..255: that key; other codes 0.
double keyboard_check_fast(int key);
double keyboard_check_pressed_direct(int key);
double keyboard_check_released_direct(int key);

// The title of the message, question and input dialogs.
const char* dialog_caption();

// Sets the dialog caption, then adds the group's built-ins in their order; the input unit's own
// members (key state, mouse checks, joysticks, waits) are handed to their families through `add`,
// which replaces an already listed name in place.
void register_interaction_functions(const BuiltinContext& builtins);
