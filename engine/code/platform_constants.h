#pragma once
// The platform's named constants: operating systems, devices, browsers, achievements, asset kinds,
// data-structure kinds and login modes.

#include <cstdint>

// Registers them with the constant table; returns how many were added.
int32_t constants_register_platform(bool layer_room_model = false);
