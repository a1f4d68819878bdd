/*
 * Converts between PNG data and 8-bit RGBA images with libpng. Reading uses its simplified
 * interface and turns failures into exceptions that name the source. Writing uses the row
 * interface, where libpng reports errors by a jump: the row writer turns that into false, and the
 * encoder releases the libpng structures before it throws.
 */
#include "tools/packer/png_image.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

Image DecodePng(const std::vector<uint8_t>& bytes, const std::string& source) {
    png_image png;
    // The simplified interface expects a zeroed structure with the version filled in before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw std::runtime_error(source + ": not a readable PNG (" + png.message + ")");
    // Set between the two read calls: it asks for four bytes per pixel whatever the file stores,
    // and PNG_IMAGE_SIZE below depends on it. A 16 by 8 image needs 512 bytes.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = int32_t(png.width);
    image.height = int32_t(png.height);
    image.source = source;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        throw std::runtime_error(source + ": not a readable PNG (" + png.message + ")");
    }
    return image;
}

Image ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, path);
}

namespace {
void append_bytes(png_structp png, png_bytep data, size_t length) {
    // The pointer is the vector that write_rows registered with png_set_write_fn.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// 8-bit RGBA rows, marked sRGB; false when libpng fails.
bool write_rows(png_structp png, png_infop info, const Image& image, PngRows rows,
                std::vector<uint8_t>* out) {
    // Must precede the other libpng calls here, as an error in them jumps back to this line. The
    // jump runs no destructors, so keep locals that need one out of this function.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, out, append_bytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (rows == PngRows::kUnfiltered) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.height; ++y)
        png_write_row(png, image.rgba.data() + size_t(y) * size_t(image.width) * 4);
    png_write_end(png, nullptr);
    return true;
}
}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, PngRows rows) {
    // The size must match exactly because write_rows takes row pointers from the buffer without a
    // bounds check; 2 by 2 pixels need 16 bytes.
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        throw std::runtime_error("texture page cannot be encoded as PNG");
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool ok = info != nullptr && write_rows(png, info, image, rows, &bytes);
    // Runs on success and failure alike, and copes with null pointers when creation failed.
    png_destroy_write_struct(&png, &info);
    if (!ok) throw std::runtime_error("texture page cannot be encoded as PNG");
    return bytes;
}
