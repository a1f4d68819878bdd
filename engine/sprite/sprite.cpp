/*
 * Turns sprite entries of the game data into CSprite objects and answers questions about their
 * size and frames. CSprite::Load first walks an entry through the ChunkReader to check it, then
 * load_from_chunk walks the same bytes again with plain pointers to fill the sprite, so the two
 * must agree on the layout. Page entries and packed masks read this way point into the game data,
 * which must outlive the sprite. Sprites made from bitmaps get page entries of their own through
 * create_page_entries.
 */
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/texture_page.h"
#include "engine/sprite/vector_sprite.h"

namespace {

constexpr size_t kHeaderSize = 60;  // up to and including the frame count

// Copies the bytes because the address may not be aligned for an int32_t.
int32_t ReadI32(const uint8_t* at) {
    int32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// A mask has one bit per pixel, with rows padded to whole bytes: 17 by 10 takes 3 bytes a row and
// 30 in all. Negative sizes would turn into huge ones, so Load refuses them beforehand.
size_t packed_mask_size(int32_t width, int32_t height) {
    return (size_t(width) + 7) / 8 * size_t(height);
}

// Checks the page-entry offsets of a frame list that lies in the chunk.
bool check_page_entries(ChunkReader& reader, size_t at, uint32_t count) {
    if (!reader.Array(at, count, 4)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = reader.U32(at + 4 * size_t(i));
        // Offset 0 is a frame without a page entry; load_from_chunk stores null for it.
        if (entry == 0) continue;
        if (!reader.InContainer(entry, gamedata::kPageEntrySize)) return false;
        // The loaders use these bytes in place as a TexturePageEntry, which needs an aligned
        // address.
        if (entry % alignof(TexturePageEntry) != 0) {
            reader.Fail("sprite page entry is misaligned");
            return false;
        }
    }
    return true;
}

// A vector entry: its page entries are checked here, its vector data by the vector reader.
std::unique_ptr<CSprite> load_vector(ChunkReader& reader, uint32_t offset, size_t at, bool layer) {
    if (!reader.Span(at, 4)) return nullptr;
    // From version 8 on, a page count and its offsets stand between the version and the vector
    // data: version at 0, count at 4, list at 8. The conditions run in that order, so the count is
    // checked to be present before it is read.
    if (reader.I32(at) >= 8 &&
        (!reader.Span(at + 4, 4) || !check_page_entries(reader, at + 8, reader.U32(at + 4))))
        return nullptr;
    auto sprite = std::make_unique<CSprite>();
    const uint8_t* base = reader.Form().Data();
    if (!sprite->load_from_chunk(base + offset, base, layer, reader.End() - offset)) {
        reader.Fail("sprite vector data is refused");
        return nullptr;
    }
    return sprite;
}

}  // namespace

// The radius is the distance from the origin to the farthest corner, rounded up so the circle
// covers the whole box. A 30 by 40 sprite with origin 0, 0 gives sqrt(900 + 1600) = 50; with its
// origin at 15, 20 it gives 25.
int32_t sprite_cull_radius(int32_t width, int32_t height, int32_t xorigin, int32_t yorigin) {
    const int32_t corners[4][2] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
    int32_t radius = 0;
    for (const auto& corner : corners) {
        // 64-bit products: sizes from the game data may be large.
        const int64_t dx = int64_t(corner[0]) - xorigin, dy = int64_t(corner[1]) - yorigin;
        // The squares and their sum are each rounded to float. Dropping a cast can move a root
        // across a whole number and change the radius by one.
        const float sum = float(double(float(dx * dx)) + double(float(dy * dy)));
        const float root = float(std::sqrt(double(sum)));
        const double up = std::ceil(double(root));
        // Converting a double beyond the int32_t range is undefined, so large values are capped.
        const int32_t r = up < 2147483647.0 ? int32_t(up) : INT32_MAX;
        if (r > radius) radius = r;
    }
    return radius;
}

CSprite::CSprite() {
    clear();
}

CSprite::~CSprite() {
    clear();
}

// When the entries are owned, page_entries holds pointers into owned_entries_ and is emptied
// before they are destroyed. Shared entries stay listed.
void CSprite::release_owned_entries() {
    if (owns_page_entries) page_entries.clear();
    owned_entries_.clear();
    owns_page_entries = false;
    owned_entry_count = 0;
}

// Runs in the constructor, in the destructor and at the start of load_from_chunk, so it has to
// work on a new sprite as well as a filled one.
void CSprite::clear() {
    free_vector_data();
    skeleton.reset();
    release_owned_entries();
    free_textures();
    bitmaps.clear();
    textures.clear();
    frame_count = 0;
    bbox_left = bbox_top = bbox_right = bbox_bottom = 0;
    width = height = 1;
    transparent = true;
    smooth = false;
    preload = true;
    bbox_mode = 0;
    precise = true;
    xorigin = yorigin = 0;
    page_entries.clear();
    free_masks();
    packed_mask_count = 0;
    // Just forgotten and not freed, as the packed masks lie in the game data.
    packed_masks = nullptr;
    name = nullptr;
    index = 0;
    kind = 0;
}

std::unique_ptr<CSprite> CSprite::Load(ChunkReader& reader, uint32_t offset) {
    if (!reader.Span(offset, kHeaderSize)) return nullptr;
    const int32_t width = reader.I32(offset + 4), height = reader.I32(offset + 8);
    if (width < 0 || height < 0) {
        reader.Fail("sprite size is negative");
        return nullptr;
    }
    const bool layer = GameHeader().layer_mode;
    int32_t frames = reader.I32(offset + 56);
    size_t at = offset + kHeaderSize;
    if (frames < -1) {
        reader.Fail("sprite frame count is negative");
        return nullptr;
    }
    // A count of -1 marks the longer header. With the entry at 1000 the kind is at 1064; in layer
    // mode the speed and its type follow at 1068 and 1072, the real frame count at 1076 and the
    // frame list at 1080.
    if (frames == -1) {
        if (!reader.Span(offset, kHeaderSize + (layer ? 20 : 12))) return nullptr;
        const int32_t kind = reader.I32(at + 4);
        if (kind == kSpriteKindSkeleton) return LoadSkeleton(reader, offset, at + (layer ? 16 : 8));
        if (kind == 1) return load_vector(reader, offset, at + (layer ? 16 : 8), layer);
        if (kind != 0) {
            reader.Fail("sprite kind is unknown");
            return nullptr;
        }
        at += layer ? 16 : 8;
        frames = 0;
        if (layer) frames = reader.I32(at), at += 4;
    }
    {
        // The extra element is the mask count that follows the frame list. The sum is made in 64
        // bits, so the largest frame count cannot overflow.
        if (frames < 0 || !reader.Array(at, uint64_t(frames) + 1, 4)) {
            if (reader.Ok()) reader.Fail("sprite frame count is negative");
            return nullptr;
        }
        if (!check_page_entries(reader, at, uint32_t(frames))) return nullptr;
        at += 4 * size_t(frames);
        const uint32_t masks = reader.U32(at);
        const size_t maskSize = packed_mask_size(width, height);
        // A sprite of zero width or height has masks of 0 bytes; counting 1 for each keeps the
        // mask count limited by the data present.
        if (!reader.Array(at + 4, masks, maskSize == 0 ? 1 : maskSize)) return nullptr;
    }
    auto sprite = std::make_unique<CSprite>();
    sprite->load_from_chunk(reader.Form().Data() + offset, reader.Form().Data(), layer);
    return reader.Ok() ? std::move(sprite) : nullptr;
}

// Outside the vector branch nothing is checked against length, so the entry must have passed the
// checks in Load first.
bool CSprite::load_from_chunk(const uint8_t* entry, const uint8_t* base, bool layer_model, size_t length) {
    clear();
    width = ReadI32(entry + 4);
    height = ReadI32(entry + 8);
    bbox_left = ReadI32(entry + 12);
    bbox_right = ReadI32(entry + 16);
    bbox_bottom = ReadI32(entry + 20);
    bbox_top = ReadI32(entry + 24);
    transparent = ReadI32(entry + 28) != 0;
    smooth = ReadI32(entry + 32) != 0;
    preload = ReadI32(entry + 36) != 0;
    bbox_mode = ReadI32(entry + 40);
    precise = ReadI32(entry + 44) != 0;
    xorigin = ReadI32(entry + 48);
    yorigin = ReadI32(entry + 52);
    frame_count = ReadI32(entry + 56);
    const uint8_t* at = entry + kHeaderSize;
    if (frame_count == -1) {
        kind = ReadI32(at + 4);
        at += 8;
        if (layer_model) {
            std::memcpy(&speed, at, 4);
            speed_type = ReadI32(at + 4);
            at += 8;
        }
        frame_count = 0;
        // Passes on the bytes left after the header, or 0 if the header already reaches past
        // length. In the layer model at is 76 bytes in, so a length of 100 leaves 24.
        if (kind == 1)
            return load_vector_entry(at, base, size_t(entry + length - std::min(at, entry + length)));
        if (kind == kSpriteKindSkeleton) return load_skeleton_entry(at);
        if (kind != 0) return true;  // an unknown kind is not read here
        if (layer_model) frame_count = ReadI32(at), at += 4;
    }
    page_entries.resize(size_t(frame_count));
    for (int32_t i = 0; i < frame_count; ++i) {
        const uint32_t offset = uint32_t(ReadI32(at + 4 * size_t(i)));
        page_entries[size_t(i)] =
            offset == 0 ? nullptr : reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(base + offset));
    }
    at += 4 * size_t(frame_count);
    const int32_t count = ReadI32(at);
    // With no masks the values from clear stay: a count of 0 and a null pointer.
    if (count >= 1) {
        packed_mask_count = count;
        packed_masks = at + 4;
    }
    cull_radius = sprite_cull_radius(width, height, xorigin, yorigin);
    return true;
}

bool CSprite::load_vector_entry(const uint8_t* at, const uint8_t* base, size_t length) {
    page_entries.clear();
    if (length < 4) return false;
    const int32_t version = ReadI32(at);
    at += 4, length -= 4;
    if (version >= 8) {
        if (length < 4) return false;
        const uint32_t count = uint32_t(ReadI32(at));
        // Multiplied in 64 bits because a count of 0x40000000 times 4 would wrap to 0 in 32 bits
        // and pass.
        if (uint64_t(count) * 4 > length - 4) return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t offset = uint32_t(ReadI32(at + 4 + 4 * size_t(i)));
            page_entries.push_back(
                offset == 0 ? nullptr
                            : reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(base + offset)));
        }
        // Steps over the count and the list together, 16 bytes for 3 entries, so the vector data
        // starts at the new position.
        at += 4 + 4 * size_t(count), length -= 4 + 4 * size_t(count);
    }
    vector_from_data = true;
    const bool loaded = load_vector_data(at, length, xorigin, yorigin);
    if (loaded) kind = 1;
    return loaded;
}

// Leaves shared entries as they are; otherwise it rebuilds one entry per bitmap. A null bitmap
// gets an entry of size 0, so entry numbers still match frame numbers.
void CSprite::create_page_entries() {
    if (has_shared_page_entries()) return;
    release_owned_entries();
    page_entries.clear();
    for (const auto& bitmap : bitmaps) {
        const size_t i = owned_entries_.size();
        const int16_t w = int16_t(bitmap ? bitmap->get_width() : 0),
                      h = int16_t(bitmap ? bitmap->get_height() : 0);
        // Keeps the low 16 bits of the texture number, or -1 for a bitmap without a texture.
        const int16_t texture = int16_t(i < textures.size() ? textures[i] & 0xFFFF : -1);
        owned_entries_.push_back(std::make_unique<TexturePageEntry>(
            TexturePageEntry{0, 0, uint16_t(w), uint16_t(h), 0, 0, w, h, w, h, texture}));
        // Each entry has its own allocation, so this pointer stays valid when owned_entries_
        // grows.
        page_entries.push_back(owned_entries_.back().get());
    }
    owns_page_entries = true;
    owned_entry_count = bitmap_count();
}

// Page entries are asked first, then vector bounds, then the bitmap's opaque area. A bad frame
// number or a frame without data gives an empty box.
SpriteBox CSprite::frame_region(int32_t frame) const {
    if (frame < 0 || frame >= frame_count) return {0, 0, 0, 0};
    if (!page_entries.empty()) {
        const TexturePageEntry* e = page_entries[size_t(frame)];
        if (e == nullptr) return {0, 0, 0, 0};
        // The right and bottom edges are the target position plus the source size: target_x 4 with
        // source_w 20 ends at 24.
        return {e->target_x, e->target_y, e->target_x + e->source_w, e->target_y + e->source_h};
    }
    if (kind == 1 && vector_data && size_t(frame) < vector_data->frames.size()) {
        const float* b = vector_data->frames[size_t(frame)].bounds;  // left, right, top, bottom
        // The box wants left, top, right, bottom, hence the index order 0, 2, 1, 3.
        return {vector_bound_to_int(b[0]), vector_bound_to_int(b[2]), vector_bound_to_int(b[1]),
                vector_bound_to_int(b[3])};
    }
    if (size_t(frame) >= bitmaps.size() || !bitmaps[size_t(frame)]) return {0, 0, 0, 0};
    const BitmapBounds b = bitmaps[size_t(frame)]->opaque_bounds();
    return {b.left, b.top, b.right, b.bottom};
}
