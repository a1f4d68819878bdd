#pragma once
// The debug area's start-up.

// The overlay's hooks into the frame and the device.
void debug_start();
// The debugger link on the command line's port, and its ping when a ping port is given.
void debug_start_link();
