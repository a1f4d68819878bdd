#pragma once
// The interaction group: message, question and input dialogs, file-name dialogs, the script face of
// the engine's highscore table, keyboard checks and the key map, input clearing, and the built-ins
// that are accepted but do nothing on this platform (splash screens, message styling, menus, GPIO).

#include <string>

#include "engine/code/builtin_registrar.h"

// Sets the dialog caption, then registers the group's 108 built-ins in order. The 24 whose work
// is the input unit's get a routine that does nothing until that unit registers its own under the
// same names.
void register_interaction_functions(BuiltinRegistrar add);
// Title of the message, question and input dialogs.
const std::string& interaction_dialog_caption();

// Key 0: 1 when no key 0-255 is held; key 1: 1 when any is; keys 2-255: that key; others 0.
double keyboard_check_fast(int key);
