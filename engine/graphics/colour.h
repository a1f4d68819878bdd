#pragma once
// Colour helpers: a script colour is 0x00BBGGRR, a device colour 0xAARRGGBB.

#include <cstdint>

inline uint32_t colour_to_argb_alpha_byte(uint32_t colour, uint32_t alpha) {
    return (alpha & 0xFF) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Three bytes: HSV {hue, saturation, value} (hue 255 = 360 degrees), RGB {blue, green, red}.
struct ByteTriplet {
    uint8_t b[3];
};

// x > 1 gives 255, x < 0 gives 0, else trunc(x × 255).
int colour_byte_from_unit(double x);
// The colour's low 24 bits with the byte on top.
uint32_t colour_with_alpha(uint32_t colour, uint32_t alpha);
// Per channel rint(a × (1 − t) + b × t), masked to 8 bits; t is not clamped. The direct form
// rounds 1 − t to single precision first.
uint32_t merge_colour_rgb(uint32_t a, uint32_t b, double t);
uint32_t merge_colour_direct(uint32_t a, uint32_t b, double t);
ByteTriplet colour_rgb_to_hsv(uint32_t rgb);
ByteTriplet colour_get_hsv_component(uint32_t colour);
ByteTriplet colour_hsv_to_rgb(ByteTriplet hsv);
uint32_t make_colour_hsv_direct(ByteTriplet hsv);
void byte_triplet_set(ByteTriplet* record, uint8_t a, uint8_t b, uint8_t c);
void byte_triplet_set_reversed(ByteTriplet* record, uint8_t a, uint8_t b, uint8_t c);
uint32_t bytes_to_colour(const uint8_t* bytes);
