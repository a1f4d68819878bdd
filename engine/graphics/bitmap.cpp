/*
 * Keeps a header and its pixel rows in one MemAlloc block that the bitmap owns, with pixels_
 * pointing into it. A block arrives in one of four ways: load copies a file, attach takes over a
 * finished block, assign duplicates another bitmap's, and lock makes a blank one from the sizes
 * set before. Sizes read from a header are accepted only after the rows are shown to fit the
 * block. Uncompressed 8-bit files are turned into 32-bit pixels while loading, so later users need
 * not know about colour tables.
 */
#include "engine/graphics/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/graphics/image_limits.h"

namespace {
constexpr const char* kSource = "Files/Platform/TBitmap";

// Header fields, as offsets within a block (the file's offsets less its 2 signature bytes).
constexpr uint32_t kPixelOffsetField = 8;
constexpr uint32_t kInfoSizeField = 12;
constexpr uint32_t kWidthField = 16;
constexpr uint32_t kHeightField = 20;
constexpr uint32_t kPlanesField = 24;
constexpr uint32_t kBitsField = 26;
constexpr uint32_t kCompressionField = 28;
// The info header starts at 12, so its 40 bytes end at 52, which is kBitmapHeaderSize.
constexpr uint32_t kInfoHeaderSize = 40;

uint32_t read_u32(const uint8_t* p) {
    // The value is put together byte by byte, low byte first, whatever the machine's byte order.
    // The top byte is widened to unsigned before the shift, because 0x80 << 24 does not fit an
    // int.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t read_u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
void write_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void write_u16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
}  // namespace

void bitmap_write_header(uint8_t* block, int width, int height, int bits) {
    // Only the header's bytes are cleared, so pixels already in the block survive; fields not
    // written below, compression among them, stay 0.
    std::memset(block, 0, kBitmapHeaderSize);
    write_u32(block + kPixelOffsetField, kBitmapHeaderSize);
    write_u32(block + kInfoSizeField, kInfoHeaderSize);
    write_u32(block + kWidthField, uint32_t(width));
    write_u32(block + kHeightField, uint32_t(height));
    write_u16(block + kPlanesField, 1);
    write_u16(block + kBitsField, uint16_t(bits));
}

int bitmap_format_from_bits(int bits) {
    switch (bits) {
        case 1:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        case 15:
            return 4;
        case 16:
            return 5;
        case 24:
            return 6;
        default:
            return 7;
    }
}

int64_t bitmap_packed_stride(int64_t width, int format) {
    switch (format) {
        case 1:
            return width / 8;
        case 2:
            return width / 2;
        case 3:
            return width;
        case 4:
        case 5:
            return width * 2;
        case 6:
            return width * 3;
        default:
            return width * 4;
    }
}

TBitmap::~TBitmap() {
    release();
}

void TBitmap::recompute_stride() {
    const int64_t stride = bitmap_packed_stride(width_, format_);
    // The range is checked in 64 bits before narrowing. A stride of 0 marks an unusable width, and
    // lock then refuses to make a block.
    stride_ = stride > 0 && stride <= image_limits::kMaxSide * 4 ? int(stride) : 0;
}

void TBitmap::set_width(int width) {
    width_ = width;
    recompute_stride();
}

void TBitmap::set_height(int height) {
    height_ = height;
}

void TBitmap::set_format(int format) {
    format_ = format;
    recompute_stride();
}

// Width, height, format and stride are kept, so a later lock can make a fresh block of the same
// shape.
void TBitmap::release() {
    MemFree(block_);
    block_ = nullptr;
    pixels_ = nullptr;
    block_size_ = 0;
}

uint8_t* TBitmap::lock(int row, uint8_t** row_pointer, int* stride) {
    if (block_ == nullptr) {
        if (!image_limits::size_acceptable(width_, height_) || stride_ <= 0) return nullptr;
        // For 10 x 5 pixels of 32 bits this is 52 + 40 * 5 = 252 bytes.
        const uint64_t size = kBitmapHeaderSize + uint64_t(stride_) * uint64_t(height_);
        block_ = static_cast<uint8_t*>(MemAlloc(size, kSource, __LINE__, true));
        if (block_ == nullptr) return nullptr;
        block_size_ = uint32_t(size);
        // The sizes are not written to this header and live only in the fields, which is why
        // assign copies fields for blocks built in memory.
        write_u32(block_ + kPixelOffsetField, kBitmapHeaderSize);
        pixels_ = block_ + kBitmapHeaderSize;
        file_layout_ = false;
    }
    // The rows must lie inside the block, whatever sizes were set after it was made.
    const int64_t rows = std::abs(int64_t(height_));
    // If the 252-byte block of a 10 x 5 bitmap is locked after set_height(6), the rows would need
    // 292 bytes and the result is null. The row count is taken without its sign because
    // parse_header accepts negative heights.
    if (pixels_ == nullptr || stride_ < 0 ||
        (pixels_ - block_) + int64_t(stride_) * rows > int64_t(block_size_))
        return nullptr;
    if (stride != nullptr) *stride = stride_;
    // A row outside the bitmap gives a null row pointer, while the return value is still row 0.
    if (row_pointer != nullptr) {
        *row_pointer = row >= 0 && int64_t(row) < rows ? pixels_ + int64_t(row) * stride_ : nullptr;
    }
    return pixels_;
}

bool TBitmap::parse_header() {
    pixels_ = nullptr;
    if (block_ == nullptr || block_size_ < kBitmapHeaderSize) return false;
    // The file's offset includes the two signature bytes that the block lacks: 54 in the file is
    // 52 here. file_layout_ must therefore be set before this call.
    const int64_t offset = int64_t(read_u32(block_ + kPixelOffsetField)) - (file_layout_ ? 2 : 0);
    const int width = int32_t(read_u32(block_ + kWidthField));
    const int height = int32_t(read_u32(block_ + kHeightField));
    const int format = bitmap_format_from_bits(read_u16(block_ + kBitsField));
    if (offset < 0 || offset > int64_t(block_size_)) return false;
    if (!image_limits::size_acceptable(width, std::abs(int64_t(height)))) return false;
    // Five pixels of 24 bits take 15 bytes packed, and 16 in a file.
    int64_t stride = bitmap_packed_stride(width, format);
    if (file_layout_) stride = (stride + 3) / 4 * 4;  // files pad their rows to 4 bytes
    if (offset + stride * std::abs(int64_t(height)) > int64_t(block_size_)) return false;
    // The fields change only after the last check, so a failed parse leaves the old sizes and a
    // null pixels_.
    pixels_ = block_ + offset;
    width_ = width;
    height_ = height;
    format_ = format;
    stride_ = int(stride);
    return true;
}

void TBitmap::flip_rows() {
    // Files with a positive height store the bottom row first. Of five rows, 0 swaps with 4 and 1
    // with 3, and the middle one stays. A negative height means the file is already top-down, and
    // the loop then does not run.
    for (int j = 0; j < height_ - 1 - j; ++j) {
        uint8_t* a = pixels_ + int64_t(j) * stride_;
        uint8_t* b = pixels_ + int64_t(height_ - 1 - j) * stride_;
        std::swap_ranges(a, a + stride_, b);
    }
}

void TBitmap::expand_palette() {
    const uint64_t size = kBitmapHeaderSize + uint64_t(width_) * uint64_t(height_) * 4;
    auto* expanded = static_cast<uint8_t*>(MemAlloc(size, kSource, __LINE__, true));
    // Without memory for the larger block the bitmap ends up with no block at all, not with its
    // 8-bit pixels.
    if (expanded == nullptr) return release();
    // The copied header keeps the width and height; only the bit count and pixel offset need
    // changing.
    std::memcpy(expanded, block_, kBitmapHeaderSize);
    write_u16(expanded + kBitsField, 32);
    write_u32(expanded + kPixelOffsetField, kBitmapHeaderSize);
    uint8_t* out = expanded + kBitmapHeaderSize;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = pixels_ + int64_t(y) * stride_;
        for (int x = 0; x < width_; ++x, out += 4) {
            // Indices past the colour table's end within the block read as black.
            const uint64_t entry = kBitmapHeaderSize + 4 * uint64_t(row[x]);
            // The colour table follows the header with 4 bytes an entry, so index 3 is read at 52
            // + 12 = 64. The entry's fourth byte is not an alpha value, hence three bytes are
            // copied and the alpha is set to opaque.
            if (entry + 4 <= block_size_) std::memcpy(out, block_ + entry, 3);
            out[3] = 255;
        }
    }
    // The indices and the colour table are both in the old block, so it can go only after the
    // loop.
    MemFree(block_);
    block_ = expanded;
    block_size_ = uint32_t(size);
    pixels_ = expanded + kBitmapHeaderSize;
    format_ = 7;
    stride_ = width_ * 4;
    file_layout_ = false;
}

void TBitmap::load(const uint8_t* data, size_t size) {
    release();
    if (data == nullptr || size < 2 || data[0] != 'B' || data[1] != 'M') return;
    // The upper limit keeps the size within the 32 bits of block_size_.
    if (size - 2 < kBitmapHeaderSize || size > UINT32_MAX) return;
    block_ = static_cast<uint8_t*>(MemAlloc(size, kSource, __LINE__, true));
    if (block_ == nullptr) return;
    block_size_ = uint32_t(size - 2);
    std::memcpy(block_, data + 2, size - 2);
    file_layout_ = true;
    if (!parse_header()) return release();
    flip_rows();
    // Compressed 8-bit files (run-length coded) are kept as they are; no conversion takes them.
    if (format_ == 3 && read_u32(block_ + kCompressionField) == 0) expand_palette();
}

// Ownership passes at once: even a block whose header is refused is kept and freed by release. In
// that case pixels_ stays null, so lock returns null.
void TBitmap::attach(uint8_t* block, uint32_t block_size) {
    release();
    block_ = block;
    block_size_ = block_size;
    file_layout_ = false;
    if (block_ == nullptr || block_size_ < kBitmapHeaderSize) return;
    const uint32_t offset = read_u32(block_ + kPixelOffsetField);
    const int width = int32_t(read_u32(block_ + kWidthField));
    const int height = int32_t(read_u32(block_ + kHeightField));
    // Rows are taken as packed 32-bit pixels; the header's bit count is not consulted.
    format_ = 7;
    if (!image_limits::size_acceptable(width, height) || offset > block_size_ ||
        offset + uint64_t(width) * 4 * uint64_t(height) > block_size_) {
        width_ = height_ = stride_ = 0;
        return;
    }
    pixels_ = block_ + offset;
    width_ = width;
    height_ = height;
    stride_ = width * 4;
}

void TBitmap::assign(const IBitmap& other) {
    // Releasing first would destroy the source when a bitmap is assigned to itself.
    if (&other == this) return;
    release();
    width_ = other.get_width();
    height_ = other.get_height();
    const auto* source = dynamic_cast<const TBitmap*>(&other);
    // Another kind of IBitmap, or one without a block, passes on only its width and height.
    if (source == nullptr || source->block_ == nullptr) return;
    block_ = static_cast<uint8_t*>(MemAlloc(source->block_size_, kSource, __LINE__, false));
    if (block_ == nullptr) return;
    std::memcpy(block_, source->block_, source->block_size_);
    block_size_ = source->block_size_;
    file_layout_ = source->file_layout_;
    if (file_layout_) {
        // Parsing the copy points pixels_ into the new block. The rows were already flipped when
        // the source was loaded, so they must not be flipped again.
        if (!parse_header()) release();
        return;
    }
    // A block built in memory may carry no sizes in its header: take the source's.
    pixels_ = block_ + (source->pixels_ - source->block_);
    format_ = source->format_;
    stride_ = source->stride_;
}
