#pragma once
// The engine's built-in images as device textures. Image 15 is the debug font: 256 × 128 texels,
// one 8 × 16 cell per character code (32 cells a row), white glyphs on transparent texels.

struct DeviceTexture;

constexpr int kEmbeddedImageDebugFont = 15;
constexpr int kDebugFontTextureW = 256, kDebugFontTextureH = 128;
constexpr int kDebugFontCellW = 8, kDebugFontCellH = 16;
// Glyph size within its cell (pen advance, line height less the gap).
constexpr int kDebugFontGlyphW = 6, kDebugFontGlyphH = 13;

// Images 1 to 14 are the particle shapes (shape k in image k + 1): white texels of 64 x 64 whose
// alpha draws the shape about the centre.
constexpr int kParticleShapeImages = 14;
constexpr int kParticleShapeSize = 64;
// The alpha, 0 to 1, of a shape's texel.
float particle_shape_alpha(int shape, int x, int y);

// The texture of image n, made on first use; null for images this engine does not carry.
DeviceTexture* embedded_image_texture(int n);
// Forgets the made textures (the device was shut down).
void embedded_images_forget();
