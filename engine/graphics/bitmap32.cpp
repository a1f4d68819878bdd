/*
 * Edits images held as one array of 32-bit pixels, 0xAARRGGBB, with no padding between rows, so
 * pixel (x, y) is at y * width_ + x. The constructors and assign get their memory from allocate;
 * when it refuses, the object stays empty and the operations on it do nothing or return an empty
 * result. Engine colours have red in the low byte and pass through opaque_pixel before they are
 * stored. Removing a background runs in a fixed order: matching pixels turn transparent, take on a
 * neighbour's colour, and then the edges may be softened.
 */
#include "engine/graphics/bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/image_limits.h"

namespace {
constexpr const char* kBitmap32Source = "Files/Graphics/Graphics_Bitmap32";

uint32_t alpha_of(uint32_t pixel) {
    return pixel >> 24;
}

// Engine colour 0xBBGGRR to an opaque pixel 0xFFRRGGBB.
uint32_t opaque_pixel(uint32_t colour) {
    // Engine red, 0x0000FF, becomes 0xFFFF0000.
    return 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

uint32_t channel_mix(uint32_t a, uint32_t b, double t) {
    // Adding 0.5 before the floor rounds to nearest: halfway between 0 and 255 is 127.5, which
    // gives 128.
    return uint32_t(std::floor(double(a) * (1.0 - t) + double(b) * t + 0.5));
}

// Opaque pixel of the colour at fraction t between two engine colours.
uint32_t gradient_pixel(uint32_t colour1, uint32_t colour2, double t) {
    uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= channel_mix(colour1 >> shift & 0xFF, colour2 >> shift & 0xFF, t) << shift;
    return opaque_pixel(mixed);
}
}  // namespace

bool CBitmap32::allocate(int width, int height) {
    // The old image goes first, so a refused size leaves the object empty, not unchanged.
    // Constructors come through here too, so pixels_ must already hold null.
    free_pixels();
    if (!image_limits::size_acceptable(width, height)) return false;
    const size_t size = size_t(width) * size_t(height) * 4;
    pixels_ = static_cast<uint32_t*>(MemAlloc(size, kBitmap32Source, __LINE__, true));
    if (pixels_ == nullptr) return false;
    valid_ = 1;
    width_ = width;
    height_ = height;
    size_ = size;
    return true;
}

void CBitmap32::free_pixels() {
    MemFree(pixels_);
    pixels_ = nullptr;
    valid_ = 0;
    width_ = height_ = 0;
    size_ = 0;
}

CBitmap32::~CBitmap32() {
    free_pixels();
}

CBitmap32::CBitmap32(const CBitmap32& other) {
    assign(other);
}

void CBitmap32::assign(const CBitmap32& other) {
    // Freeing first would destroy the source when an image is assigned to itself.
    if (&other == this) return;
    free_pixels();
    if (!other.is_valid() || !allocate(other.width_, other.height_)) return;
    std::memcpy(pixels_, other.pixels_, size_);
}

CBitmap32::CBitmap32(const CBitmap32& other, int x, int y, int w, int h) {
    // The rectangle must lie wholly inside the source and is not clipped: x = 60 with w = 8 on a
    // 64-pixel-wide image needs 68 columns and leaves this image empty. The sums are made in 64
    // bits so that large arguments cannot wrap.
    if (!other.is_valid() || x < 0 || y < 0 || int64_t(other.width_) < int64_t(x) + w ||
        int64_t(other.height_) < int64_t(y) + h || !allocate(w, h))
        return;
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels_ + int64_t(row) * w, other.pixels_ + int64_t(y + row) * other.width_ + x,
                    size_t(w) * 4);
}

CBitmap32::CBitmap32(int width, int height, uint32_t colour) {
    if (!allocate(std::max(width, 1), std::max(height, 1))) return;
    std::fill(pixels_, pixels_ + size_t(width_) * height_, opaque_pixel(colour));
}

CBitmap32::CBitmap32(int width, int height, uint32_t colour1, uint32_t colour2, int kind) {
    if (!allocate(std::max(width, 1), std::max(height, 1))) return;
    // Opaque black is what remains for an unknown kind or for a requested side below 1.
    std::fill(pixels_, pixels_ + size_t(width_) * height_, 0xFF000000u);
    // The requested sizes are tested, not the raised ones, because the formulas below divide by
    // them.
    if (width < 1 || height < 1) return;
    const double w = width, h = height, half_min = std::min(w, h) / 2;
    auto at = [&](int x, int y) -> uint32_t& { return pixels_[int64_t(y) * width_ + x]; };
    if (kind == 3) {
        std::fill(pixels_, pixels_ + size_t(width_) * height_, opaque_pixel(colour1));
        // Kind 3 paints ever smaller ellipses over one another, each a step closer to colour2, so
        // the corners keep colour1. An 8 x 8 image has four, at t = 0, 0.25, 0.5 and 0.75.
        for (int i = 0; i < half_min; ++i) {
            const uint32_t pixel = gradient_pixel(colour1, colour2, i / half_min);
            const double rx = (w - 2 * i) / 2, ry = (h - 2 * i) / 2;
            for (int y = i; y < height - i; ++y) {
                const double dy = (y - h / 2) / ry;
                for (int x = i; x < width - i; ++x) {
                    const double dx = (x - w / 2) / rx;
                    if (dx * dx + dy * dy <= 1) at(x, y) = pixel;
                }
            }
        }
        return;
    }
    if (kind < 0 || kind > 5) return;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double t = 0;
            switch (kind) {
                case 0:
                    // Four columns get t = 0, 0.25, 0.5 and 0.75; the last stops one step short of
                    // colour2.
                    t = x / w;
                    break;
                case 1:
                    t = y / h;
                    break;
                case 2:
                    // The distance to the nearest edge makes nested rectangles: in an 8 x 8 image,
                    // pixel (2, 5) is 2 from the left and bottom edges, so t = 2 / 4 = 0.5.
                    t = std::min({x, width - 1 - x, y, height - 1 - y}) / half_min;
                    break;
                case 4:
                    // The blend mirrors about the middle: eight columns give 0, 0.25, 0.5, 0.75,
                    // 0.75, 0.5, 0.25, 0.
                    t = std::min(x, width - 1 - x) / (w / 2);
                    break;
                case 5:
                    t = std::min(y, height - 1 - y) / (h / 2);
                    break;
            }
            at(x, y) = gradient_pixel(colour1, colour2, t);
        }
    }
}

CBitmap32::CBitmap32(TBitmap* bitmap, bool removeback, bool smooth, int keep_alpha) {
    if (bitmap == nullptr) return;
    const int format = bitmap->get_format();
    const bool keep = keep_alpha == 1;
    // Keeping alpha needs a source that has it, so only 32-bit bitmaps qualify; otherwise 24-bit
    // ones do too. Any other format leaves the image empty.
    if (keep ? format != 7 : format != 6 && format != 7) return;
    const int width = bitmap->get_width(), height = bitmap->get_height();
    int stride = 0;
    uint8_t* row = bitmap->lock(0, nullptr, &stride);
    if (row == nullptr || !allocate(width, height)) return;
    // Rows advance by the bitmap's own stride, which for a block loaded from a file can include
    // padding.
    for (int y = 0; y < height; ++y, row += stride) {
        uint32_t* out = pixels_ + int64_t(y) * width;
        if (keep) {
            std::memcpy(out, row, size_t(width) * 4);
            continue;
        }
        const int step = format == 6 ? 3 : 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + x * step;
            // Source bytes run blue, green, red. A fourth byte is ignored and the pixel made
            // opaque.
            out[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    bitmap->unlock(row);
    if (removeback) {
        remove_background();
        // Softening works outwards from transparent pixels, so it is tied to the removal that
        // creates them.
        if (smooth) soften_edges();
    }
}

// The caller owns the returned bitmap and must delete it; null means an empty image or no memory
// for the copy.
TBitmap* CBitmap32::to_tbitmap() const {
    if (!is_valid()) return nullptr;
    auto* bitmap = new TBitmap();
    bitmap->set_width(width_);
    bitmap->set_height(height_);
    bitmap->set_format(7);
    int stride = 0;
    uint8_t* row = bitmap->lock(0, nullptr, &stride);
    if (row == nullptr) {
        delete bitmap;
        return nullptr;
    }
    for (int y = 0; y < height_; ++y, row += stride) {
        const uint32_t* in = pixels_ + int64_t(y) * width_;
        for (int x = 0; x < width_; ++x) {
            // Red is written first, so 0xFF112233 becomes the bytes 11 22 33 FF, whereas the
            // constructor taking a TBitmap reads blue first.
            row[x * 4 + 0] = uint8_t(in[x] >> 16);
            row[x * 4 + 1] = uint8_t(in[x] >> 8);
            row[x * 4 + 2] = uint8_t(in[x]);
            row[x * 4 + 3] = uint8_t(in[x] >> 24);
        }
    }
    bitmap->unlock(row);
    return bitmap;
}

void CBitmap32::remove_background() {
    if (!is_valid() || size_ == 0) return;
    // The background colour is that of the first pixel in the last row. Every pixel of that colour
    // turns transparent, including areas enclosed by the picture, and alpha plays no part in the
    // comparison.
    const uint32_t key = pixels_[int64_t(height_ - 1) * width_] & 0xFFFFFF;
    for (size_t i = 0, n = size_t(width_) * height_; i < n; ++i)
        if ((pixels_[i] & 0xFFFFFF) == key) pixels_[i] &= 0xFFFFFF;
    bleed_colour();
}

void CBitmap32::bleed_colour() {
    if (!is_valid()) return;
    static constexpr int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint32_t& pixel = pixels_[int64_t(y) * width_ + x];
            if (alpha_of(pixel) != 0) continue;
            // The first visible neighbour wins, in the order left, right, above, below.
            for (const auto& [dx, dy] : kOffsets) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                const uint32_t neighbour = pixels_[int64_t(ny) * width_ + nx];
                if (alpha_of(neighbour) == 0) continue;
                // Alpha stays 0, so a pixel filled here is not a source for the next one, and
                // colour spreads just one pixel beyond the visible area.
                pixel = neighbour & 0xFFFFFF;
                break;
            }
        }
    }
}

void CBitmap32::soften_edges() {
    if (!is_valid()) return;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (alpha_of(pixels_[int64_t(y) * width_ + x]) != 0) continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height_ - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width_ - 1); ++nx) {
                    uint32_t& neighbour = pixels_[int64_t(ny) * width_ + nx];
                    // Each transparent pixel takes 0x20 of alpha from its visible neighbours, so
                    // one on a straight edge, touching three, drops from 0xFF to 0x9F. The test
                    // prevents a borrow below zero: after seven steps an opaque pixel is at 0x1F
                    // and stays there, so it does not turn transparent and erode others during the
                    // same scan.
                    if (neighbour >= 0x20000000u) neighbour -= 0x20000000u;
                }
            }
        }
    }
}

void CBitmap32::set_alpha_from(const CBitmap32* other) {
    if (!is_valid() || other == nullptr || !other->is_valid()) return;
    // Only the overlap is masked; pixels beyond the other image keep their alpha.
    const int w = std::min(width_, other->width_), h = std::min(height_, other->height_);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t source = other->pixels_[int64_t(y) * other->width_ + x];
            const uint32_t grey = ((source >> 16 & 0xFF) + (source >> 8 & 0xFF) + (source & 0xFF)) / 3;
            uint32_t& pixel = pixels_[int64_t(y) * width_ + x];
            // The mask can lower alpha but not raise it: pure red has grey 85, so alpha 255
            // becomes 85 while alpha 40 stays 40.
            pixel = std::min(alpha_of(pixel), grey) << 24 | (pixel & 0xFFFFFF);
        }
    }
}

void CBitmap32::resize(int width, int height) {
    if (!is_valid() || (width == width_ && height == height_)) return;
    if (!image_limits::size_acceptable(width, height)) return;
    const size_t size = size_t(width) * size_t(height) * 4;
    auto* resized = static_cast<uint32_t*>(MemAlloc(size, kBitmap32Source, __LINE__, true));
    // On failure the old image and size remain, so a caller cannot assume the new size.
    if (resized == nullptr) return;
    for (int y = 0; y < height; ++y) {
        // Nearest-pixel sampling, multiplying before dividing: going from 2 rows to 4 reads rows
        // 0, 0, 1, 1, and from 4 to 2 reads 0 and 2.
        const int64_t source_y = int64_t(y) * height_ / height;
        for (int x = 0; x < width; ++x)
            resized[int64_t(y) * width + x] = pixels_[source_y * width_ + int64_t(x) * width_ / width];
    }
    // The old pixels are the source of the loop above, so they are freed only now.
    MemFree(pixels_);
    pixels_ = resized;
    width_ = width;
    height_ = height;
    size_ = size;
}

BitmapBounds CBitmap32::opaque_bounds() const {
    if (!is_valid() || size_ == 0) return {0, 0, 0, 0};
    // The box starts inside out so that the first visible pixel sets all four sides, which are
    // inclusive. With no visible pixel it stays that way: a 16 x 16 image returns 15, 15, 0, 0.
    BitmapBounds bounds{width_ - 1, height_ - 1, 0, 0};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (alpha_of(pixels_[int64_t(y) * width_ + x]) == 0) continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    return bounds;
}
