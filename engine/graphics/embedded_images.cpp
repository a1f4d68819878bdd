/*
 * Draws the built-in images in code as 32-bit texels, white with the shape in the alpha byte, and
 * turns them into device textures. embedded_image_texture makes each on first request and keeps it
 * in g_graphics.embedded_textures, where later requests find it. After a device shutdown
 * embedded_images_forget must empty those slots, or stale pointers would be returned.
 */
#include "engine/graphics/embedded_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/pixel_glyphs.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/graphics_state.h"

namespace {

constexpr int kGlyphTop = 3;  // rows above the glyph within its cell

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// A fixed pseudo-random value in [0, 1) per texel, for the ragged shapes.
float Grain(int x, int y) {
    // Unsigned arithmetic wraps, so the hash is well defined and a texel gets the same value on
    // every run. Only 16 bits are kept, which keeps the quotient below 1.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

DeviceTexture* make_debug_font() {
    std::vector<uint32_t> pixels(size_t(kDebugFontTextureW) * kDebugFontTextureH, 0x00FFFFFFu);
    for (int code = 32; code < 127; ++code) {
        // Code 65 falls in column 1, row 2, so its cell starts at texel (8, 32) and its glyph at
        // row 35.
        const int cell_x = (code % 32) * kDebugFontCellW, cell_y = (code / 32) * kDebugFontCellH;
        // A glyph is five column bytes with bit 0 as the top row; the rest of the cell stays
        // transparent as spacing.
        for (int column = 0; column < 5; ++column)
            for (int row = 0; row < 8; ++row)
                if (kPixelGlyphs[code - 32][column] & (1u << row))
                    pixels[size_t(cell_y + kGlyphTop + row) * kDebugFontTextureW + size_t(cell_x + column)] =
                        0xFFFFFFFFu;
    }
    DeviceImageInfo info;
    return device_texture_from_pixels(pixels.data(), kDebugFontTextureW, kDebugFontTextureH, &info);
}

}  // namespace

float particle_shape_alpha(int shape, int px, int py) {
    // Sampling at texel centres makes the shape symmetric: texel 0 maps to -0.984, texel 63 to
    // 0.984, and none falls exactly on 0.
    const float x = (float(px) + 0.5f - 32) / 32, y = (float(py) + 0.5f - 32) / 32;  // -1 .. 1
    const float r = std::sqrt(x * x + y * y), ax = std::fabs(x), ay = std::fabs(y);
    const float pixel = 1.0f / 32, q = Clamp01(1 - r);
    switch (shape) {
        case 0:
            // Centres 30 to 33 pass on each axis, so this is a block of 4 by 4 texels.
            return ax < 2 * pixel && ay < 2 * pixel ? 1 : 0;  // pixel
        case 1:
            // Full alpha up to one texel from the rim, then a linear fade that smooths the edge.
            return Clamp01((1 - r) / pixel);  // disk
        case 2:
            return 1;  // square
        case 3:
            return ay < 2 * pixel ? 1 : 0;  // line
        case 4:
            // The product ax * ay is zero on the axes and largest on the diagonals, which pulls
            // the shape into four points. At ax = ay = 0.3 the first factor is about 0.04, against
            // 0.58 at the same radius on an axis.
            return Clamp01(1 - r - 6 * ax * ay) * Clamp01((1 - r) / pixel);  // star
        case 5:
            return Clamp01(1 - std::fabs(r - 0.92f) / (3 * pixel));  // circle
        case 6:
            return Clamp01(1 - std::fabs(r - 0.75f) * 5);  // ring
        case 7:
            return r < 1 ? 1 - r * r : 0;  // sphere
        case 8:
            return Clamp01(q * q + Clamp01(1 - 12 * std::min(ax, ay)) * q);  // flare
        case 9:
            return Clamp01(1 - 24 * std::min(ax, ay)) * q;  // spark
        case 10:
            return Clamp01(q * (0.6f + 0.8f * Grain(px, py)));  // explosion
        case 11:
            // The integer division gives each block of 4 by 4 texels one grain value, for coarser
            // lumps than the explosion's.
            return Clamp01(q * (0.7f + 0.3f * Grain(px / 4, py / 4))) * 0.8f;  // cloud
        case 12:
            return Clamp01(q * q * (0.8f + 0.4f * Grain(px / 2, py / 2)));  // smoke
        case 13: {                                                          // snow: six arms
            // The sine of three times the angle is zero every 60 degrees; alpha falls off with
            // distance from those directions.
            const float arm = std::fabs(std::sin(3 * std::atan2(y, x)));
            return r < 1 ? Clamp01(2 * (1 - r - 2.5f * arm * r)) : 0;
        }
        default:
            return 0;
    }
}

DeviceTexture* embedded_image_texture(int n) {
    if (n >= 1 && n <= kParticleShapeImages) {
        // The reference is to the cached slot itself, so assigning to made stores the texture.
        // Image 1 is shape 0.
        DeviceTexture*& made = g_graphics.embedded_textures.particle_shapes[n - 1];
        if (made == nullptr) {
            std::vector<uint32_t> pixels(size_t(kParticleShapeSize) * kParticleShapeSize);
            for (int y = 0; y < kParticleShapeSize; ++y)
                for (int x = 0; x < kParticleShapeSize; ++x)
                    pixels[size_t(y) * kParticleShapeSize + size_t(x)] =
                        uint32_t(particle_shape_alpha(n - 1, x, y) * 255.0f) << 24 | 0xFFFFFFu;
            DeviceImageInfo info;
            made = device_texture_from_pixels(pixels.data(), kParticleShapeSize, kParticleShapeSize, &info);
        }
        return made;
    }
    if (n != kEmbeddedImageDebugFont) return nullptr;
    if (g_graphics.embedded_textures.debug_font == nullptr)
        g_graphics.embedded_textures.debug_font = make_debug_font();
    return g_graphics.embedded_textures.debug_font;
}

// Only the pointers are dropped; no texture is released here.
void embedded_images_forget() {
    g_graphics.embedded_textures.debug_font = nullptr;
    for (DeviceTexture*& t : g_graphics.embedded_textures.particle_shapes) t = nullptr;
}
