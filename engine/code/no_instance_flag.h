#pragma once
// Set when a read through a target finds no instance; cleared at the start of each targeted read.

#include <cstdint>

extern uint8_t g_NoInstance;
