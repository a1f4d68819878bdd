#pragma once
// Colour helpers: a script colour is 0x00BBGGRR, a device colour 0xAARRGGBB.

#include <cmath>
#include <cstdint>

inline uint32_t colour_to_argb_alpha_byte(uint32_t colour, uint32_t alpha) {
    return (alpha & 0xFF) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// 0..1 to a byte: above 1 gives 255, below 0 gives 0, else truncated.
inline uint32_t colour_byte_from_unit(double x) {
    if (x > 1.0) return 255;
    if (x < 0.0) return 0;
    return uint32_t(x * 255.0);
}

// The colour's low 24 bits with the alpha byte on top.
inline uint32_t colour_with_alpha(uint32_t colour, uint32_t alpha) {
    return (colour & 0xFFFFFF) | (alpha & 0xFF) << 24;
}

// Channel-wise mix of two script colours, rounded to nearest even; t is not clamped.
inline uint32_t merge_colour_rgb(uint32_t a, uint32_t b, double t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double mixed = double((a >> shift) & 0xFF) * (1.0 - t) + double((b >> shift) & 0xFF) * t;
        result |= (uint32_t(int64_t(std::nearbyint(mixed))) & 0xFF) << shift;
    }
    return result;
}
