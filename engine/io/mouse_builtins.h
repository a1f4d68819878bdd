#pragma once
#include "engine/code/builtin_registrar.h"
// Workers of the mouse_check_button family (device 0): button -1 any of 1..3, 0 none of them,
// 1..3 that button, anything else 0.

#include "engine/code/builtin_registrar.h"

double mouse_check_button(int button);
double mouse_check_button_pressed(int button);
double mouse_check_button_released(int button);

// Registers the three mouse_check_button built-ins (the interaction group's mouse checks).
void register_mouse_functions(const BuiltinContext& builtins);
