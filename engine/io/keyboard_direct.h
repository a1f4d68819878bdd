#pragma once
// Keyboard and mouse built-ins that go past the step state: the desktop's key state, Num Lock, key
// injection and the waits. The waits end at once without a window (headless) or once the window was
// asked to close, so that they cannot hang the game.

#include "engine/code/builtin_registrar.h"

double keyboard_check_direct(int key);
double keyboard_get_numlock();
void keyboard_set_numlock(bool on);
void keyboard_key_press(int key);
void keyboard_key_release(int key);
void keyboard_wait();
void mouse_wait();

// In the order of the interaction group.
void register_keyboard_direct_functions(const BuiltinContext& builtins);
