// Damaged and hostile image data: every decoder refuses it with a reason, without crashing and
// without allocating for declared sizes it refuses.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/png_decode.h"
#include "tests/engine/graphics/image_encode_fixture.h"

namespace {
namespace image_hostile_test {
using namespace image_fixture;

namespace {
Bytes sample_jpeg() {
    Bytes rgb;
    // The casts wrap at 256 (7 × 37 = 259 becomes 3), which fills the picture with edges and gives
    // the scan real data to cut into.
    for (int i = 0; i < 32 * 32; ++i) rgb.insert(rgb.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i)});
    return write_jpeg(32, 32, 3, rgb, 90);
}

Bytes sample_gif() {
    GifImage image{0, 0, 16, 16, false, {}, {}};
    // The indices repeat 0, 3, 2, 1 and so stay inside the four-entry map.
    for (int i = 0; i < 256; ++i) image.indices.push_back(uint8_t(i * 7 % 4));
    return write_gif(16, 16, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {image});
}

Bytes sample_png() {
    Bytes rgba;
    for (int i = 0; i < 16 * 16 * 4; ++i) rgba.push_back(uint8_t(i * 31));
    return write_png(16, 16, PNG_COLOR_TYPE_RGB_ALPHA, rgba, 4);
}

Bytes truncated(Bytes data, size_t length) {
    // The minimum keeps resize from padding the data with zeros when length exceeds its size. The
    // data is a by-value copy, so the caller's sample stays whole.
    data.resize(std::min(length, data.size()));
    return data;
}

Bytes with_byte(Bytes data, size_t at, uint8_t value) {
    // at() throws for an offset outside the sample, so a case that no longer fits fails instead of
    // writing elsewhere.
    data.at(at) = value;
    return data;
}

// High byte first, as JPEG stores its sizes: 60000 is 0xEA60 and becomes 0xEA, 0x60.
void put_be16(Bytes& data, size_t at, int value) {
    data.at(at) = uint8_t(value >> 8);
    data.at(at + 1) = uint8_t(value);
}

// High byte first, as PNG stores its numbers: i = 0 takes the top byte with shift 24, i = 3 the
// lowest with shift 0.
void put_be32(Bytes& data, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) data.at(at + i) = uint8_t(value >> (24 - 8 * i));
}

// JPEG with the frame header's height and width replaced.
Bytes jpeg_with_size(int width, int height) {
    Bytes data = sample_jpeg();
    for (size_t i = 0; i + 9 < data.size(); ++i) {
        // 0xFF 0xC0 marks a baseline frame header. Two length bytes and one precision byte follow
        // the marker, which puts the height at +5 and the width at +7. The loop bound keeps the
        // last byte written, +8, inside the data.
        if (data[i] == 0xFF && data[i + 1] == 0xC0) {
            put_be16(data, i + 5, height);
            put_be16(data, i + 7, width);
            break;
        }
    }
    return data;
}

// Start of image, then an application block claiming far more bytes than follow.
Bytes jpeg_with_long_skip() {
    // The length 0xFFFF counts its own two bytes, so the block claims 65533 more where only three
    // follow.
    Bytes data = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 1, 2, 3};
    return data;
}

Bytes gif_with_screen(int width, int height) {
    Bytes data = sample_gif();
    // GIF numbers are low byte first. The screen size comes straight after the six-byte signature.
    data[6] = uint8_t(width), data[7] = uint8_t(width >> 8);
    data[8] = uint8_t(height), data[9] = uint8_t(height >> 8);
    return data;
}

// The first image descriptor follows the 13-byte header and the 4-entry global colour map.
Bytes gif_with_image_size(int width, int height) {
    Bytes data = sample_gif();
    const size_t at = 13 + 3 * 4;
    // A comma introduces an image descriptor. Checking it catches a change to sample_gif, such as
    // another palette size or an added control block, that would move the descriptor away from
    // offset 25. Left and top fill the next four bytes, so the width starts at +5.
    EXPECT_EQ(data.at(at), ',');
    data[at + 5] = uint8_t(width), data[at + 6] = uint8_t(width >> 8);
    data[at + 7] = uint8_t(height), data[at + 8] = uint8_t(height >> 8);
    return data;
}

// PNG with the header's size replaced and its checksum made right again.
Bytes png_with_size(uint32_t width, uint32_t height) {
    Bytes data = sample_png();
    // The width follows the 8-byte signature and the chunk's 4-byte length and 4-byte type, the
    // height comes 4 bytes later. The checksum at 29 covers the type and the 13 header bytes, 17
    // in all from offset 12. With a stale checksum the file could be refused for that reason, and
    // the size check would go untested.
    put_be32(data, 16, width);
    put_be32(data, 20, height);
    put_be32(data, 29, uint32_t(crc32(0, data.data() + 12, 17)));
    return data;
}

using Decoder = std::function<bool(const Bytes&)>;

// Reduces a decode to whether a block came back, so that the three formats share the Decoder
// signature.
bool jpeg_decodes(const Bytes& data) {
    int w = 0, h = 0;
    uint32_t* p = jpeg_read_from_memory(data.data(), data.size(), &w, &h);
    MemFree(p);
    return p != nullptr;
}

bool gif_decodes(const Bytes& data) {
    int w = 0, h = 0;
    uint32_t* p = gif_read_from_memory(data.data(), data.size(), &w, &h);
    MemFree(p);
    return p != nullptr;
}

bool png_decodes(const Bytes& data) {
    int w = 0, h = 0;
    // The PNG result is released by png_read_cleanup() instead of MemFree, so the pointer is
    // tested first. The cleanup also runs after a refusal, before the next case starts.
    const bool ok = png_read_from_memory(data.data(), data.size(), &w, &h, false) != nullptr;
    png_read_cleanup();
    return ok;
}

// The name labels failure messages. The reason is searched for as a substring, so the rest of the
// wording may change freely.
struct HostileCase {
    std::string name;
    Decoder decoder;
    Bytes data;
    std::string reason;  // expected in the error text; empty: any reason
};

std::vector<HostileCase> hostile_cases() {
    const Bytes jpeg = sample_jpeg(), gif = sample_gif(), png = sample_png();
    // The size cases patch only the header and leave the small sample's data in place. 60000 ×
    // 60000 is 3.6 billion pixels, more than a signed 32-bit int holds and 14.4 GB at four bytes
    // each. 100000 × 16 is only 1.6 million pixels, so that PNG case concerns the length of a side
    // and not the area.
    return {
        {"jpeg empty", jpeg_decodes, {}, ""},
        {"jpeg wrong magic", jpeg_decodes, with_byte(jpeg, 0, 0x00), ""},
        {"jpeg cut in the header", jpeg_decodes, truncated(jpeg, 20), ""},
        {"jpeg cut in the markers", jpeg_decodes, truncated(jpeg, 160), ""},
        {"jpeg cut in the scan", jpeg_decodes, truncated(jpeg, jpeg.size() / 2), "ends before"},
        {"jpeg huge", jpeg_decodes, jpeg_with_size(60000, 60000), "too large"},
        {"jpeg skip past the end", jpeg_decodes, jpeg_with_long_skip(), ""},
        {"jpeg zero height", jpeg_decodes, jpeg_with_size(32, 0), ""},
        {"gif empty", gif_decodes, {}, ""},
        {"gif wrong magic", gif_decodes, with_byte(gif, 0, 'X'), ""},
        {"gif cut in the header", gif_decodes, truncated(gif, 8), ""},
        {"gif cut in the raster", gif_decodes, truncated(gif, gif.size() / 2), ""},
        {"gif huge screen", gif_decodes, gif_with_screen(65535, 65535), "too large"},
        {"gif zero screen", gif_decodes, gif_with_screen(0, 16), "empty"},
        {"gif huge image", gif_decodes, gif_with_image_size(65535, 65535), "too large"},
        {"png empty", png_decodes, {}, "Not a PNG"},
        {"png wrong magic", png_decodes, with_byte(png, 1, 'Q'), "Not a PNG"},
        {"png signature only", png_decodes, truncated(png, 8), ""},
        {"png cut in the data", png_decodes, truncated(png, png.size() / 2), ""},
        {"png over the side limit", png_decodes, png_with_size(100000, 16), ""},
        {"png over the pixel limit", png_decodes, png_with_size(60000, 60000), "too large"},
        {"png zero width", png_decodes, png_with_size(0, 16), ""},
    };
}
}  // namespace

// Control for the refusals below: if an undamaged sample failed to decode, its damaged variants
// would be refused whatever the damage was.
TEST(ImageHostileInput, SamplesDecode) {
    EXPECT_TRUE(jpeg_decodes(sample_jpeg())) << image_decode_error();
    EXPECT_TRUE(gif_decodes(sample_gif())) << image_decode_error();
    EXPECT_TRUE(png_decodes(sample_png())) << image_decode_error();
}

TEST(ImageHostileInput, DamagedDataIsRefusedWithAReason) {
    for (const HostileCase& c : hostile_cases()) {
        EXPECT_FALSE(c.decoder(c.data)) << c.name;
        // Read straight after the decode and copied, so the checks below work on this case's text.
        const std::string error = image_decode_error();
        EXPECT_FALSE(error.empty()) << c.name;
        if (!c.reason.empty()) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(ImageHostileInput, EveryTruncationIsSafe) {
    // Every prefix of each sample either decodes or is refused; none may crash or read past it.
    const std::pair<Decoder, Bytes> samples[] = {
        {jpeg_decodes, sample_jpeg()}, {gif_decodes, sample_gif()}, {png_decodes, sample_png()}};
    for (const auto& [decoder, data] : samples) {
        // Length 0 is included, where the vector's data pointer may be null. The full length is
        // left to SamplesDecode. Every prefix is decoded from its start, so the time grows with
        // the square of the sample size; keep the samples small.
        for (size_t length = 0; length < data.size(); ++length) {
            // Copy onto the heap at its exact size so a sanitizer build catches over-reads.
            Bytes prefix(data.begin(), data.begin() + long(length));
            prefix.shrink_to_fit();
            // The result is ignored on purpose, since a cut near the end may still leave a
            // decodable image.
            decoder(prefix);
        }
    }
}

TEST(ImageHostileInput, BitmapFilesWithBadHeadersLeaveTheBitmapEmpty) {
    // A 2 × 2 24-bit file whose header claims more than the data holds.
    Bytes file(54 + 16, 0);
    file[0] = 'B', file[1] = 'M';
    file[10] = 54;
    file[14] = 40;
    // Width, height, planes and bits per pixel. These fields are low byte first, so one byte is
    // enough for a small value while the zero fill supplies the rest.
    file[18] = 2, file[22] = 2, file[26] = 1, file[28] = 24;
    TBitmap bitmap;
    bitmap.load(file.data(), file.size());
    // The intact file must load first. That proves the base file is good, and it gives the next
    // load a block to drop, so a refused load has to clear the old picture too.
    EXPECT_TRUE(bitmap.has_block());

    Bytes tall = file;
    // 200 rows of 8 bytes need 1600 bytes, and 16 are there.
    tall[22] = 200;
    bitmap.load(tall.data(), tall.size());
    EXPECT_FALSE(bitmap.has_block());

    Bytes huge = file;
    // The width becomes 0x7FFFFFFF, the largest signed 32-bit value. At three bytes a pixel the
    // row size no longer fits in 32 bits.
    huge[18] = huge[19] = huge[20] = 0xFF, huge[21] = 0x7F;
    bitmap.load(huge.data(), huge.size());
    EXPECT_FALSE(bitmap.has_block());

    Bytes far_offset = file;
    // The pixel data is said to start at 65535, far beyond the 70 bytes of the file.
    far_offset[10] = 0xFF, far_offset[11] = 0xFF;
    bitmap.load(far_offset.data(), far_offset.size());
    EXPECT_FALSE(bitmap.has_block());

    // Thirty bytes still include the size and bit-depth fields, which end at offset 29, so every
    // value looks right and only the length gives the cut away.
    bitmap.load(file.data(), 30);  // cut inside the header
    EXPECT_FALSE(bitmap.has_block());
}

}  // namespace image_hostile_test
}  // namespace
