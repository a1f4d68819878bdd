#pragma once
// Colour helpers: a script colour is 0x00BBGGRR, a device colour 0xAARRGGBB.

#include <cstdint>

inline uint32_t colour_to_argb_alpha_byte(uint32_t colour, uint32_t alpha) {
    return (alpha & 0xFF) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
