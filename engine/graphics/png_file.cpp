/*
 * Encodes RGBA pixels as a PNG held wholly in memory, hands the finished bytes to the save area,
 * and separately shrinks images by averaging 2 × 2 blocks. write_png_file owns the libpng structs,
 * the row table and the Output buffer. EncodePng only borrows them, so after a libpng error jumps
 * back into it, the caller can still release them all. The encoded bytes arrive piece by piece
 * through AppendPngBytes, which grows the Output.
 */
#include "engine/graphics/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/graphics/image_limits.h"
#include "engine/io/load_save.h"

namespace {
constexpr const char* kPngFileSource = "Files/Graphics_API/Win32/Graphics_FunctionsM";

struct Output {
    uint8_t* bytes = nullptr;
    size_t size = 0, capacity = 0;
    bool failed = false;
};

void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    if (out->failed) return;
    if (out->size + length > out->capacity) {
        // Grows by half plus 4096, so many small writes cause few reallocations: 0 becomes 4096,
        // then 10240. A single write larger than that gets exactly the size it needs.
        size_t capacity = out->capacity + out->capacity / 2 + 4096;
        if (capacity < out->size + length) capacity = out->size + length;
        void* grown = out->bytes != nullptr ? MemRealloc(out->bytes, capacity, kPngFileSource, __LINE__)
                                            : MemAlloc(capacity, kPngFileSource, __LINE__, false);
        if (grown == nullptr) {
            out->failed = true;
            // png_error does not return; it jumps to the setjmp in EncodePng. The old pointer is
            // still in out->bytes, so write_png_file frees it.
            png_error(png, "out of memory");
        }
        out->bytes = static_cast<uint8_t*>(grown);
        out->capacity = capacity;
    }
    std::memcpy(out->bytes + out->size, data, length);
    out->size += length;
}

// Must be passed although it does nothing: given a null flush function, libpng uses its default
// one, which treats the io pointer as a FILE*.
void flush_nothing(png_structp) {}

// Runs the libpng stages; the stage that failed is named on the console.
__attribute__((noinline)) bool EncodePng(png_structp png, png_infop info, Output* out, const uint8_t* rgba,
                                         int width, int height, png_bytep* rows) {
    // The pointer itself is volatile because it changes after setjmp; an ordinary local would have
    // an indeterminate value after the longjmp.
    const char* volatile stage = "[write_png_file] Error during init_io\n";
    if (setjmp(png_jmpbuf(png)) != 0) {
        DebugConsole.Output("%s", stage);
        return false;
    }
    png_set_write_fn(png, out, AppendPngBytes, flush_nothing);
    stage = "[write_png_file] Error during writing header\n";
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    stage = "[write_png_file] Error during writing bytes";
    // The rows point into the caller's pixels, which must therefore stay alive until the encode
    // ends.
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rgba + size_t(y) * size_t(width) * 4);
    png_write_image(png, rows);
    stage = "[write_png_file] Error during end of write";
    png_write_end(png, nullptr);
    return true;
}
}  // namespace

bool write_png_file(const char* name, const uint8_t* rgba, int width, int height) {
    if (name == nullptr || rgba == nullptr || !image_limits::size_acceptable(width, height)) return false;
    // A name that maps to no path is refused before any encoding work.
    if (SavePath_Map(name).empty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        DebugConsole.Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        DebugConsole.Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    Output out;
    auto* rows = static_cast<png_bytep*>(
        MemAlloc(sizeof(png_bytep) * size_t(height), kPngFileSource, __LINE__, false));
    bool ok = rows != nullptr && EncodePng(png, info, &out, rgba, width, height, rows);
    png_destroy_write_struct(&png, &info);
    MemFree(rows);
    // Writing waits until the whole image is encoded, so a failed encode never reaches
    // SaveFile_Write.
    ok = ok && !out.failed && SaveFile_Write(name, out.bytes, out.size);
    MemFree(out.bytes);
    return ok;
}

void png_halve_pixels(int out_width, int out_height, uint32_t* out, int in_width, int in_height,
                      const uint32_t* in) {
    if (out == nullptr || in == nullptr || out_width < 1 || out_height < 1 || in_width < 2 || in_height < 2)
        return;
    // Source step in 16.16 fixed point: 5 pixels to 2 gives 163840, or 2.5, so the blocks start at
    // columns 0 and 2.
    const uint32_t step_x = uint32_t((uint64_t(in_width) << 16) / uint64_t(out_width));
    const uint32_t step_y = uint32_t((uint64_t(in_height) << 16) / uint64_t(out_height));
    const auto* bytes = reinterpret_cast<const uint8_t*>(in);
    auto* target = reinterpret_cast<uint8_t*>(out);
    uint64_t fy = 0;
    for (int j = 0; j < out_height; ++j, fy += step_y) {
        int sy = int(fy >> 16);
        // The block also reads row sy + 1, so sy stops at the last row but one; sx is held back
        // likewise.
        if (sy > in_height - 2) sy = in_height - 2;
        uint64_t fx = 0;
        for (int i = 0; i < out_width; ++i, fx += step_x) {
            int sx = int(fx >> 16);
            if (sx > in_width - 2) sx = in_width - 2;
            const uint8_t* a = bytes + (size_t(sy) * size_t(in_width) + size_t(sx)) * 4;
            const uint8_t* b = a + size_t(in_width) * 4;
            uint8_t* o = target + (size_t(j) * size_t(out_width) + size_t(i)) * 4;
            // Four bytes add up to at most 1020, so the result fits a byte; the fraction is
            // dropped (43 >> 2 is 10).
            for (int c = 0; c < 4; ++c) o[c] = uint8_t((a[c] + a[c + 4] + b[c] + b[c + 4]) >> 2);
        }
    }
}
