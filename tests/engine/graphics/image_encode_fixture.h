/*
 * Encodes raw pixels or colour indices into complete PNG, JPEG and GIF files held in byte vectors.
 * The PNG and GIF writers hand the output vector to their library as user data and append to it
 * from a callback, while the JPEG writer copies out a buffer that libjpeg allocates. Each library
 * wants its calls in a fixed order: set-up, header, rows, finish. Pixel vectors must cover the
 * full width × height, as rows are addressed without a range check.
 */
#pragma once
// Small in-memory image writers for the decoder tests (libpng, libjpeg, giflib).

#include <gif_lib.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace image_fixture {
using Bytes = std::vector<uint8_t>;

// Rows of `channels` bytes per pixel in the order the colour type gives.
inline Bytes write_png(int width, int height, int colour_type, const Bytes& pixels, int channels,
                       const std::vector<png_color>& palette = {}, const Bytes& transparency = {},
                       bool interlaced = false) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The address of out comes back through png_get_io_ptr. The lambda captures nothing, because
    // only then does it convert to the plain function pointer that libpng takes.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, colour_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette is set before the transparency, and both before png_write_info, which writes
    // these header chunks out.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(transparency.data()), int(transparency.size()),
                     nullptr);
    png_write_info(png, info);
    // For Adam7, libpng asks for seven passes and picks each pass's pixels itself, so the loop
    // hands it every full row again each time.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(pixels.data() + size_t(y) * width * channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// `components` 1 (grey), 3 (RGB) or 4 (CMYK, stored as given).
inline Bytes write_jpeg(int width, int height, int components, const Bytes& pixels, int quality = 100) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // A null buffer and zero size make libjpeg allocate the output with malloc and grow it as
    // needed. The caller then owns it, hence the std::free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // The input colour space must be known before jpeg_set_defaults, which derives the file's own
    // from it: RGB is stored as YCbCr, CMYK stays CMYK. Quality follows, since the defaults would
    // overwrite it.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing flushes the last bytes and settles buffer and size, so the copy into out has to
    // come afterwards.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The indices stay in display order even when interlace is set, as write_gif does the reordering.
// Without a local map they refer to the global one.
struct GifImage {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    std::vector<GifColorType> local_map;  // empty: none
    Bytes indices;                        // width × height, top-down
};

// A GIF with a global colour map (may be empty), an optional graphic-control block before the
// first image (flags byte, transparent index), and the images.
inline Bytes write_gif(int screen_width, int screen_height, const std::vector<GifColorType>& global_map,
                       const std::vector<GifImage>& images, int control_flags = -1, int transparent = 0) {
    Bytes out;
    int error = 0;
    // The callback returns the number of bytes taken; giflib treats any other count than n as a
    // failed write.
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int n) {
            auto* o = static_cast<Bytes*>(g->UserData);
            o->insert(o->end(), data, data + n);
            return n;
        },
        &error);
    // True selects GIF89a, the version that defines extension blocks. It is set before the screen
    // descriptor because that call writes the signature.
    EGifSetGifVersion(gif, true);
    auto make_map = [](const std::vector<GifColorType>& colours) -> ColorMapObject* {
        if (colours.empty()) return nullptr;
        // giflib accepts only powers of two as map sizes, so the count doubles from 2 until it
        // fits: three colours become four, the last one black.
        int count = 2;
        while (count < int(colours.size())) count *= 2;
        std::vector<GifColorType> padded = colours;
        padded.resize(count, GifColorType{0, 0, 0});
        return GifMakeMapObject(count, padded.data());
    };
    ColorMapObject* global = make_map(global_map);
    EGifPutScreenDesc(gif, screen_width, screen_height, 8, 0, global);
    // Zero is a meaningful flags byte (transparency off), so a negative value stands for no block.
    // The two bytes between flags and index are the frame delay.
    if (control_flags >= 0) {
        const GifByteType block[4] = {GifByteType(control_flags), 0, 0, GifByteType(transparent)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
    }
    for (const GifImage& image : images) {
        ColorMapObject* local = make_map(image.local_map);
        EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlace, local);
        // giflib only records the interlace flag, so the rows must be sent in pass order here. For
        // a height of 9 the passes give 0 8, then 4, then 2 6, then 1 3 5 7. A pass that starts
        // beyond the last row sends nothing.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < (image.interlace ? 4 : 1); ++pass)
            for (int y = image.interlace ? kStart[pass] : 0; y < image.height;
                 y += image.interlace ? kStep[pass] : 1)
                EGifPutLine(gif, const_cast<GifPixelType*>(image.indices.data() + size_t(y) * image.width),
                            image.width);
        // giflib made its own copy of the map, so this one can go after each image.
        GifFreeMapObject(local);
    }
    GifFreeMapObject(global);
    // Closing writes the trailer byte and frees gif, so out is complete only from here on.
    EGifCloseFile(gif, &error);
    return out;
}
}  // namespace image_fixture
