#pragma once
// The joystick_* built-ins over the two legacy joysticks, and their frame events (type 6, subtypes
// 16..43). A joystick argument of 2 means joystick 2; every other value joystick 1.

#include <string>

#include "engine/code/builtin_registrar.h"
#include "engine/io/io_hooks.h"

double joystick_exists(int joystick);
double joystick_direction(int joystick);
std::string joystick_name(int joystick);
double joystick_axes(int joystick);
double joystick_buttons(int joystick);
double joystick_has_pov(int joystick);
double joystick_check_button(int joystick, int button);
double joystick_xpos(int joystick);
double joystick_ypos(int joystick);
double joystick_zpos(int joystick);
double joystick_rpos(int joystick);
double joystick_upos(int joystick);
double joystick_vpos(int joystick);
double joystick_pov(int joystick);

void joystick_events_set_hooks(const JoystickEventHooks& hooks);
// Back to the first-frame state: the events flag is computed again and presence re-read.
void joystick_events_reset();

// Re-reads which joysticks are present (only once some object has joystick events).
void joystick_legacy_refresh();
// A device was attached or removed: presence is re-read at the next event pass.
void joystick_legacy_devices_changed();
// The frame's joystick events, between the keyboard and the mouse passes.
void dispatch_joystick_events();

// The joystick_* built-ins, in registration order.
void register_joystick_functions(const BuiltinContext& builtins);
