/*
 * Reads vector sprite data into a VectorSprite and attaches it to a CSprite. One VectorCursor
 * passes from vector_sprite_read through the readers of styles, fills, meshes, images and
 * instances; it keeps its first failure, so the readers can run on over zeros and the outcome is
 * judged once at the end. Gradient and image textures are made during the read and belong to the
 * records, whose sprite frees them when it is destroyed. CSprite::apply_vector_data then takes
 * ownership, derives size, box, origin and cull radius, and expands the run-length masks.
 */
#include "engine/sprite/vector_sprite.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/base/point_in_triangle.h"
#include "engine/code/consoles.h"
#include "engine/data/game_data_format.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/image_limits.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/png_decode.h"
#include "engine/graphics/texture_table.h"
#include "engine/io/load_save.h"
#include "engine/sprite/sprite.h"
#include "engine/support/geometry_builtins.h"

namespace {

// Largest image an image record may declare (either side).
constexpr int32_t kMaxImageSide = 16384;

// Bounds-checked little-endian reads; the first failure is kept and later reads answer 0.
class VectorCursor {
public:
    VectorCursor(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(const std::string& message) {
        if (error_.empty()) error_ = message + " at byte " + std::to_string(at_);
    }
    // Answers 0 once a read has failed, which makes every later word() fail as well and return 0;
    // readers may therefore carry on without testing each value.
    size_t remaining() const { return ok() ? length_ - at_ : 0; }

    uint32_t word() {
        if (remaining() < 4) {
            fail("data ends early");
            return 0;
        }
        uint32_t v;
        std::memcpy(&v, data_ + at_, 4);
        at_ += 4;
        return v;
    }
    int32_t integer() { return int32_t(word()); }
    float real() {
        const uint32_t w = word();
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    uint32_t colour() {
        const uint32_t rgba = word();  // bytes red, green, blue, alpha
        // The first byte ends up lowest in the word: bytes 10 20 30 FF arrive as 0xFF302010 and
        // leave as 0xFF102030, the 0xAARRGGBB order the records use.
        const uint32_t r = rgba & 0xFF, g = rgba >> 8 & 0xFF, b = rgba >> 16 & 0xFF, a = rgba >> 24;
        return a << 24 | r << 16 | g << 8 | b;
    }
    // A count of items of `words` words each that must fit in what is left.
    uint32_t count(size_t words, const char* what) {
        // The product is taken in 64 bits so that a huge count cannot wrap and pass. `words` is
        // the smallest size of one item, which bounds the vector a caller then resizes to n: a
        // frame takes at least 5 words, so 100 frames need 2000 bytes left.
        const uint32_t n = word();
        if (ok() && uint64_t(n) * words * 4 > remaining()) {
            fail(std::string(what) + " count " + std::to_string(n) + " does not fit the data");
            return 0;
        }
        return n;
    }
    // Bytes padded to a multiple of 4; null when they do not fit.
    const uint8_t* bytes(uint64_t n) {
        // Rounds up to whole words, 5 to 8 and 8 to 8, so that the next read starts on a word
        // again. The padding has to be present too, even at the end of the data.
        const uint64_t padded = (n + 3) & ~uint64_t(3);
        if (padded > remaining()) {
            fail("byte block of " + std::to_string(n) + " does not fit the data");
            return nullptr;
        }
        const uint8_t* p = data_ + at_;
        at_ += size_t(padded);
        return p;
    }
    void skip_words(size_t n) {
        for (size_t i = 0; i < n; ++i) word();
    }

private:
    const uint8_t* data_;
    size_t length_;
    size_t at_ = 0;
    std::string error_;
};

VectorAffine read_affine(VectorCursor& in) {
    VectorAffine m;
    m.a = in.real(), m.b = in.real(), m.tx = in.real();
    m.c = in.real(), m.d = in.real(), m.ty = in.real();
    return m;
}

void read_floats(VectorCursor& in, uint32_t pairs, std::vector<float>& out) {
    out.resize(size_t(pairs) * 2);
    for (float& f : out) f = in.real();
}

// Index words (their low 16 bits); each must name one of `limit` points.
void read_indices(VectorCursor& in, uint32_t items, size_t per_item, uint32_t limit, const char* what,
                  std::vector<uint16_t>& out) {
    out.resize(size_t(items) * per_item);
    for (uint16_t& index : out) {
        // Only 16 bits are kept, so a mesh can name points 0 to 65535. With a limit of 0 every
        // index is refused. Drawing relies on this test and indexes its point tables directly.
        index = uint16_t(in.word() & 0xFFFF);
        if (index >= limit) {
            in.fail(std::string(what) + " names point " + std::to_string(index) + " of " +
                    std::to_string(limit));
            return;
        }
    }
}

// A bitmap fill names one of the first `earlier` records.
void read_fill(VectorCursor& in, int32_t version, const std::vector<VectorStyle>& styles, size_t earlier,
               VectorFillStyle& fill) {
    fill.kind = in.integer();
    if (fill.kind == 1) {
        fill.colour = in.colour();
    } else if (fill.kind == 2) {
        fill.gradient_kind = in.integer();
        fill.page_entry = version >= 8 ? in.integer() : -1;
        fill.matrix = read_affine(in);
        in.skip_words(3);
        const uint32_t stops = in.count(2, "gradient stop");
        fill.stops.resize(stops);
        for (VectorGradientStop& stop : fill.stops) {
            stop.position = in.integer();
            stop.colour = in.colour();
            if (in.ok() && (stop.position < 0 || stop.position > 255))
                in.fail("gradient stop position " + std::to_string(stop.position) + " is outside 0 to 255");
        }
        // Skipped after a failure, so no texture is made from half-read stops. The id lands in a
        // record of the sprite being read, whose destructor frees it if a later part is refused.
        if (in.ok()) create_gradient_texture(fill);
    } else if (fill.kind == 3) {
        fill.fill_mode = in.integer();
        fill.bitmap_id = in.integer();
        fill.matrix = read_affine(in);
        in.skip_words(3);
        // Only records before the current one are searched, and the first with the id wins.
        // Without a match bitmap_record stays -1: the data is still accepted, but the fill draws
        // nothing.
        for (size_t i = 0; i < earlier; ++i)
            if (styles[i].id == fill.bitmap_id) {
                fill.bitmap_record = int32_t(i);
                break;
            }
    }
}

void read_mesh(VectorCursor& in, int32_t version, const VectorSubshape& subshape, VectorMesh& mesh) {
    in.word();
    mesh.fill_style = in.integer();
    mesh.line_colour = in.integer();
    // -1 stands for no fill or no line. The styles of this subshape have been read already, so the
    // index can be tested here and draw_vector_shape can use it directly.
    if (mesh.fill_style < -1 || mesh.fill_style >= int32_t(subshape.fills.size()))
        in.fail("mesh names fill style " + std::to_string(mesh.fill_style));
    if (mesh.line_colour < -1 || mesh.line_colour >= int32_t(subshape.line_colours.size()))
        in.fail("mesh names line colour " + std::to_string(mesh.line_colour));
    uint32_t counts[9] = {};  // P, Q, T, LP, LT, E, NF, LE, NL
    // Five counts are stored before version 5, seven in version 5 and nine from 6 on. Counts that
    // are not stored stay 0, so the matching fringe arrays are empty.
    const int header = version >= 6 ? 9 : version >= 5 ? 7 : 5;
    for (int i = 0; i < header; ++i) counts[i] = in.word();
    const uint32_t p = counts[0], q = counts[1], t = counts[2], lp = counts[3], lt = counts[4];
    const uint32_t e = counts[5], nf = counts[6], le = counts[7], nl = counts[8];
    // Every array must fit in what is left before any of them is made.
    const uint64_t words = uint64_t(p) * 2 + uint64_t(q) * 2 + uint64_t(t) * 3 + uint64_t(lp) * 2 +
                           uint64_t(lt) * 3 + uint64_t(e) * 2 + uint64_t(nf) * 2 + uint64_t(le) * 2 +
                           uint64_t(nl) * 2;
    if (!in.ok()) return;
    if (words * 4 > in.remaining()) return in.fail("mesh arrays do not fit the data");
    // Normals come one per point or not at all, because a fringe edge uses one index for both the
    // point and its normal.
    if ((nf != 0 && nf != p) || (nl != 0 && nl != lp))
        return in.fail("fringe normals do not match the points");
    read_floats(in, p, mesh.points);
    in.skip_words(size_t(q) * 2);
    read_indices(in, t, 3, p, "fill triangle", mesh.triangles);
    read_floats(in, lp, mesh.line_points);
    read_indices(in, lt, 3, lp, "line triangle", mesh.line_triangles);
    // After the test above, min(p, nf) is either p or 0. Without normals any fringe edge is
    // refused, so draw_part never meets an edge that lacks fringe points.
    read_indices(in, e, 2, std::min(p, nf), "fill fringe edge", mesh.fill_edges);
    read_floats(in, nf, mesh.fill_normals);
    read_indices(in, le, 2, std::min(lp, nl), "line fringe edge", mesh.line_edges);
    read_floats(in, nl, mesh.line_normals);
}

void read_shape(VectorCursor& in, int32_t version, const std::vector<VectorStyle>& styles, size_t earlier,
                VectorStyle& shape) {
    in.skip_words(4);
    const uint32_t subshapes = in.count(3, "subshape");
    shape.subshapes.resize(subshapes);
    for (VectorSubshape& sub : shape.subshapes) {
        const uint32_t fills = in.count(1, "fill style");
        const uint32_t lines = in.count(1, "line colour");
        const uint32_t meshes = in.count(8, "mesh");
        if (!in.ok()) return;
        sub.fills.resize(fills);
        for (VectorFillStyle& fill : sub.fills) read_fill(in, version, styles, earlier, fill);
        sub.line_colours.resize(lines);
        for (uint32_t& colour : sub.line_colours) colour = in.colour();
        sub.meshes.resize(meshes);
        for (VectorMesh& mesh : sub.meshes) {
            if (!in.ok()) return;
            read_mesh(in, version, sub, mesh);
        }
    }
}

void ReadImage(VectorCursor& in, int32_t version, const uint8_t* jpeg_tables, size_t jpeg_length,
               VectorStyle& image) {
    image.format = in.integer();
    image.width = in.integer();
    image.height = in.integer();
    // From version 8 on the image lies on a texture page: the record ends with the page entry, and
    // no texture of its own is made.
    if (version >= 8) {
        image.page_entry = in.integer();
        return;
    }
    // Lengths of three parts stored back to back: pixel data, alpha and colour table. As 64-bit
    // values their sum cannot wrap. Only the whole block is padded, not each part.
    const uint64_t u = in.word(), v = in.word(), w = in.word();
    const uint8_t* block = in.bytes(u + v + w);
    if (block == nullptr) return;
    decode_vector_bitmap(image, block, size_t(u), block + u, size_t(v), block + u + v, size_t(w), jpeg_tables,
                         jpeg_length);
}

// An instance takes 25 words: 4 leading values, 4 multipliers, 4 addends, 4 bounds, 6 matrix
// values and 3 skipped. vector_sprite_read relies on that number when it tests the instance count.
void read_instance(VectorCursor& in, size_t style_count, VectorInstance& inst) {
    inst.has_shape = in.word() != 0;
    inst.style = in.integer();
    inst.depth = in.integer();
    inst.clip_depth = in.integer();
    for (int32_t& m : inst.multiply) m = in.integer();
    for (int32_t& a : inst.add) a = in.integer();
    for (float& b : inst.bounds) b = in.real() * kTwipsToPixels;
    const VectorAffine m = read_affine(in);
    in.skip_words(3);
    float* out = inst.matrix;
    // Points are transformed as x' = m[0]·x + m[4]·y + m[12], so b goes to 4 and c to 1.
    // Translation stays in twips, unlike the bounds, because the frame matrix scales it later.
    out[0] = m.a, out[4] = m.b, out[12] = m.tx;
    out[1] = m.c, out[5] = m.d, out[13] = m.ty;
    out[10] = 1, out[15] = 1;
    // Tested only for instances with a shape; draw_vector_instance returns early for the others.
    if (inst.has_shape && (inst.style < 0 || size_t(inst.style) >= style_count))
        in.fail("instance names style " + std::to_string(inst.style));
}

void FreeTexture(int32_t& id) {
    if (id >= 0) GR_Texture_Free(id);
    id = -1;
}

}  // namespace

// The records hold plain table ids, which free nothing by themselves. A sprite dropped half way
// through a refused read gives its textures back here too.
VectorSprite::~VectorSprite() {
    free_textures();
}

void VectorSprite::free_textures() {
    for (VectorStyle& style : styles) {
        FreeTexture(style.texture);
        for (VectorSubshape& sub : style.subshapes)
            for (VectorFillStyle& fill : sub.fills) FreeTexture(fill.texture);
    }
}

// Parses in the fixed order of the data: JPEG tables, styles, frames, then masks. The caller gets
// a complete sprite or null, never a partial one. The result keeps no pointer into `data`, so the
// caller may free it at once.
std::unique_ptr<VectorSprite> vector_sprite_read(const uint8_t* data, size_t length, std::string& error) {
    error.clear();
    if (data == nullptr) {
        error = "no data";
        return nullptr;
    }
    VectorCursor in(data, length);
    auto sprite = std::make_unique<VectorSprite>();
    uint32_t tables_length = in.word();
    // The top bit of the first word marks data that carries a version; without it the default of 4
    // stays. 0x80000010 means that a version word follows and the tables are 16 bytes long.
    if (tables_length & 0x80000000u) {
        tables_length &= 0x7FFFFFFFu;
        sprite->version = in.integer();
    }
    const uint8_t* tables = in.bytes(tables_length);
    const uint32_t styles = in.count(2, "style record");
    sprite->styles.resize(in.ok() ? styles : 0);
    // A record of a type other than 1 or 2 takes up its two words and nothing else.
    for (size_t i = 0; i < sprite->styles.size() && in.ok(); ++i) {
        VectorStyle& style = sprite->styles[i];
        style.type = in.integer();
        style.id = in.integer();
        if (style.type == 1) {
            read_shape(in, sprite->version, sprite->styles, i, style);
        } else if (style.type == 2) {
            ReadImage(in, sprite->version, tables, tables_length, style);
        }
    }
    in.word();
    const uint32_t frames = in.count(5, "frame");
    for (float& b : sprite->bounds) b = in.real() * kTwipsToPixels;
    const uint32_t masks = in.word();
    sprite->mask_width = in.integer();
    sprite->mask_height = in.integer();
    if (in.ok()) sprite->frames.resize(frames);
    sprite->frame_count = int32_t(sprite->frames.size());
    for (VectorFrame& frame : sprite->frames) {
        const uint32_t instances = in.count(25, "instance");
        for (float& b : frame.bounds) b = in.real() * kTwipsToPixels;
        if (!in.ok()) break;
        frame.instances.resize(instances);
        for (VectorInstance& inst : frame.instances) read_instance(in, sprite->styles.size(), inst);
    }
    if (in.ok() && masks > 0) {
        // Each mask has at least its length word, hence 4 bytes per mask. The mask size is tested
        // only when there are masks.
        if (uint64_t(masks) * 4 > in.remaining()) in.fail("mask count does not fit the data");
        if (sprite->mask_width <= 0 || sprite->mask_height <= 0 || sprite->mask_width > kMaxImageSide ||
            sprite->mask_height > kMaxImageSide)
            in.fail("mask size is out of range");
        for (uint32_t i = 0; i < masks && in.ok(); ++i) {
            const uint32_t n = in.word();
            const uint8_t* runs = in.bytes(n);
            if (runs != nullptr) sprite->masks.emplace_back(runs, runs + n);
        }
    }
    if (!in.ok()) {
        error = in.error();
        return nullptr;
    }
    return sprite;
}

// Blends linearly between the two stops around the position and holds the end colours outside
// them. A gradient without stops gives 0, fully transparent.
uint32_t gradient_colour(const VectorFillStyle& fill, int32_t position) {
    const std::vector<VectorGradientStop>& stops = fill.stops;
    if (stops.empty()) return 0;
    position = std::clamp(position, 0, 255);
    if (position < stops[0].position) return stops[0].colour;
    size_t i = 1;
    while (i < stops.size() && stops[i].position < position) ++i;
    if (i >= stops.size()) return stops.back().colour;
    // stops[0] is not after the position, the stops passed over lie before it, and stops[i] is at
    // or after it. So p0 <= position <= p1 holds even for unsorted stops, which keeps d within 0
    // to 256.
    const int32_t p0 = stops[i - 1].position, p1 = stops[i].position;
    const uint32_t c0 = stops[i - 1].colour, c1 = stops[i].colour;
    const int64_t d = p1 == p0 ? 0 : int64_t(position - p0) * 256 / (p1 - p0);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int64_t a = c0 >> shift & 0xFF, b = c1 >> shift & 0xFF;
        // Example: stops at 0 and 255, position 100, a channel going from 0 to 255. d is 100 * 256
        // / 255 = 100, and 255 * 100 / 256 gives 99.
        const int64_t v = (a * (256 - d)) / 256 + (b * d) / 256;
        out |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << shift;
    }
    return out;
}

void create_gradient_texture(VectorFillStyle& fill) {
    FreeTexture(fill.texture);
    if (fill.gradient_kind == 0) {
        uint32_t texels[256];
        for (int i = 0; i < 256; ++i) texels[i] = gradient_colour(fill, i);
        fill.texture = GR_Texture_CreateFromData(256, 1, texels, sizeof texels);
    } else if (fill.gradient_kind == 1) {
        std::vector<uint32_t> texels(64 * 64);
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 64; ++j) {
                // Distance from texel (31, 31), with 31 texels as the full radius. Texel (62, 31)
                // gives r = 1 and position 255; the corner (63, 63) gives about 1.46 and position
                // 372, which gradient_colour holds at 255.
                const float r = float(std::sqrt(double((j - 31) * (j - 31) + (i - 31) * (i - 31)))) / 31.0f;
                texels[size_t(i * 64 + j)] = gradient_colour(fill, int32_t(r * 255.0f));
            }
        fill.texture = GR_Texture_CreateFromData(64, 64, texels.data(), texels.size() * 4);
    }
}

namespace {

// Inflates zlib data into exactly `out.size()` bytes; false when it gives fewer.
bool inflate_exactly(const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(std::min<size_t>(length, 0xFFFFFFFFu));
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    // zlib can report Z_BUF_ERROR or Z_OK when the output is full before the stream ends. That is
    // accepted and the surplus ignored, but a data error fails even with a full output.
    const bool full = z.avail_out == 0 && (result == Z_STREAM_END || result == Z_OK || result == Z_BUF_ERROR);
    inflateEnd(&z);
    return full;
}

// Decoded pixels of a JPEG, PNG or GIF image (formats 0 to 4).
std::vector<uint32_t> DecodeEncoded(int32_t format, const uint8_t* data, size_t length,
                                    const uint8_t* jpeg_tables, size_t jpeg_length, int* w, int* h) {
    std::vector<uint32_t> pixels;
    uint32_t* decoded = nullptr;
    // The JPEG tables are stored once for the whole sprite; they are put in front of the image
    // data so that the decoder sees one stream. Without tables, format 0 is decoded like formats 1
    // and 2.
    if (format == 0 && jpeg_tables != nullptr && jpeg_length > 0) {
        std::vector<uint8_t> joined(jpeg_tables, jpeg_tables + jpeg_length);
        joined.insert(joined.end(), data, data + length);
        decoded = jpeg_read_from_memory(joined.data(), joined.size(), w, h);
    } else if (format <= 2) {
        decoded = jpeg_read_from_memory(data, length, w, h);
    } else if (format == 4) {
        decoded = gif_read_from_memory(data, length, w, h);
    } else {
        png_read_cleanup();
        const uint32_t* png = png_read_from_memory(data, length, w, h, false);
        if (png != nullptr && *w > 0 && *h > 0) pixels.assign(png, png + size_t(*w) * size_t(*h));
        png_read_cleanup();
        return pixels;
    }
    if (decoded != nullptr && *w > 0 && *h > 0) pixels.assign(decoded, decoded + size_t(*w) * size_t(*h));
    MemFree(decoded);
    return pixels;
}

}  // namespace

void decode_vector_bitmap(VectorStyle& record, const uint8_t* data, size_t data_length, const uint8_t* alpha,
                          size_t alpha_length, const uint8_t* table, size_t table_length,
                          const uint8_t* jpeg_tables, size_t jpeg_tables_length) {
    // Freed first, so that each early return below leaves the record with texture -1.
    FreeTexture(record.texture);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    const int32_t format = record.format;
    if (format >= 0 && format <= 4) {
        pixels = DecodeEncoded(format, data, data_length, jpeg_tables, jpeg_tables_length, &w, &h);
        if (format == 2 && !pixels.empty()) {
            // Format 2 is a JPEG plus a zlib block with one alpha byte per pixel. The block has to
            // cover every pixel, or the image gets no texture.
            std::vector<uint8_t> coverage(pixels.size());
            if (!inflate_exactly(alpha, alpha_length, coverage)) return;
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (pixels[i] & 0x00FFFFFFu) | uint32_t(coverage[i]) << 24;
        }
    } else if (format == 5 || format == 8) {
        w = record.width, h = record.height;
        if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return;
        // Rows of palette indices are padded to 4 bytes: a width of 5 takes 8 bytes per row, the
        // last 3 unused.
        const size_t stride = (size_t(w) + 3) & ~size_t(3);
        if (stride * size_t(h) > data_length) return;
        pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t index = data[size_t(y) * stride + size_t(x)];
                uint32_t colour = 0;
                // Palette entries are 4 bytes: red, green, blue, alpha. An index past the table
                // gives transparent black instead of a read beyond its end.
                if (index * 4 + 4 <= table_length) {
                    const uint8_t* e = table + index * 4;
                    colour = uint32_t(e[3]) << 24 | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
                }
                pixels[size_t(y) * size_t(w) + size_t(x)] = colour;
            }
    } else if (format == 6 || format == 7 || format == 9) {
        w = record.width, h = record.height;
        if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return;
        if (size_t(w) * size_t(h) * 4 > data_length) return;
        pixels.resize(size_t(w) * size_t(h));
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint8_t* p = data + i * 4;
            pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    if (pixels.empty()) return;
    record.texture = GR_Texture_CreateFromData(w, h, pixels.data(), pixels.size() * 4);
    // For formats 0 to 4 the decoded size replaces the declared one; drawing divides texture
    // coordinates by it.
    record.width = w, record.height = h;
}

int32_t vector_bound_to_int(float bound) {
    return gamedata::VectorBoundToInt(bound);
}

void vector_mask_expand(const uint8_t* runs, size_t length, std::vector<uint8_t>& mask) {
    size_t at = 0;
    for (size_t i = 0; i < length && at < mask.size(); ++i) {
        // One byte is one run: the top bit is the value, the low 7 bits the length less one. 0x83
        // writes four 1s and 0x05 six 0s. The last run is cut at the end of the mask; if the runs
        // end early, the rest of the mask keeps its old contents.
        const size_t n = std::min<size_t>((runs[i] & 0x7F) + 1, mask.size() - at);
        std::fill_n(mask.begin() + ptrdiff_t(at), n, uint8_t(runs[i] >> 7));
        at += n;
    }
}

// The sprite side: reading into a sprite, its masks and box, shape lookup and point tests.

namespace {

void report_refused(const std::string& error) {
    DebugConsole.Output("Vector sprite data refused: %s\n", error.c_str());
}

}  // namespace

bool CSprite::load_vector_data(const uint8_t* data, size_t length, int32_t xorigin_arg, int32_t yorigin_arg) {
    std::string error;
    std::unique_ptr<VectorSprite> read = vector_sprite_read(data, length, error);
    if (!read) {
        if (data != nullptr) report_refused(error);
        return false;
    }
    apply_vector_data(std::move(read), xorigin_arg, yorigin_arg);
    return true;
}

bool CSprite::load_vector_file(const char* path, int32_t xorigin_arg, int32_t yorigin_arg) {
    if (path == nullptr) return false;
    size_t size = 0;
    // A save file takes precedence over a bundled file of the same path, which is tried when the
    // first is missing or does not load.
    void* data = SaveFile_Exists(path) ? SaveFile_Load(path, &size) : nullptr;
    if (data == nullptr && BundleFile_Exists(path)) data = BundleFile_Load(path, &size);
    if (data == nullptr) return false;
    std::string error;
    std::unique_ptr<VectorSprite> read = vector_sprite_read(static_cast<const uint8_t*>(data), size, error);
    MemFree(data);
    if (!read) {
        report_refused(error);
        return false;
    }
    // The sprite becomes a vector sprite from scratch; it keeps its place in the table.
    const char* kept_name = name;
    const int32_t kept_index = index;
    // Reached only after a good read, so a refused file leaves the sprite as it was.
    clear();
    name = kept_name, index = kept_index;
    // Set before apply_vector_data, which then takes box, origin, precision and preload from the
    // new data.
    vector_from_data = false;
    apply_vector_data(std::move(read), xorigin_arg, yorigin_arg);
    kind = 1;
    return true;
}

// Takes ownership of `data` and replaces what was there. With vector_from_data true the sprite's
// own settings stand: precise, bbox_mode and preload are kept, and box and origin change only for
// a precise sprite.
void CSprite::apply_vector_data(std::unique_ptr<VectorSprite> data, int32_t xorigin_arg,
                                int32_t yorigin_arg) {
    free_vector_data();
    vector_data = std::move(data);
    const VectorSprite& v = *vector_data;
    if (!v.masks.empty()) {
        width = v.mask_width, height = v.mask_height;
        if (!vector_from_data) precise = true;
        // Needs width, height and precise as set just above.
        build_vector_masks();
    } else {
        // Bounds run left, right, top, bottom, so the right and bottom edges serve as the size;
        // left and top are not subtracted.
        width = vector_bound_to_int(v.bounds[1]), height = vector_bound_to_int(v.bounds[3]);
        if (!vector_from_data) precise = false;
    }
    if (!vector_from_data) bbox_mode = 0, preload = true;
    if (!vector_from_data || precise) {
        bbox_left = vector_bound_to_int(v.bounds[0]), bbox_right = vector_bound_to_int(v.bounds[1]);
        bbox_top = vector_bound_to_int(v.bounds[2]), bbox_bottom = vector_bound_to_int(v.bounds[3]);
        xorigin = xorigin_arg, yorigin = yorigin_arg;
    }
    frame_count = v.frame_count;
    transparent = true;
    const int32_t corners[4][2] = {
        {bbox_right, bbox_top}, {bbox_left, bbox_bottom}, {bbox_right, bbox_bottom}, {bbox_left, bbox_top}};
    // The radius reaches from the origin to the farthest box corner: a 30 by 40 box with its
    // origin at a corner gives 50. The 64-bit differences below avoid overflow with extreme
    // bounds.
    float radius = 0;
    for (const auto& c : corners) {
        const float dx = float(int64_t(c[0]) - xorigin), dy = float(int64_t(c[1]) - yorigin);
        radius = std::max(radius, std::sqrt(dx * dx + dy * dy));
    }
    // As a float the limit is 2^31. Any radius below it fits int32_t; a larger one would not
    // convert, so it becomes INT32_MAX.
    cull_radius = radius < 2147483647.0f ? int32_t(radius) : INT32_MAX;
}

void CSprite::build_vector_masks() {
    free_masks();
    if (!vector_data || !precise || vector_data->masks.empty()) return;
    const int64_t size = int64_t(width) * height;
    const int64_t count = int64_t(vector_data->masks.size());
    // The sizes were checked when the data was read; the total stays within one large image.
    if (!image_limits::size_acceptable(width, height) || size * count > image_limits::kMaxPixels) return;
    allocate_masks(int32_t(count));
    for (size_t i = 0; i < masks.size(); ++i)
        vector_mask_expand(vector_data->masks[i].data(), vector_data->masks[i].size(), masks[i]);
    masks_built = true;
}

void CSprite::free_vector_data() {
    vector_data.reset();
}

// The pointer leads into vector_data and lasts no longer than it. If ids repeat, the first record
// counts, as in read_fill.
const VectorStyle* CSprite::find_vector_style(int32_t id) const {
    if (!vector_data) return nullptr;
    for (const VectorStyle& style : vector_data->styles)
        if (style.id == id) return &style;
    return nullptr;
}

bool CSprite::collision_shape(int32_t id, float x, float y, float xscale, float yscale, float angle, float px,
                              float py) const {
    // Tests the point against fill triangles only; lines do not count. A missing id, or a record
    // that is not a shape, is never hit.
    const VectorStyle* shape = find_vector_style(id);
    if (shape == nullptr || shape->type != 1 || shape->subshapes.empty()) return false;
    float scale[16], rotation[16], m[16];
    matrix_set_identity(scale);
    scale[0] = kTwipsToPixels * xscale, scale[5] = kTwipsToPixels * yscale;
    matrix_build_rotation_z(rotation, angle);
    matrix_multiply_4x4(m, scale, rotation);
    // Added after scaling and rotation, so x and y are where the shape's own origin lands.
    m[12] += x, m[13] += y;
    for (const VectorSubshape& sub : shape->subshapes)
        for (const VectorMesh& mesh : sub.meshes) {
            if (mesh.fill_style < 0 || mesh.triangles.empty()) continue;
            const size_t points = std::min(mesh.points.size() / 2, size_t(kVectorMaxPoints));
            auto at = [&](size_t i, float* out) {
                const float sx = mesh.points[i * 2], sy = mesh.points[i * 2 + 1];
                out[0] = m[0] * sx + m[4] * sy + m[12];
                out[1] = m[1] * sx + m[5] * sy + m[13];
            };
            for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
                float p[3][2];
                bool inside_table = true;
                for (int k = 0; k < 3; ++k) {
                    const size_t i = mesh.triangles[t + size_t(k)];
                    inside_table = inside_table && i < points;
                    if (inside_table) at(i, p[k]);
                }
                if (inside_table && point_in_triangle_direct(px, py, p[0][0], p[0][1], p[1][0], p[1][1],
                                                             p[2][0], p[2][1]) != 0)
                    return true;
            }
        }
    return false;
}

void CSprite::draw_shape_string(const char* /*text*/) const {
    // Shape strings draw nothing.
}
