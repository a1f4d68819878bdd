/*
 * Builds background images from the game's data, from image files, from pixels or from plain
 * colours, and draws them. A background draws through its page entry when it has one and through
 * its own texture otherwise. The entry is either shared, pointing into the loaded game data, or
 * owned, built here to cover the whole of the background's own texture; page_entry_owned tells
 * which and decides whether it is deleted. Most image-making paths end in set_owned_bitmap, which
 * makes the texture first and then the entry that records its id. File data goes through format
 * detection, a decoder and load_pixels to reach that same point.
 */
#include "engine/background/background.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/bitmap_loader.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/png_decode.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/io/load_save.h"

namespace {

// A plain entry is five 32-bit words. With a tile set the header grows to 64 bytes, and the tile
// data starts right after it.
constexpr size_t kEntrySize = 20;
constexpr size_t kTileSetSize = 64;

// Copying the bytes allows a read from an address that is not 4-byte aligned. The value is taken
// in the machine's own byte order.
uint32_t ReadU32(const uint8_t* at) {
    uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

// The double constants make the arithmetic run in double, and only the result is rounded to float:
// 90 gives about 1.5708.
float to_radians(float degrees) {
    return float(degrees * 3.1415927410125732 / 180.0);
}

}  // namespace

// Does the bounds checking for load_from_chunk, which reads raw pointers without any. Returns null
// when the entry, its page entry or its tile data does not fit the container.
std::unique_ptr<CBackground> CBackground::Load(ChunkReader& reader, uint32_t offset) {
    if (!reader.Span(offset, kEntrySize)) return nullptr;
    const uint32_t entry = reader.U32(offset + 16);
    if (entry != 0) {
        if (!reader.InContainer(entry, gamedata::kPageEntrySize)) return nullptr;
        // load_from_chunk uses these bytes in place as a TexturePageEntry, so the offset must suit
        // that type's alignment.
        if (entry % alignof(TexturePageEntry) != 0) {
            reader.Fail("background page entry is misaligned");
            return nullptr;
        }
    }
    const bool layer = GameHeader().layer_mode;
    // The word at 20 lies just past the plain entry, so the longer span is checked before it is
    // read. A value above 1 means that tile fields follow.
    if (layer && reader.Span(offset, kEntrySize + 4) && reader.U32(offset + 20) > 1) {
        if (!reader.Span(offset, kTileSetSize)) return nullptr;
        // Multiplied in 64 bits so that two large 32-bit factors cannot wrap to a small size that
        // passes the check. For example, 48 tiles of 2 frames need 96 values, or 384 bytes after
        // the header.
        const uint64_t tiles = uint64_t(reader.U32(offset + 48)) * reader.U32(offset + 44);
        if (!reader.Array(offset + kTileSetSize, tiles, 4)) return nullptr;
    }
    if (!reader.Ok()) return nullptr;
    auto background = std::make_unique<CBackground>();
    background->load_from_chunk(reader.Form().Data() + offset, reader.Form().Data(), layer);
    return background;
}

// clear() reads texture and page_entry_owned, so both need their initial values before this body
// runs.
CBackground::CBackground() {
    clear();
}

CBackground::~CBackground() {
    clear();
}

// Valid only for an object made with new that no smart pointer still owns; the pointer is dead
// after the call.
void CBackground::destroy() {
    clear();
    delete this;
}

// Deletes an entry built by create_page_entry but merely forgets a shared one, whose memory
// belongs to the game data. Calling it again is harmless, since the pointer and the flag are both
// reset.
void CBackground::release_page_entry() {
    if (page_entry_owned) delete page_entry;
    page_entry = nullptr;
    page_entry_owned = false;
}

void CBackground::clear() {
    bitmap.reset();
    release_page_entry();
    free_texture();
    width = height = 0;
    transparent = smooth = preload = false;
    tile_width = tile_height = tile_border_x = tile_border_y = tile_columns = 0;
}

// Keeps pointers into the container's bytes for the page entry and the tile data, so those bytes
// must outlive the background. Offsets count from base, and an offset of 0 means no page entry. No
// bitmap or texture is made here.
bool CBackground::load_from_chunk(const uint8_t* entry, const uint8_t* base, bool layer_mode) {
    clear();
    transparent = ReadU32(entry + 4) != 0;
    smooth = ReadU32(entry + 8) != 0;
    preload = ReadU32(entry + 12) != 0;
    const uint32_t offset = ReadU32(entry + 16);
    if (offset != 0) {
        page_entry = reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(base + offset));
        width = page_entry->bounding_w;
        height = page_entry->bounding_h;
    }
    if (layer_mode && ReadU32(entry + 20) > 1) {
        tile_width = int32_t(ReadU32(entry + 24));
        tile_height = int32_t(ReadU32(entry + 28));
        tile_border_x = int32_t(ReadU32(entry + 32));
        tile_border_y = int32_t(ReadU32(entry + 36));
        tile_columns = int32_t(ReadU32(entry + 40));
        tile_frames = int32_t(ReadU32(entry + 44));
        tile_count = int32_t(ReadU32(entry + 48));
        tile_extra1 = ReadU32(entry + 56);
        tile_extra2 = ReadU32(entry + 60);
        tile_data = entry + kTileSetSize;
    }
    return true;
}

// The handle is the address of the page entry if there is one, else the texture id, which is -1
// when there is no texture.
intptr_t CBackground::get_texture_handle() const {
    return page_entry != nullptr ? reinterpret_cast<intptr_t>(page_entry) : texture;
}

// Replaces the texture with one made from the current bitmap, or leaves -1 without a bitmap. The
// id may change, so an owned page entry has to be rebuilt afterwards.
void CBackground::create_texture() {
    free_texture();
    texture = bitmap ? GR_Texture_CreateFromBitmap(bitmap.get()) : -1;
    if (preload && texture >= 0) GR_Texture_Preload(texture);
}

void CBackground::free_texture() {
    if (texture >= 0) GR_Texture_Free(texture);
    texture = -1;
}

// Leaves a shared entry in place, and the draws go on using it. Otherwise it builds an owned entry
// from the bitmap: a 64 by 32 bitmap gives source, target and bounding sizes of 64 by 32 at offset
// 0. It copies the texture id, so create_texture must run first.
void CBackground::create_page_entry() {
    if (page_entry != nullptr && !page_entry_owned) return;
    release_page_entry();
    if (!bitmap) return;
    const int16_t w = int16_t(bitmap->get_width()), h = int16_t(bitmap->get_height());
    page_entry = new TexturePageEntry{0, 0, uint16_t(w), uint16_t(h), 0, 0, w, h, w, h, int16_t(texture)};
    page_entry_owned = true;
}

void CBackground::draw(float x, float y) {
    if (page_entry != nullptr)
        GR_TexturePage_Draw(page_entry, x, y);
    else
        GR_Texture_Draw(texture, x, y);
}

void CBackground::draw_ext(float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                           float alpha) {
    const float radians = to_radians(angle);
    if (page_entry != nullptr)
        GR_TexturePage_DrawExt(page_entry, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
    else
        GR_Texture_DrawExt(texture, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
}

// Turns a wanted size into scales: a 64-wide background drawn 160 wide gets an xscale of 2.5. The
// early return also keeps the divisions away from a zero width or height.
void CBackground::draw_stretched_ext(float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return;
    draw_ext(x, y, w / float(width), h / float(height), 0, colour, alpha);
}

void CBackground::draw_part_ext(float left, float top, float w, float h, float x, float y, float xscale,
                                float yscale, uint32_t colour, float alpha) {
    if (page_entry != nullptr)
        GR_TexturePage_DrawPart(page_entry, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
    else
        GR_Texture_DrawPart(texture, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
}

bool CBackground::draw_general(float left, float top, float w, float h, float x, float y, float xscale,
                               float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                               float alpha) {
    const float radians = to_radians(angle);
    if (page_entry != nullptr)
        return GR_TexturePage_DrawGeneral(page_entry, left, top, w, h, x, y, xscale, yscale, radians, c1, c2,
                                          c3, c4, alpha);
    return GR_Texture_DrawGeneral(texture, left, top, w, h, x, y, xscale, yscale, radians, c1, c2, c3, c4,
                                  alpha);
}

void CBackground::draw_tiled_ext(float x, float y, float xscale, float yscale, bool tile_h, bool tile_v,
                                 float view_x, float view_y, float view_w, float view_h, uint32_t colour,
                                 float alpha) {
    if (page_entry != nullptr)
        GR_TexturePage_DrawTiled(page_entry, 0, 0, x, y, xscale, yscale, tile_h, tile_v, view_x, view_y,
                                 view_w, view_h, colour, alpha);
    else
        GR_Texture_DrawTiled(texture, 0, 0, x, y, xscale, yscale, tile_h, tile_v, view_x, view_y, view_w,
                             view_h, colour, alpha);
}

void CBackground::set_owned_bitmap(std::unique_ptr<CBitmap32> owned) {
    bitmap = std::move(owned);
    create_texture();
    create_page_entry();
}

// Common start of the create calls that take an image: clears the old contents and stores the
// flags. True tells the caller to go on and install its own pixels. False tells it to stop, either
// because there is no image, which leaves the background empty, or because a placeholder has been
// installed.
bool CBackground::begin_image(bool present, int32_t w, int32_t h, bool transparent_arg, bool smooth_arg,
                              bool preload_arg) {
    clear();
    transparent = transparent_arg;
    smooth = smooth_arg;
    preload = preload_arg;
    if (!present) return false;
    width = w;
    height = h;
    const int limit = device_texture_max_size();
    if (width <= limit && height <= limit) return true;
    DebugConsole.Output(
        "Error creating background: image width or height exceeds maximum texture size of %d\n", limit);
    // Each side is clamped by itself: with a limit of 4096, an image of 5000 by 300 becomes a
    // solid block of 4096 by 300.
    width = std::min(width, limit);
    height = std::min(height, limit);
    set_owned_bitmap(std::make_unique<CBitmap32>(width, height, 0xFFFF0000u));
    return false;
}

// Borrows the image, which stays the caller's to free. A null image still clears the background
// and sets its flags.
void CBackground::create_from_bitmap(TBitmap* image, bool transparent_arg, bool smooth_arg, bool preload_arg,
                                     bool keep_alpha) {
    if (!begin_image(image != nullptr, image != nullptr ? image->get_width() : 0,
                     image != nullptr ? image->get_height() : 0, transparent_arg, smooth_arg, preload_arg))
        return;
    set_owned_bitmap(std::make_unique<CBitmap32>(image, transparent, smooth, keep_alpha ? 1 : 0));
}

// Takes over the pixels, which are gone for the caller even when they are invalid or too large.
void CBackground::create_from_pixels(std::unique_ptr<CBitmap32> pixels, bool transparent_arg, bool smooth_arg,
                                     bool preload_arg) {
    const bool valid = pixels != nullptr && pixels->is_valid();
    if (!begin_image(valid, valid ? pixels->get_width() : 0, valid ? pixels->get_height() : 0,
                     transparent_arg, smooth_arg, preload_arg))
        return;
    if (transparent) {
        const auto [bytes, block] = pixels->get_pixels();
        // Sets the alpha byte of each pixel to full, so alpha already in the source does not mix
        // with what remove_background decides. Without the transparent flag the pixels keep their
        // alpha as given.
        for (size_t i = 0; i < bytes / 4; ++i) block[i] |= 0xFF000000u;
        pixels->remove_background();
        if (smooth) pixels->soften_edges();
    }
    set_owned_bitmap(std::move(pixels));
}

void CBackground::create_colour(int32_t w, int32_t h, uint32_t colour, bool preload_arg) {
    clear();
    preload = preload_arg;
    auto made = std::make_unique<CBitmap32>(w, h, colour);
    // The size is read back from the bitmap, so the stored width and height match what was really
    // made. It must be read before the move empties the pointer.
    width = made->get_width();
    height = made->get_height();
    set_owned_bitmap(std::move(made));
}

void CBackground::create_gradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind,
                                  bool preload_arg) {
    clear();
    preload = preload_arg;
    auto made = std::make_unique<CBitmap32>(w, h, colour1, colour2, kind);
    width = made->get_width();
    height = made->get_height();
    set_owned_bitmap(std::move(made));
}

// Copies the bitmap and makes a separate texture from it, so either background can be destroyed
// without hurting the other's. A shared page entry is passed on as a pointer; an owned one is
// rebuilt, because it names the other background's texture.
void CBackground::assign_from(const CBackground& other) {
    // Without this check, clear() would wipe the source before it is copied.
    if (&other == this) return;
    clear();
    width = other.width;
    height = other.height;
    transparent = other.transparent;
    smooth = other.smooth;
    preload = other.preload;
    const bool shared = other.page_entry != nullptr && !other.page_entry_owned;
    if (shared) page_entry = other.page_entry;
    if (other.bitmap) bitmap = std::make_unique<CBitmap32>(*other.bitmap);
    create_texture();
    if (!shared) create_page_entry();
}

// Gives a background drawn from a texture page a bitmap of its own, read from that page. Returns
// false if it already has one or if no image could be read, and changes nothing then.
bool CBackground::extract_bitmap() {
    if (bitmap) return false;
    std::unique_ptr<TBitmap> frame = texture_page_read_image(page_entry);
    if (!frame) return false;
    // The page's scale, kept for the new entry.
    const int k = std::max(1, int(page_entry->target_w / page_entry->source_w));
    const bool had_entry = page_entry != nullptr;
    // This has to come before set_owned_bitmap: create_page_entry would keep a shared entry, and
    // the draws would go on showing the old page.
    release_page_entry();  // a shared entry is dropped, not freed
    set_owned_bitmap(std::make_unique<CBitmap32>(frame.get(), false, false, 1));
    // The new entry starts at the bitmap's own size, so the old scale is applied again. With a
    // source 100 wide and a target 200 wide, k is 2, and a 100-wide bitmap is given a target and
    // bounding width of 200. The division drops fractions, so 150 over 100 gives 1.
    if (had_entry && page_entry != nullptr) {
        page_entry->target_w = int16_t(page_entry->target_w * k);
        page_entry->target_h = int16_t(page_entry->target_h * k);
        page_entry->bounding_w = page_entry->target_w;
        page_entry->bounding_h = page_entry->target_h;
    }
    return true;
}

// Both backgrounds need a bitmap, which extract_bitmap can supply for one that came from the game
// data. The texture is made anew because the changed alpha exists only in the bitmap until then.
void CBackground::set_alpha_from_background(const CBackground& other) {
    if (!bitmap || !other.bitmap) {
        DebugConsole.Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    bitmap->set_alpha_from(other.bitmap.get());
    create_texture();
    create_page_entry();
}

bool CBackground::load_from_file(const char* path, bool transparent_arg, bool smooth_arg, bool preload_arg,
                                 bool keep_alpha) {
    size_t size = 0;
    void* data = nullptr;
    if (path != nullptr) {
        // A save file takes precedence over a bundled file of the same path. The bundle is tried
        // when the save file is missing and also when loading it gave nothing.
        data = SaveFile_Exists(path) ? SaveFile_Load(path, &size) : nullptr;
        if (data == nullptr && BundleFile_Exists(path)) data = BundleFile_Load(path, &size);
    }
    free_texture();
    if (data != nullptr) {
        load_data(path, static_cast<const uint8_t*>(data), size, transparent_arg, smooth_arg, preload_arg,
                  keep_alpha);
        MemFree(data);
    }
    return true;
}

// The name serves only the failure message, so it may be null.
bool CBackground::load_data(const char* name, const uint8_t* data, size_t length, bool transparent_arg,
                            bool smooth_arg, bool preload_arg, bool keep_alpha) {
    if (decode_data(data, length, transparent_arg, smooth_arg, preload_arg, keep_alpha)) return true;
    DebugConsole.Output("Failed to decode background data in %s\n", name != nullptr ? name : "");
    return false;
}

bool CBackground::decode_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                              bool preload_arg, bool keep_alpha) {
    if (data == nullptr) return false;
    // The format is judged from the bytes, so a file's extension plays no part. Unrecognised data
    // returns false before the current contents are touched.
    switch (image_format_of(data, length)) {
        case ImageFormat::Jpeg:
            return load_jpeg_data(data, length, transparent_arg, smooth_arg, preload_arg, keep_alpha);
        case ImageFormat::Gif:
            return load_gif_data(data, length, transparent_arg, smooth_arg, preload_arg, keep_alpha);
        case ImageFormat::Png:
            return load_png_data(data, length, transparent_arg, smooth_arg, preload_arg, keep_alpha);
        case ImageFormat::Unknown:
            break;
    }
    return false;
}

bool CBackground::load_png_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                                bool preload_arg, bool keep_alpha) {
    int w = 0, h = 0;
    // The pixels are released through png_read_cleanup, not MemFree, so it is called on the
    // failure path too, and on success only after load_pixels has used them.
    const uint32_t* pixels = png_read_from_memory(data, length, &w, &h, false);
    if (pixels == nullptr || w <= 0 || h <= 0) {
        png_read_cleanup();
        return false;
    }
    load_pixels(pixels, w, h, transparent_arg, smooth_arg, preload_arg, keep_alpha);
    png_read_cleanup();
    return true;
}

bool CBackground::load_jpeg_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                                 bool preload_arg, bool keep_alpha) {
    int w = 0, h = 0;
    // Unlike the PNG reader, this one and the GIF reader return a buffer that the caller frees
    // with MemFree.
    uint32_t* pixels = jpeg_read_from_memory(data, length, &w, &h);
    if (pixels == nullptr) return false;
    load_pixels(pixels, w, h, transparent_arg, smooth_arg, preload_arg, keep_alpha);
    MemFree(pixels);
    return true;
}

bool CBackground::load_gif_data(const uint8_t* data, size_t length, bool transparent_arg, bool smooth_arg,
                                bool preload_arg, bool keep_alpha) {
    int w = 0, h = 0;
    uint32_t* pixels = gif_read_from_memory(data, length, &w, &h);
    if (pixels == nullptr) return false;
    load_pixels(pixels, w, h, transparent_arg, smooth_arg, preload_arg, keep_alpha);
    MemFree(pixels);
    return true;
}

// Joins the three decoders to create_from_bitmap. Only frame 0 is taken, so an animated GIF shows
// its first picture. The frame is owned here and freed on return, after the background has built
// its own bitmap from it.
bool CBackground::load_pixels(const uint32_t* pixels, int32_t w, int32_t h, bool transparent_arg,
                              bool smooth_arg, bool preload_arg, bool keep_alpha) {
    const BitmapLoader loader(pixels, w, h);
    std::unique_ptr<TBitmap> image(loader.get_frame(0));
    create_from_bitmap(image.get(), transparent_arg, smooth_arg, preload_arg, keep_alpha);
    return true;
}
