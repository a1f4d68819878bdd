/*
 * Packs 32-bit pixels behind a bitmap header in one block that the loader owns, then gives each
 * caller a TBitmap over a fresh copy of that block.
 */
#include "engine/graphics/bitmap_loader.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/image_limits.h"

namespace {
constexpr const char* kBitmapLoaderSource = "Files/Platform/TBitmap";
}

BitmapLoader::BitmapLoader(const uint32_t* pixels, int width, int height) {
    if (pixels == nullptr || !image_limits::size_acceptable(width, height)) return;
    // Widened before multiplying, so large sides cannot overflow an int.
    const uint64_t pixel_bytes = uint64_t(width) * uint64_t(height) * 4;
    const uint64_t size = kBitmapHeaderSize + pixel_bytes;
    block_ = static_cast<uint8_t*>(MemAlloc(size, kBitmapLoaderSource, __LINE__, false));
    if (block_ == nullptr) return;
    bitmap_write_header(block_, width, height, 32);
    std::memcpy(block_ + kBitmapHeaderSize, pixels, pixel_bytes);
    block_size_ = uint32_t(size);
    // Set last: a refused size or failed allocation leaves 0, and get_frame then returns null for
    // any index.
    frame_count_ = 1;
}

BitmapLoader::~BitmapLoader() {
    MemFree(block_);
}

TBitmap* BitmapLoader::get_frame(int index) const {
    if (index < 0 || index >= frame_count_) return nullptr;
    auto* copy = static_cast<uint8_t*>(MemAlloc(block_size_, kBitmapLoaderSource, __LINE__, false));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, block_, block_size_);
    auto* bitmap = new TBitmap();
    bitmap->attach(copy, block_size_);
    return bitmap;
}
