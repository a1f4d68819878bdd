#pragma once
// Hands out the frames of a decoded image as new TBitmaps.

#include <cstdint>

class TBitmap;

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    // Whether the image carries frames of its own (otherwise the sprite loader cuts a strip).
    virtual bool has_frames() const = 0;
    virtual int get_frame_count() const = 0;
    // A new TBitmap that the caller owns and deletes, or null.
    virtual TBitmap* get_frame(int index) const = 0;
};

class BitmapLoader final : public IBitmapLoader {
public:
    // Copies width × height 32-bit pixels (engine order) behind a 52-byte header. A refused size
    // or a null pixel block leaves a loader with no frames.
    BitmapLoader(const uint32_t* pixels, int width, int height);
    ~BitmapLoader() override;
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    bool has_frames() const override { return false; }
    int get_frame_count() const override { return frame_count_; }
    TBitmap* get_frame(int index) const override;

private:
    uint8_t* block_ = nullptr;
    uint32_t block_size_ = 0;
    int frame_count_ = 0;
};
