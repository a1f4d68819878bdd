#pragma once
// Bitmaps in one of seven pixel formats, held in a block laid out like a Windows bitmap file
// without its two signature bytes. The exchange form between pixel producers (decoders, grabs)
// and CBitmap32, and the form handed to the PNG writer.

#include <cstddef>
#include <cstdint>

// Size of the file and info headers at the start of a bitmap block (signature excluded).
constexpr uint32_t kBitmapHeaderSize = 52;

// Writes the header of a block built in memory: pixel offset 52, info size 40, planes 1, no
// compression.
void bitmap_write_header(uint8_t* block, int width, int height, int bits);
// Format code for a bit count: 1→1, 4→2, 8→3, 15→4, 16→5, 24→6, anything else→7 (32 bits).
int bitmap_format_from_bits(int bits);
// Bytes per row of a packed block built in memory.
int64_t bitmap_packed_stride(int64_t width, int format);

class IBitmap {
public:
    virtual ~IBitmap() = default;
    // Takes a Windows bitmap file held in memory (the stream's bytes from its position on).
    virtual void load(const uint8_t* data, size_t size) = 0;
    virtual void set_width(int width) = 0;
    virtual int get_width() const = 0;
    virtual void set_height(int height) = 0;
    virtual int get_height() const = 0;
    virtual void set_format(int format) = 0;
    virtual int get_format() const = 0;
    virtual uint8_t* lock(int row, uint8_t** row_pointer, int* stride) = 0;
    virtual void unlock(uint8_t* locked) = 0;
    virtual void assign(const IBitmap& other) = 0;
    virtual void release() = 0;
    virtual uint32_t get_reserved() const = 0;
    virtual void attach(uint8_t* block, uint32_t block_size) = 0;
};

class TBitmap final : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    void load(const uint8_t* data, size_t size) override;
    void set_width(int width) override;
    int get_width() const override { return width_; }
    void set_height(int height) override;
    int get_height() const override { return height_; }
    void set_format(int format) override;
    int get_format() const override { return format_; }
    // Makes a zero-filled block on first use. Returns row 0, or null when the block cannot hold
    // stride × height bytes (refused size, failed allocation, or sizes changed after the block).
    uint8_t* lock(int row, uint8_t** row_pointer, int* stride) override;
    void unlock(uint8_t*) override {}
    void assign(const IBitmap& other) override;
    void release() override;
    uint32_t get_reserved() const override { return reserved_; }
    // Takes over a block built in memory (MemAlloc); its header gives width, height, pixel offset.
    void attach(uint8_t* block, uint32_t block_size) override;

    bool has_block() const { return block_ != nullptr; }

private:
    void recompute_stride();
    // Reads pixels, size, format and stride from the block header; false when they do not fit.
    bool parse_header();
    void flip_rows();
    void expand_palette();

    uint8_t* block_ = nullptr;
    uint32_t reserved_ = 0;
    uint8_t* pixels_ = nullptr;
    uint32_t block_size_ = 0;
    int format_ = 7;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    // A block read from a file counts its pixel offset from the file start and pads rows to
    // 4 bytes; a block built in memory counts from the block start and packs its rows.
    bool file_layout_ = false;
};
