#pragma once
// Switches set by the command line and "options.ini" that the graphics start-up reads.

#include "engine/graphics/device_types.h"

// Takes the graphics switches of the command line, before the device is made.
void StartOptions_FromCommandLine();
const StartOptions& start_options();
void start_options_set(const StartOptions& options);
// The game options' show-cursor switch.
void start_options_set_show_cursor(bool on);
