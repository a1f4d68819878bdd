#pragma once
// A 32-bit pixel array (each pixel 0xAARRGGBB, rows top-down and packed) with the editing
// operations that sprites, backgrounds and textures use.

#include <cstddef>
#include <cstdint>
#include <utility>

class TBitmap;

// The box of the opaque pixels, right and bottom inclusive.
struct BitmapBounds {
    int32_t left, top, right, bottom;
};

class CBitmap32 {
public:
    CBitmap32() = default;
    CBitmap32(const CBitmap32& other);
    // The w × h pixels of the other whose top-left is (x, y); invalid unless they lie inside it.
    CBitmap32(const CBitmap32& other, int x, int y, int w, int h);
    // Every pixel the engine colour 0xBBGGRR made opaque; sides below 1 become 1.
    CBitmap32(int width, int height, uint32_t colour);
    // Gradient from colour 1 to colour 2: kind 0 horizontal, 1 vertical, 2 rectangle, 3 ellipse,
    // 4 double horizontal, 5 double vertical; any other kind gives opaque black.
    CBitmap32(int width, int height, uint32_t colour1, uint32_t colour2, int kind);
    // From a TBitmap: keep_alpha 1 copies the rows of a 32-bit bitmap as they are; any other value
    // takes 24- and 32-bit bitmaps with alpha forced to 255. Then removeback keys out the
    // bottom-left colour and, when it did, smooth softens the edges.
    CBitmap32(TBitmap* bitmap, bool removeback, bool smooth, int keep_alpha = 0);
    virtual ~CBitmap32();
    CBitmap32& operator=(const CBitmap32&) = delete;

    void assign(const CBitmap32& other);
    bool is_valid() const { return valid_ != 0; }
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    // (byte size, pixel block)
    std::pair<size_t, uint32_t*> get_pixels() const { return {size_, pixels_}; }
    // A new 32-bit TBitmap whose pixel bytes are red, green, blue, alpha; null when invalid.
    TBitmap* to_tbitmap() const;

    void remove_background();
    void bleed_colour();
    void soften_edges();
    void set_alpha_from(const CBitmap32* other);
    void resize(int width, int height);
    BitmapBounds opaque_bounds() const;

private:
    // Makes a zero-filled block of width × height pixels; false (and invalid) when refused.
    bool allocate(int width, int height);
    void free_pixels();

    uint8_t valid_ = 0;
    int width_ = 0;
    int height_ = 0;
    size_t size_ = 0;
    uint32_t* pixels_ = nullptr;
};
