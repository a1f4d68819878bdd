/*
 * Decodes the first image of an in-memory GIF with giflib into a 32-bit canvas the size of the
 * logical screen. gif_read_from_memory opens the data through a read callback, decode walks the
 * records up to the first image, and read_first_image paints its rows. Each step returns failure
 * upward, leaving either its own error text or none, in which case the entry point fills in
 * giflib's reason.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/image_limits.h"

namespace {
constexpr const char* kSource = "Files/Graphics_API/JPEG_Main";

// The read callback finds this through the file's UserData, so it must live until the file is
// closed.
struct MemoryInput {
    const uint8_t* data;
    size_t length;
    size_t position;
};

// Copies what remains of the request; a short count makes giflib report a read failure.
int gif_read_memory(GifFileType* file, GifByteType* out, int count) {
    auto* input = static_cast<MemoryInput*>(file->UserData);
    if (count <= 0) return 0;
    // position never passes length, so the subtraction cannot wrap; at the end of the data it
    // gives 0.
    const size_t n = std::min(size_t(count), input->length - input->position);
    std::memcpy(out, input->data + input->position, n);
    input->position += n;
    return int(n);
}

// Reads the extension's sub-blocks; a 4-byte graphic-control block may set the transparent index.
bool read_extension(GifFileType* file, int* transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(file, &code, &block) == GIF_ERROR) return false;
    // giflib puts the block's length in byte 0 and its data after it: byte 1 holds the flags,
    // whose lowest bit says that a transparent index is given, and byte 4 is that index.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4 && (block[1] & 1) != 0)
        *transparent = block[4];
    // The remaining sub-blocks must be read to the end, or the next record type would be taken
    // from the middle of this extension.
    while (block != nullptr)
        if (DGifGetExtensionNext(file, &block) == GIF_ERROR) return false;
    return true;
}

// Decodes the first image into the canvas at its place, clipped to the logical screen; the
// canvas starts transparent black.
bool read_first_image(GifFileType* file, int transparent, uint32_t* canvas, uint8_t* line) {
    const GifImageDesc& image = file->Image;
    // The image's own colour map takes precedence over the screen's.
    const ColorMapObject* map = image.ColorMap != nullptr ? image.ColorMap : file->SColorMap;
    if (map == nullptr || map->Colors == nullptr) {
        image_decode_set_error("GIF image has no colour map");
        return false;
    }
    // Interlaced rows arrive in four passes; for a height of 10 the order is 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9.
    static constexpr int kPassStart[4] = {0, 4, 2, 1}, kPassStep[4] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = image.Interlace ? kPassStart[pass] : 0;
        const int step = image.Interlace ? kPassStep[pass] : 1;
        for (int row = start; row < image.Height; row += step) {
            // The row is decoded before the clipping test because the data is sequential: skipping
            // the read for a hidden row would shift all the rows after it.
            if (DGifGetLine(file, line, image.Width) == GIF_ERROR) return false;
            const int y = image.Top + row;
            if (y < 0 || y >= file->SHeight) continue;
            uint32_t* out = canvas + int64_t(y) * file->SWidth;
            for (int column = 0; column < image.Width; ++column) {
                const int x = image.Left + column;
                if (x < 0 || x >= file->SWidth) continue;
                const int index = line[column];
                uint32_t colour = 0;  // an index past the colour map reads as black
                if (index < map->ColorCount) {
                    const GifColorType& c = map->Colors[index];
                    colour = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
                }
                // Texels are 0xAARRGGBB, so opaque red is 0xFFFF0000. A transparent texel keeps
                // its colour and gets alpha 0.
                out[x] = colour | (index == transparent ? 0u : 0xFF000000u);
            }
        }
    }
    return true;
}

uint32_t* decode(GifFileType* file, int* width, int* height) {
    // The screen size comes from the file, so it is checked before it determines the canvas
    // allocation.
    if (!image_limits::size_acceptable(file->SWidth, file->SHeight)) {
        image_decode_set_error("GIF screen size is empty or too large");
        return nullptr;
    }
    // No palette index is negative, so -1 leaves every texel opaque unless an extension before the
    // image sets an index.
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file, &record) == GIF_ERROR) return nullptr;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!read_extension(file, &transparent)) return nullptr;
            continue;
        }
        // Reaching the terminator before an image descriptor ends here.
        if (record != IMAGE_DESC_RECORD_TYPE) {
            image_decode_set_error("GIF holds no image");
            return nullptr;
        }
        if (DGifGetImageDesc(file) == GIF_ERROR) return nullptr;
        break;
    }
    const GifImageDesc& image = file->Image;
    // The image has its own size apart from the screen's, and its width sets the length of the row
    // buffer.
    if (!image_limits::size_acceptable(image.Width, image.Height)) {
        image_decode_set_error("GIF image size is empty or too large");
        return nullptr;
    }
    const size_t size = size_t(file->SWidth) * size_t(file->SHeight) * 4;
    // A screen of 100 by 50 takes 20000 bytes. The row buffer is sized by the image, which may be
    // wider than the screen and is clipped only when copied.
    auto* canvas = static_cast<uint32_t*>(MemAlloc(size, kSource, __LINE__, true));
    auto* line = static_cast<uint8_t*>(MemAlloc(size_t(image.Width), kSource, __LINE__, false));
    if (canvas == nullptr || line == nullptr || !read_first_image(file, transparent, canvas, line)) {
        if (canvas == nullptr || line == nullptr) image_decode_set_error("out of memory");
        MemFree(canvas);
        MemFree(line);
        return nullptr;
    }
    MemFree(line);
    *width = file->SWidth;
    *height = file->SHeight;
    // The canvas passes to the caller, who frees it with MemFree; width and height are written
    // only on success.
    return canvas;
}
}  // namespace

uint32_t* gif_read_from_memory(const uint8_t* data, size_t length, int* width, int* height) {
    // Clearing the old text first matters: the test after decoding reads an empty text as no
    // reason given yet.
    image_decode_set_error("");
    if (data == nullptr || width == nullptr || height == nullptr) {
        image_decode_set_error("no GIF data");
        return nullptr;
    }
    MemoryInput input{data, length, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&input, gif_read_memory, &error);
    if (file == nullptr) {
        image_decode_set_error(GifErrorString(error));
        return nullptr;
    }
    uint32_t* pixels = decode(file, width, height);
    // A specific message set during decoding is kept; giflib's code is consulted only when there
    // is none.
    if (pixels == nullptr && image_decode_error()[0] == '\0') {
        const char* reason = GifErrorString(file->Error);
        image_decode_set_error(reason != nullptr ? reason : "GIF data is damaged");
    }
    // Closing frees the file object, so file->Error has to be read before this. The close result
    // does not affect the returned pixels.
    DGifCloseFile(file, &error);
    return pixels;
}
