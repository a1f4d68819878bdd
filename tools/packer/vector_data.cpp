/*
 * Walks the vector data once from front to back, copying each word to the output as it is read and
 * changing only what the newer form needs. Nothing in the data gives a record's size, so every
 * branch must consume exactly its record's words, or all later reads are out of step. Image
 * records are the exception to plain copying: their pixels are decoded into a list and the output
 * receives the position in that list. The bounds are then peeked at, and the rewritten bytes are
 * used only if an image was found.
 */
#include "tools/packer/vector_data.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/base/memory_manager.h"
#include "engine/data/game_data_format.h"
#include "engine/graphics/image_decode.h"
#include "tools/packer/png_image.h"

namespace {

constexpr int32_t kPageEntryVersion = 8;  // image records name page entries from this version on
constexpr int32_t kLargestImageSide = 16384;

// Reads the data word by word and writes the version-8 form beside it.
class Rewriter {
public:
    // Both arguments are held by reference and must outlive the rewriter.
    Rewriter(const std::vector<uint8_t>& data, const std::string& source) : in_(data), source_(source) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(source_ + ": vector data " + what);
    }
    uint32_t Read() {
        // `at_` never passes the end of the data, so this subtraction cannot wrap; the other
        // length checks rely on the same rule.
        if (in_.size() - at_ < 4) Fail("ends inside its style records");
        uint32_t word;
        std::memcpy(&word, in_.data() + at_, 4);
        at_ += 4;
        return word;
    }
    // Bytes padded to a multiple of 4.
    const uint8_t* ReadBytes(uint64_t n) {
        // 5 bytes take up 8. The pointer returned leads into the input itself, so nothing is
        // copied here.
        const uint64_t padded = (n + 3) & ~uint64_t(3);
        if (padded > in_.size() - at_) Fail("ends inside a block of " + std::to_string(n) + " bytes");
        const uint8_t* p = in_.data() + at_;
        at_ += size_t(padded);
        return p;
    }
    void Put(uint32_t word) {
        for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(word >> (8 * i)));
    }
    // Returns the word as well, so that a count or kind can steer the caller after it has been
    // written.
    uint32_t Copy() {
        const uint32_t word = Read();
        Put(word);
        return word;
    }
    void Copy(uint64_t words) {
        if (words * 4 > in_.size() - at_) Fail("ends inside its style records");
        out_.insert(out_.end(), in_.begin() + ptrdiff_t(at_), in_.begin() + ptrdiff_t(at_ + words * 4));
        at_ += size_t(words * 4);
    }
    // A word at `words` words past the style records, which are not read further.
    float PeekReal(size_t words) const {
        // Leaves `at_` alone, so the words looked at here are still copied by Finish.
        const size_t at = at_ + 4 * words;
        if (in_.size() < 4 || at > in_.size() - 4) Fail("ends before its bounds");
        float real;
        std::memcpy(&real, in_.data() + at, 4);
        return real;
    }
    // The frames and masks follow the style records unchanged.
    std::vector<uint8_t> Finish() {
        // Gives the output away, so it must be the last call that uses it.
        out_.insert(out_.end(), in_.begin() + ptrdiff_t(at_), in_.end());
        return std::move(out_);
    }

private:
    const std::vector<uint8_t>& in_;
    const std::string& source_;
    size_t at_ = 0;
    std::vector<uint8_t> out_;
};

// A kind other than 1, 2 or 3 is copied as its kind word alone.
void CopyFill(Rewriter& r, int32_t version) {
    const uint32_t kind = r.Copy();
    if (kind == 1) {
        r.Copy();  // colour
    } else if (kind == 2) {
        r.Copy();  // linear or radial
        if (version >= kPageEntryVersion)
            r.Copy();
        else
            r.Put(uint32_t(-1));  // the gradient makes its own texture
        r.Copy(9);                // matrix and three unused words
        // The inner call copies the count first, then two words follow for each entry: a count of
        // 3 copies 6 more words.
        r.Copy(uint64_t(r.Copy()) * 2);
    } else if (kind == 3) {
        r.Copy(11);  // fill mode, bitmap id, matrix and three unused words
    }
}

void CopyMesh(Rewriter& r, int32_t version) {
    r.Copy(3);  // unused word, fill style and line colour indices
    // P, Q, T, LP, LT, then the fringe counts older versions lack.
    uint32_t counts[9] = {};
    // Counts that are not stored stay zero and are still written, so the output has all nine
    // whatever the input version.
    const int stored = version >= 6 ? 9 : version >= 5 ? 7 : 5;
    for (int i = 0; i < stored; ++i) counts[i] = r.Read();
    for (uint32_t count : counts) r.Put(count);
    const uint64_t pairs =
        uint64_t(counts[0]) + counts[1] + counts[3] + counts[5] + counts[6] + counts[7] + counts[8];
    // Counts 2 and 4 are of three-word items, the rest of two-word ones: 4, 6, 2, 0, 0 gives 10 *
    // 2 + 2 * 3 = 26 words. The sums are made in 64 bits, so large counts reach the length check
    // unwrapped.
    r.Copy(pairs * 2 + (uint64_t(counts[2]) + counts[4]) * 3);
}

void CopyShape(Rewriter& r, int32_t version) {
    r.Copy(4);  // bounds
    for (uint32_t subshapes = r.Copy(); subshapes > 0; --subshapes) {
        // The three counts are read in the order declared, and their records follow in that same
        // order.
        const uint32_t fills = r.Copy(), lines = r.Copy(), meshes = r.Copy();
        for (uint32_t i = 0; i < fills; ++i) CopyFill(r, version);
        r.Copy(lines);
        for (uint32_t i = 0; i < meshes; ++i) CopyMesh(r, version);
    }
}

// Lets the decoders' pixels be freed on every way out, including when Fail throws.
struct MemDeleter {
    void operator()(uint32_t* p) const { MemFree(p); }
};

// A JPEG (formats 0 to 2, format 0 after the shared tables) or GIF (format 4) image through the
// engine's decoders; format 2 takes its alpha from the zlib-compressed alpha data, a byte a pixel.
Image DecodeEncoded(Rewriter& r, int32_t format, const uint8_t* data, uint32_t length, const uint8_t* alpha,
                    uint32_t alphaLength, const std::vector<uint8_t>& jpegTables, const std::string& name) {
    int width = 0, height = 0;
    std::unique_ptr<uint32_t, MemDeleter> pixels;
    if (format == 4) {
        pixels.reset(gif_read_from_memory(data, length, &width, &height));
    } else if (format == 0 && !jpegTables.empty()) {
        std::vector<uint8_t> joined = jpegTables;
        joined.insert(joined.end(), data, data + length);
        pixels.reset(jpeg_read_from_memory(joined.data(), joined.size(), &width, &height));
    } else {
        pixels.reset(jpeg_read_from_memory(data, length, &width, &height));
    }
    if (pixels == nullptr)
        r.Fail(name + " is not a readable " + (format == 4 ? "GIF" : "JPEG") + ": " + image_decode_error());
    Image image;
    image.source = name;
    image.width = width, image.height = height;
    const size_t count = size_t(width) * size_t(height);
    image.rgba.resize(count * 4);
    // 0x80FF4020 becomes the bytes FF 40 20 80, the red, green, blue, alpha order of the other
    // images.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels.get()[i];  // 0xAARRGGBB
        image.rgba[i * 4] = uint8_t(p >> 16), image.rgba[i * 4 + 1] = uint8_t(p >> 8);
        image.rgba[i * 4 + 2] = uint8_t(p), image.rgba[i * 4 + 3] = uint8_t(p >> 24);
    }
    if (format == 2) {
        std::vector<uint8_t> coverage(count);
        uLongf filled = uLongf(count);
        const int result = uncompress(coverage.data(), &filled, alpha, alphaLength);
        // Z_BUF_ERROR is let through when the buffer was filled: the stream then holds more than a
        // byte a pixel, and the rest is ignored.
        if ((result != Z_OK && result != Z_BUF_ERROR) || filled != count)
            r.Fail(name + " has alpha data that does not give its " + std::to_string(count) + " pixels");
        for (size_t i = 0; i < count; ++i) image.rgba[i * 4 + 3] = coverage[i];
    }
    return image;
}

// The width and height from the record matter only to the raw formats; encoded images bring their
// own size.
Image DecodeImage(Rewriter& r, int32_t format, int32_t width, int32_t height, const std::string& name,
                  const std::vector<uint8_t>& jpegTables) {
    const uint32_t length = r.Read(), alphaLength = r.Read(), tableLength = r.Read();
    // The three parts lie end to end and are padded once as a whole: lengths of 10, 5 and 0 take
    // up 16 bytes. Reading them together leaves the reader at the next record whatever the format.
    const uint8_t* data = r.ReadBytes(uint64_t(length) + alphaLength + tableLength);
    const uint8_t* table = data + length + alphaLength;
    if (format == 3) return DecodePng(std::vector<uint8_t>(data, data + length), name);
    if (format == 0 || format == 1 || format == 2 || format == 4)
        return DecodeEncoded(r, format, data, length, data + length, alphaLength, jpegTables, name);
    const bool palette = format == 5 || format == 8, direct = format == 6 || format == 7 || format == 9;
    if (!palette && !direct)
        r.Fail(name + " has format " + std::to_string(format) + ", which is not an image");
    // Checked before the casts to size_t, which would turn a negative side into a huge one.
    if (width <= 0 || height <= 0 || width > kLargestImageSide || height > kLargestImageSide)
        r.Fail(name + " has the size " + std::to_string(width) + " x " + std::to_string(height));
    Image image;
    image.source = name;
    image.width = width, image.height = height;
    const size_t w = size_t(width), h = size_t(height);
    if (direct) {
        if (w * h * 4 > length) r.Fail(name + " holds fewer than its " + std::to_string(w * h) + " pixels");
        image.rgba.assign(data, data + w * h * 4);
        return image;
    }
    // Rows of indices padded to 4 bytes into a table of red, green, blue, alpha; beyond it clear.
    const size_t stride = (w + 3) & ~size_t(3);
    // A width of 5 has a stride of 8, so row 2 starts at byte 16.
    if (stride * h > length) r.Fail(name + " holds fewer than its " + std::to_string(h) + " rows");
    image.rgba.assign(w * h * 4, 0);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t index = data[y * stride + x];
            // With a table of 10 bytes, indices 0 and 1 have whole entries; index 2 would need 12,
            // so its pixel stays clear.
            if (index * 4 + 4 <= tableLength) std::memcpy(&image.rgba[(y * w + x) * 4], table + index * 4, 4);
        }
    return image;
}

}  // namespace

PreparedVectorData PrepareVectorData(const std::vector<uint8_t>& data, const std::string& source) {
    Rewriter r(data, source);
    uint32_t tables = r.Read();
    int32_t version = 4;
    // The top bit says that a version word follows: 0x80000010 means 16 bytes of tables, with the
    // version before them. Without the bit the data counts as version 4.
    if (tables & 0x80000000u) {
        tables &= 0x7FFFFFFFu;
        version = int32_t(r.Read());
    }
    const uint8_t* tableBytes = r.ReadBytes(tables);
    const std::vector<uint8_t> jpegTables(tableBytes, tableBytes + tables);
    r.Put(0x80000000u);  // no tables: the images they served lie on the pages
    r.Put(uint32_t(kPageEntryVersion));
    PreparedVectorData prepared;
    // A style of another type is copied as just its type and id.
    for (uint32_t styles = r.Copy(); styles > 0; --styles) {
        const uint32_t type = r.Copy();
        const uint32_t id = r.Copy();
        if (type == 1) {
            CopyShape(r, version);
        } else if (type == 2) {
            const std::string name = source + " image " + std::to_string(id);
            if (version >= kPageEntryVersion)
                r.Fail("of version " + std::to_string(version) + " holds " + name +
                       " as a page entry, not pixels");
            const int32_t format = int32_t(r.Copy());
            const int32_t width = int32_t(r.Read()), height = int32_t(r.Read());
            prepared.images.push_back(DecodeImage(r, format, width, height, name, jpegTables));
            // The decoded size is written, not the stored one, because the two may differ for
            // encoded images.
            r.Put(uint32_t(prepared.images.back().width));
            r.Put(uint32_t(prepared.images.back().height));
            // Counted from zero: the sprite's third image gets 2.
            r.Put(uint32_t(prepared.images.size() - 1));
        }
    }
    // An unused word and the frame count come before the bounds: left, right, top, bottom.
    float bounds[4];
    for (size_t i = 0; i < 4; ++i) bounds[i] = r.PeekReal(2 + i) * gamedata::kVectorTwipsToPixels;
    prepared.box.left = gamedata::VectorBoundToInt(bounds[0]);
    prepared.box.right = gamedata::VectorBoundToInt(bounds[1]);
    prepared.box.top = gamedata::VectorBoundToInt(bounds[2]);
    prepared.box.bottom = gamedata::VectorBoundToInt(bounds[3]);
    // Without images the rewritten bytes are dropped, so such data keeps its own version and
    // tables.
    prepared.bytes = prepared.images.empty() ? data : r.Finish();
    return prepared;
}
