/*
 * Converts colours between RGB and HSV and blends two colours channel by channel. HSV and RGB
 * values travel as three bytes in a ByteTriplet, whose order differs by use; the conversions work
 * in floats and return to bytes through the two rounding clamps. Nothing is shared between calls.
 */
#include "engine/graphics/colour.h"

#include <cmath>

namespace {
uint8_t clamp_byte(float x) {
    const int v = int(x * 255.0f + 0.5f);
    return uint8_t(v > 254 ? 255 : v < 0 ? 0 : v);
}

uint8_t hue_byte(float hue) {
    const int v = int(hue * 255.0f / 360.0f + 0.5f);
    return uint8_t(v > 254 ? 255 : v < 0 ? 0 : v);
}

uint32_t Merge(uint32_t a, uint32_t b, double one_minus_t, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double v = double((a >> shift) & 0xFF) * one_minus_t + double((b >> shift) & 0xFF) * t;
        // nearbyint rounds halves to even in the default mode, so 0 and 255 at t 0.5 give 128.
        // With t outside 0 to 1 the mask wraps: 200 and 255 at t 2 give 310, stored as 54.
        out |= (uint32_t(int64_t(std::nearbyint(v))) & 0xFF) << shift;
    }
    return out;
}
}  // namespace

int colour_byte_from_unit(double x) {
    // Truncates, so 0.5 gives 127, where clamp_byte would round to 128.
    return x > 1 ? 255 : x < 0 ? 0 : int(x * 255);
}

uint32_t colour_with_alpha(uint32_t colour, uint32_t alpha) {
    return (colour & 0xFFFFFF) | (alpha & 0xFF) << 24;
}

uint32_t merge_colour_rgb(uint32_t a, uint32_t b, double t) {
    return Merge(a, b, 1.0 - t, t);
}

uint32_t merge_colour_direct(uint32_t a, uint32_t b, double t) {
    return Merge(a, b, double(float(1.0 - t)), t);
}

ByteTriplet colour_rgb_to_hsv(uint32_t rgb) {
    const float r = float((rgb >> 16) & 0xFF) / 255.0f, g = float((rgb >> 8) & 0xFF) / 255.0f,
                b = float(rgb & 0xFF) / 255.0f;
    const float v = std::fmax(r, std::fmax(g, b)), n = std::fmin(r, std::fmin(g, b));
    const float s = v != 0 ? (v - n) / v : 0.0f;
    float h = 0;
    // A non-zero s means v and n differ, so the hue divisions never divide by zero; greys keep hue
    // 0.
    if (s != 0) {
        if (r == v)
            h = 60 * (g - b) / (v - n);
        else if (g != v)
            h = 60 * (r - g) / (v - n) + 240;
        else
            h = 60 * (b - r) / (v - n) + 120;
        // Magenta arrives here as -60 and becomes 300.
        if (h < 0) h += 360;
    }
    ByteTriplet out;
    byte_triplet_set(&out, hue_byte(h), clamp_byte(s), clamp_byte(v));
    return out;
}

ByteTriplet colour_get_hsv_component(uint32_t colour) {
    return colour_rgb_to_hsv((colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

ByteTriplet colour_hsv_to_rgb(ByteTriplet hsv) {
    const float S = float(hsv.b[1]) / 255.0f, V = float(hsv.b[2]) / 255.0f;
    float r = V, g = V, b = V;
    if (S != 0) {
        float H = float(hsv.b[0]) * 360.0f / 255.0f;
        // Hue byte 255 gives 360 degrees, the same red as 0; without the wrap i would be 6 and the
        // default case would turn full red into magenta.
        if (H == 360.0f) H = 0;
        H /= 60.0f;
        const int i = int(H);
        const float f = H - float(i);
        const float p = V * (1 - S), q = V * (1 - f * S), t = V * (1 - (1 - f) * S);
        switch (i) {
            case 0:
                r = V, g = t, b = p;
                break;
            case 1:
                r = q, g = V, b = p;
                break;
            case 2:
                r = p, g = V, b = t;
                break;
            case 3:
                r = p, g = q, b = V;
                break;
            case 4:
                r = t, g = p, b = V;
                break;
            default:
                r = V, g = p, b = q;
                break;
        }
    }
    ByteTriplet out;
    byte_triplet_set(&out, clamp_byte(b), clamp_byte(g), clamp_byte(r));
    return out;
}

uint32_t make_colour_hsv_direct(ByteTriplet hsv) {
    const ByteTriplet rgb = colour_hsv_to_rgb(hsv);
    // The triplet is blue, green, red, so blue lands in the high byte as a script colour needs;
    // pure red gives 0x0000FF.
    return uint32_t(rgb.b[0]) << 16 | uint32_t(rgb.b[1]) << 8 | rgb.b[2];
}

void byte_triplet_set(ByteTriplet* record, uint8_t a, uint8_t b, uint8_t c) {
    record->b[0] = a, record->b[1] = b, record->b[2] = c;
}

void byte_triplet_set_reversed(ByteTriplet* record, uint8_t a, uint8_t b, uint8_t c) {
    record->b[2] = a, record->b[1] = b, record->b[0] = c;
}

uint32_t bytes_to_colour(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | bytes[2];
}
