#include "engine/graphics/png_decode.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/image_limits.h"
#include "engine/graphics/texture_global_scale.h"

namespace {
constexpr const char* kPngDecodeSource = "Files/Graphics/Graphics_Texture";
constexpr size_t kSignatureSize = 8;

struct MemoryInput {
    const uint8_t* data;
    size_t length;
    size_t position;
};

// The held image.
struct PngState {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};
PngState held;

void read_memory(png_structp png, png_bytep out, size_t count) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->length - input->position) png_error(png, "PNG data ends too soon");
    std::memcpy(out, input->data + input->position, count);
    input->position += count;
}

void report_error(png_structp png, png_const_charp text) {
    image_decode_set_error(text);
    png_longjmp(png, 1);
}

void report_warning(png_structp, png_const_charp) {}

int divisor(bool scaled) {
    return scaled ? std::max(g_graphics.texture_global_scale, 1) : 1;
}

// Halves the held image in place, each pixel the per-channel average of a 2×2 block.
void halve_held() {
    const int w = held.width / 2, h = held.height / 2;
    auto* bytes = reinterpret_cast<uint8_t*>(held.pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = bytes + (int64_t(2 * y) * held.width + 2 * x) * 4;
            const uint8_t* b = a + int64_t(held.width) * 4;
            uint8_t* out = bytes + (int64_t(y) * w + x) * 4;
            for (int c = 0; c < 4; ++c) out[c] = uint8_t((a[c] + a[c + 4] + b[c] + b[c + 4]) / 4);
        }
    }
    held.width = w;
    held.height = h;
}

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryInput input{};
};

// Opens the reader and reads the header; false (with the reason set) when the data is refused.
bool open(Reader& reader, const uint8_t* data, size_t length) {
    if (!png_signature_ok(data, length)) {
        DebugConsole.Output("Not a PNG\n");
        image_decode_set_error("Not a PNG");
        return false;
    }
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, report_error, report_warning);
    if (reader.png != nullptr) reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr) {
        image_decode_set_error("out of memory");
        return false;
    }
    reader.input = {data, length, 0};
    png_set_read_fn(reader.png, &reader.input, read_memory);
    png_set_user_limits(reader.png, image_limits::kMaxSide, image_limits::kMaxSide);
    // Each chunk's CRC already covers the compressed bytes: the stream's own checksum of the
    // decompressed ones is not computed.
    png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    return true;
}

void close(Reader& reader) {
    if (reader.png != nullptr)
        png_destroy_read_struct(&reader.png, reader.info ? &reader.info : nullptr, nullptr);
}

__attribute__((noinline)) bool read_header(Reader& reader, uint32_t* width, uint32_t* height) {
    if (setjmp(png_jmpbuf(reader.png)) != 0) return false;
    png_read_info(reader.png, reader.info);
    *width = png_get_image_width(reader.png, reader.info);
    *height = png_get_image_height(reader.png, reader.info);
    if (!image_limits::size_acceptable(*width, *height)) {
        image_decode_set_error("PNG image size is empty or too large");
        return false;
    }
    return true;
}

// Sets the reader to give 8-bit pixels with alpha, rows of width × 4 bytes, red first. An
// interlaced image wanted blue first is given so: its rows are written once a pass, and the
// reader swaps red and blue as it writes them; read_rows swaps the others' rows itself.
void set_engine_pixels(png_structp png, png_infop info, uint32_t width, bool red_first) {
    const int colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (!red_first && png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected PNG row size");
}

// Decodes every row, pass by pass for an interlaced image, into rows stride bytes apart, each
// in blue, green, red, alpha order unless red first.
void read_rows(png_structp png, png_infop info, uint8_t* rows, size_t stride, uint32_t width, uint32_t height,
               bool red_first) {
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* row = rows + size_t(y) * stride;
            png_read_row(png, row, nullptr);
            if (!red_first) pixels_swap_red_blue(row, width);
        }
    } else {
        for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass)
            for (uint32_t y = 0; y < height; ++y) png_read_row(png, rows + size_t(y) * stride, nullptr);
    }
    png_read_end(png, nullptr);
}

// Reads the image into the caller's rows.
__attribute__((noinline)) bool read_image_into(Reader& reader, uint8_t* rows, size_t stride, uint32_t width,
                                               uint32_t height, bool red_first = false) {
    png_structp png = reader.png;
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    set_engine_pixels(png, reader.info, width, red_first);
    read_rows(png, reader.info, rows, stride, width, height, red_first);
    return true;
}

// Reads the whole image into `held` (its block stored there at once so that a failed read leaves
// it freeable).
bool read_image(Reader& reader, uint32_t width, uint32_t height) {
    held.pixels =
        static_cast<uint32_t*>(MemAlloc(size_t(width) * height * 4, kPngDecodeSource, __LINE__, true));
    if (held.pixels == nullptr) {
        image_decode_set_error("out of memory");
        return false;
    }
    if (!read_image_into(reader, reinterpret_cast<uint8_t*>(held.pixels), size_t(width) * 4, width, height))
        return false;
    held.width = int(width);
    held.height = int(height);
    return true;
}

// Opens the data, reads the header and hands the reader and the size to read; a refused or
// failed read after the signature is logged.
template <class Read>
bool read_png(const uint8_t* data, size_t length, Read read) {
    image_decode_set_error("");
    Reader reader;
    uint32_t w = 0, h = 0;
    bool ok = open(reader, data, length);
    const bool signature_ok = ok || reader.png != nullptr;
    ok = ok && read_header(reader, &w, &h) && read(reader, w, h);
    close(reader);
    if (!ok && signature_ok) DebugConsole.Output("ReadPNG :: a PNG error occured\n");
    return ok;
}
}  // namespace

bool png_signature_ok(const uint8_t* data, size_t length) {
    return data != nullptr && length >= kSignatureSize && png_sig_cmp(data, 0, kSignatureSize) == 0;
}

uint32_t* png_read_from_memory(const uint8_t* data, size_t length, int* width, int* height, bool scaled) {
    if (held.pixels == nullptr) {
        if (!read_png(data, length, read_image)) {
            png_read_cleanup();
            if (width != nullptr) *width = -1;
            if (height != nullptr) *height = -1;
            return nullptr;
        }
        for (int d = divisor(scaled); d >= 2 && held.width >= 2 && held.height >= 2; d /= 2) halve_held();
    }
    if (width != nullptr) *width = held.width;
    if (height != nullptr) *height = held.height;
    return held.pixels;
}

bool png_read_size_from_memory(const uint8_t* data, size_t length, int* width, int* height, bool scaled) {
    image_decode_set_error("");
    Reader reader;
    uint32_t w = 0, h = 0;
    const bool ok = open(reader, data, length) && read_header(reader, &w, &h);
    close(reader);
    const int d = divisor(scaled);
    if (width != nullptr) *width = ok ? int(w) / d : -1;
    if (height != nullptr) *height = ok ? int(h) / d : -1;
    return ok;
}

bool png_read_into(const uint8_t* data, size_t length, uint8_t* rows, size_t stride, int width, int height,
                   bool red_first) {
    return read_png(data, length, [&](Reader& reader, uint32_t w, uint32_t h) {
        return int64_t(w) == width && int64_t(h) == height &&
               read_image_into(reader, rows, stride, w, h, red_first);
    });
}

// Four pixels at a time.
void pixels_swap_red_blue(uint8_t* pixels, size_t count) {
    typedef uint32_t Quad __attribute__((vector_size(16)));
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Quad v;
        std::memcpy(&v, pixels + i * 4, sizeof v);
        v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v << 16 & 0xFF0000u);
        std::memcpy(pixels + i * 4, &v, sizeof v);
    }
    for (; i < count; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

void png_read_cleanup() {
    MemFree(held.pixels);
    held = PngState{};
}
