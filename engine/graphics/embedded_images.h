#pragma once
// The engine's built-in images as device textures. Image 15 is the debug font: 256 × 128 texels,
// one 8 × 16 cell per character code (32 cells a row), white glyphs on transparent texels.

#include "engine/graphics/view_types.h"

struct DeviceTexture;

constexpr int kEmbeddedImageDebugFont = 15;
constexpr int kDebugFontTextureW = 256, kDebugFontTextureH = 128;
constexpr int kDebugFontCellW = 8, kDebugFontCellH = 16;
// Glyph size within its cell (pen advance, line height less the gap).
constexpr int kDebugFontGlyphW = 6, kDebugFontGlyphH = 13;

// The alpha, 0 to 1, of a shape's texel.
float particle_shape_alpha(int shape, int x, int y);

// The texture of image n, made on first use; null for images this engine does not carry.
DeviceTexture* embedded_image_texture(int n);
// Forgets the made textures (the device was shut down).
void embedded_images_forget();
