/*
 * Lays out one slot of the virtual-key table: flag bits, rectangle and resulting key or button.
 */
#pragma once

#include <cstdint>

constexpr uint16_t kVirtualKeyInUse = 1;
constexpr uint16_t kVirtualKeyShown = 2;

struct VirtualKey {
    uint16_t flags;
    uint16_t index;
    int32_t x, y;
    int32_t right, bottom;
    int32_t width, height;
    int32_t u, v;
    int32_t key;
    int32_t button;
};
