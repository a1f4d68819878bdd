#pragma once
// Workers of the gamepad_* built-ins. Every one answers 0 (the description "") for a device
// outside the pad table; codes are the scripts' gp_* constants or raw indices.

double gamepad_is_supported();
double gamepad_get_device_count();
double gamepad_is_connected(int device);
const char* gamepad_get_description(int device);
double gamepad_get_button_threshold(int device);
void gamepad_set_button_threshold(int device, float threshold);
double gamepad_get_axis_deadzone(int device);
void gamepad_set_axis_deadzone(int device, float deadzone);
double gamepad_button_count(int device);
double gamepad_button_check(int device, int button);
double gamepad_button_check_pressed(int device, int button);
double gamepad_button_check_released(int device, int button);
double gamepad_button_value(int device, int button);
double gamepad_axis_count(int device);
double gamepad_axis_value(int device, int axis);
void gamepad_set_vibration(int device, float left, float right);
void gamepad_set_color(int device, int colour);
void gamepad_set_colour(int device, int colour);

struct BuiltinContext;
// Registers the gamepad_* built-ins (flag 1), then loads the pad library.
void register_gamepad_functions(const BuiltinContext& builtins);
