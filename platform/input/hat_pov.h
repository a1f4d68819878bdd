#pragma once
// A joystick hat's position as a point-of-view angle in hundredths of a degree, clockwise from up.

#include <cstdint>

// centred: the value a device kind reports for a centred hat.
uint32_t hat_pov(uint8_t hat, uint32_t centred);
