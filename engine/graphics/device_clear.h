#pragma once
// Clearing the current target; colour is 0xAABBGGRR (a script colour with alpha on top),
// flags bit 1 colour, bit 2 depth, bit 4 stencil. Does nothing outside a scene.

#include <cstdint>

int device_clear(uint32_t colour, float depth, uint32_t stencil, uint32_t flags);
