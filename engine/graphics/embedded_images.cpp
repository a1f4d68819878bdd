#include "engine/graphics/embedded_images.h"

#include <cstdint>
#include <vector>

#include "engine/base/pixel_glyphs.h"
#include "engine/graphics/device_texture.h"

namespace {

constexpr int kGlyphTop = 3;  // rows above the glyph within its cell

DeviceTexture* g_debug_font = nullptr;

DeviceTexture* MakeDebugFont() {
    std::vector<uint32_t> pixels(size_t(kDebugFontTextureW) * kDebugFontTextureH, 0x00FFFFFFu);
    for (int code = 32; code < 127; ++code) {
        const int cell_x = (code % 32) * kDebugFontCellW, cell_y = (code / 32) * kDebugFontCellH;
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

DeviceTexture* embedded_image_texture(int n) {
    if (n != kEmbeddedImageDebugFont) return nullptr;
    if (g_debug_font == nullptr) g_debug_font = MakeDebugFont();
    return g_debug_font;
}

void embedded_images_forget() {
    g_debug_font = nullptr;
}
