// Run-time sprite creation and editing: frames become the sprite's own 32-bit bitmaps.
#include <strings.h>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/bitmap_loader.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/png_decode.h"
#include "engine/io/load_save.h"
#include "engine/sprite/sprite.h"

namespace {

// Turns decoded images, bitmaps and grabbed copies into the sprite's own 32-bit frames. File
// loading picks a decoder by format and passes the pixels to load_from_pixels, which either cuts a
// strip or takes the loader's separate frames. Single-frame creation, appending and merging fill
// `bitmaps` directly. These paths end in finish_bitmaps, which rebuilds what is derived from the
// frames, so size, frame count and bitmaps must be set before it. Only a keep_alpha of exactly 1
// keeps the source alpha.
std::unique_ptr<CBitmap32> Convert(TBitmap* bitmap, bool removeback, bool smooth, int32_t keep_alpha) {
    return std::make_unique<CBitmap32>(bitmap, removeback, smooth, keep_alpha == 1 ? 1 : 0);
}

// A grabbed copy as a frame: alpha kept (keep_alpha 1) or made opaque, then the background keyed
// out and the edges softened as for a loaded image.
std::unique_ptr<CBitmap32> Prepare(const CBitmap32& source, bool removeback, bool smooth,
                                   int32_t keep_alpha) {
    auto frame = std::make_unique<CBitmap32>(source);
    // Alpha is forced before the background is keyed out; done afterwards, it would make the
    // removed pixels opaque again. The size is in bytes, hence the division by four, and
    // 0x00112233 becomes 0xFF112233.
    if (keep_alpha != 1 && frame->is_valid()) {
        auto [size, pixels] = frame->get_pixels();
        for (size_t i = 0; i < size / 4; ++i) pixels[i] |= 0xFF000000u;
    }
    if (removeback && frame->is_valid()) {
        frame->remove_background();
        // Softening only follows background removal, so smooth without removeback has no effect
        // here.
        if (smooth) frame->soften_edges();
    }
    return frame;
}

}  // namespace

// Rebuilds all derived data from the current bitmaps, for the whole sprite and not just a new
// frame. Callers set bbox_mode, precise and the frame size beforehand.
void CSprite::finish_bitmaps() {
    create_textures();
    create_page_entries();
    compute_bbox();
    build_precise_masks();
}

bool CSprite::load_from_file(const char* path, int32_t frames, bool precise_arg, bool transparent_arg,
                             bool smooth_arg, bool /*preload*/, int32_t xorigin_arg, int32_t yorigin_arg,
                             int32_t keep_alpha) {
    if (path == nullptr) return false;
    // A skeleton file is tried first, and success there skips the image path altogether.
    if (load_skeleton_file(path)) return true;
    size_t size = 0;
    // The save area wins over the bundle, so a saved file replaces a bundled one of the same name.
    // If the saved file exists but can't be loaded, data stays null and the bundle is tried next.
    void* data = SaveFile_Exists(path) ? SaveFile_Load(path, &size) : nullptr;
    if (data == nullptr && BundleFile_Exists(path)) data = BundleFile_Load(path, &size);
    if (data == nullptr) return false;
    const bool loaded = load_image_data(static_cast<const uint8_t*>(data), size, frames, precise_arg,
                                        transparent_arg, smooth_arg, xorigin_arg, yorigin_arg, keep_alpha);
    // The file buffer is owned here and released whether or not decoding worked.
    MemFree(data);
    return loaded;
}

// The PNG decoder is both the default for other formats and the second try when the JPEG or GIF
// decoder fails. An image that no decoder accepts leaves the sprite as it was, because clearing
// happens only once pixels are available.
bool CSprite::load_image_data(const uint8_t* bytes, size_t size, int32_t frames, bool precise_arg,
                              bool transparent_arg, bool smooth_arg, int32_t xorigin_arg, int32_t yorigin_arg,
                              int32_t keep_alpha) {
    bool loaded = false;
    const ImageFormat format = image_format_of(bytes, size);
    if (format == ImageFormat::Jpeg)
        loaded = load_jpeg_data(bytes, size, frames, precise_arg, transparent_arg, smooth_arg, xorigin_arg,
                                yorigin_arg, keep_alpha);
    else if (format == ImageFormat::Gif)
        loaded = load_gif_data(bytes, size, frames, precise_arg, transparent_arg, smooth_arg, xorigin_arg,
                               yorigin_arg, keep_alpha);
    if (!loaded)
        loaded = load_png_data(bytes, size, frames, precise_arg, transparent_arg, smooth_arg, xorigin_arg,
                               yorigin_arg, keep_alpha);
    return loaded;
}

// The decoded pixels belong to the PNG reader and last until png_read_cleanup, so the frames must
// be built before that call. The failure path cleans up as well.
bool CSprite::load_png_data(const uint8_t* data, size_t length, int32_t frames, bool precise_arg,
                            bool transparent_arg, bool smooth_arg, int32_t xorigin_arg, int32_t yorigin_arg,
                            int32_t keep_alpha) {
    int w = 0, h = 0;
    const uint32_t* pixels = png_read_from_memory(data, length, &w, &h, false);
    if (pixels == nullptr || w <= 0 || h <= 0) {
        png_read_cleanup();
        return false;
    }
    load_from_pixels(pixels, w, h, frames, precise_arg, transparent_arg, smooth_arg, xorigin_arg, yorigin_arg,
                     keep_alpha);
    png_read_cleanup();
    return true;
}

// Here the decoder hands over the pixel block, so it is freed with MemFree after the frames are
// built, unlike the PNG path, where the reader keeps it.
bool CSprite::load_jpeg_data(const uint8_t* data, size_t length, int32_t frames, bool precise_arg,
                             bool transparent_arg, bool smooth_arg, int32_t xorigin_arg, int32_t yorigin_arg,
                             int32_t keep_alpha) {
    int w = 0, h = 0;
    uint32_t* pixels = jpeg_read_from_memory(data, length, &w, &h);
    if (pixels == nullptr) return false;
    load_from_pixels(pixels, w, h, frames, precise_arg, transparent_arg, smooth_arg, xorigin_arg, yorigin_arg,
                     keep_alpha);
    MemFree(pixels);
    return true;
}

// The decoder reports one pixel block with one width and height, and no frame count; the caller's
// `frames` is passed on as for the other formats.
bool CSprite::load_gif_data(const uint8_t* data, size_t length, int32_t frames, bool precise_arg,
                            bool transparent_arg, bool smooth_arg, int32_t xorigin_arg, int32_t yorigin_arg,
                            int32_t keep_alpha) {
    int w = 0, h = 0;
    uint32_t* pixels = gif_read_from_memory(data, length, &w, &h);
    if (pixels == nullptr) return false;
    load_from_pixels(pixels, w, h, frames, precise_arg, transparent_arg, smooth_arg, xorigin_arg, yorigin_arg,
                     keep_alpha);
    MemFree(pixels);
    return true;
}

// When the loader brings its own frames, both `frames` and keep_alpha are ignored. The pixels are
// borrowed and must stay valid until this returns.
bool CSprite::load_from_pixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise_arg,
                               bool transparent_arg, bool smooth_arg, int32_t xorigin_arg,
                               int32_t yorigin_arg, int32_t keep_alpha) {
    const BitmapLoader loader(pixels, w, h);
    if (loader.has_frames())
        load_frames_from_loader(loader, transparent_arg, smooth_arg);
    else
        LoadStrip(loader, transparent_arg, smooth_arg, frames, keep_alpha);
    // Set after loading because both loading routines call clear() on the way; finish_bitmaps
    // comes last, once the settings are in place.
    xorigin = xorigin_arg;
    yorigin = yorigin_arg;
    bbox_mode = 0;
    preload = true;
    precise = precise_arg;
    finish_bitmaps();
    return true;
}

void CSprite::LoadStrip(const IBitmapLoader& loader, bool transparent_arg, bool smooth_arg, int32_t frames,
                        int32_t keep_alpha) {
    // The loader hands over the frame bitmap, so the unique_ptr frees it on every exit.
    std::unique_ptr<TBitmap> image(loader.get_frame(0));
    clear();
    transparent = transparent_arg;
    smooth = smooth_arg;
    if (!image) {
        DebugConsole.Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return;
    }
    if (frames < 1) frames = 1;
    frame_count = frames;
    // Integer division drops leftover columns: a strip 100 wide with 3 frames gives frames 33 wide
    // starting at 0, 33 and 66, and column 99 is unused.
    width = image->get_width() / frames;
    height = image->get_height();
    // The strip is converted as a whole before it is cut, so background removal and smoothing see
    // the full image rather than each frame alone. With keep_alpha 1 both are switched off,
    // although the transparent and smooth fields still record what was asked for.
    const std::unique_ptr<CBitmap32> whole = keep_alpha == 1 ? Convert(image.get(), false, false, 1)
                                                             : Convert(image.get(), transparent, smooth, 0);
    // Released before the frames are cut, so the source image and the frame copies are not in
    // memory together.
    image.reset();
    for (int32_t i = 0; i < frame_count; ++i)
        bitmaps.push_back(std::make_unique<CBitmap32>(*whole, i * width, 0, width, height));
}

// The sprite takes its size from frame 0; later frames are not resized here. A frame the loader
// can't supply becomes an empty bitmap, so that positions in `bitmaps` still match frame numbers.
void CSprite::load_frames_from_loader(const IBitmapLoader& loader, bool transparent_arg, bool smooth_arg) {
    clear();
    transparent = transparent_arg;
    smooth = smooth_arg;
    frame_count = loader.get_frame_count();
    for (int32_t i = 0; i < frame_count; ++i) {
        std::unique_ptr<TBitmap> frame(loader.get_frame(i));
        if (frame && i == 0) width = frame->get_width(), height = frame->get_height();
        bitmaps.push_back(frame ? Convert(frame.get(), transparent, smooth, 0)
                                : std::make_unique<CBitmap32>());
    }
}

// Clears first, so a null bitmap leaves the sprite empty. The bitmap stays the caller's and is not
// freed here.
void CSprite::create_from_bitmap(TBitmap* bitmap, bool precise_arg, bool transparent_arg, bool smooth_arg,
                                 bool preload_arg, int32_t xorigin_arg, int32_t yorigin_arg,
                                 int32_t keep_alpha) {
    clear();
    if (bitmap == nullptr) return;
    set_single_frame(Convert(bitmap, transparent_arg, smooth_arg, keep_alpha), precise_arg, transparent_arg,
                     smooth_arg, preload_arg, xorigin_arg, yorigin_arg);
}

// The sprite is cleared before the source is read, so `bitmap` must not be one of this sprite's
// own frames. An invalid source leaves the sprite empty.
void CSprite::create_from_bitmap32(const CBitmap32& bitmap, bool precise_arg, bool transparent_arg,
                                   bool smooth_arg, bool preload_arg, int32_t xorigin_arg,
                                   int32_t yorigin_arg, int32_t keep_alpha) {
    clear();
    if (!bitmap.is_valid()) return;
    set_single_frame(Prepare(bitmap, transparent_arg, smooth_arg, keep_alpha), precise_arg, transparent_arg,
                     smooth_arg, preload_arg, xorigin_arg, yorigin_arg);
}

// Expects a cleared sprite, since it sets the count to 1 and appends. The size is read from the
// frame before it is moved into `bitmaps`.
void CSprite::set_single_frame(std::unique_ptr<CBitmap32> frame, bool precise_arg, bool transparent_arg,
                               bool smooth_arg, bool preload_arg, int32_t xorigin_arg, int32_t yorigin_arg) {
    frame_count = 1;
    width = frame->get_width();
    height = frame->get_height();
    transparent = transparent_arg;
    smooth = smooth_arg;
    preload = preload_arg;
    precise = precise_arg;
    xorigin = xorigin_arg;
    yorigin = yorigin_arg;
    bbox_mode = 0;
    bitmaps.push_back(std::move(frame));
    finish_bitmaps();
}

// A null bitmap changes nothing, in contrast to create_from_bitmap. The transparent and smooth
// arguments shape only the new frame; the sprite's own fields keep their values.
void CSprite::add_frame_from_bitmap(TBitmap* bitmap, bool transparent_arg, bool smooth_arg,
                                    int32_t keep_alpha) {
    if (bitmap == nullptr) return;
    append_frame(Convert(bitmap, transparent_arg, smooth_arg, keep_alpha));
}

void CSprite::add_frame_from_bitmap32(const CBitmap32& bitmap, bool transparent_arg, bool smooth_arg,
                                      int32_t keep_alpha) {
    if (!bitmap.is_valid()) return;
    append_frame(Prepare(bitmap, transparent_arg, smooth_arg, keep_alpha));
}

void CSprite::append_frame(std::unique_ptr<CBitmap32> frame) {
    // Frames without bitmaps exist only as drawing data, and rebuilding from `bitmaps` would lose
    // them, so the call is refused before anything changes.
    if (frame_count > 0 && bitmap_count() == 0) {
        ShowRuntimeError("sprite_add_from_surface() requires the destination sprite to have been duplicated",
                         false);
        return;
    }
    // The first frame decides the sprite's size; later ones are resized to it, so a 64 by 16 image
    // added to a 32 by 32 sprite becomes 32 by 32.
    if (frame_count == 0) width = frame->get_width(), height = frame->get_height();
    ++frame_count;
    bitmaps.push_back(std::move(frame));
    // The owned entries are released before the list is emptied; the other order would drop the
    // pointers needed to release them.
    release_owned_entries();
    page_entries.clear();
    bitmaps.back()->resize(width, height);
    finish_bitmaps();
}

void CSprite::merge(const CSprite& other) {
    if (frame_count == 0) width = other.width, height = other.height;
    bool failed = false;
    // Both sprites are checked before returning, so two missing duplicates give two messages.
    if (bitmaps.empty()) {
        ShowRuntimeError("sprite_merge() requires the destination sprite to have been duplicated", false);
        failed = true;
    }
    if (other.bitmaps.empty()) {
        ShowRuntimeError("sprite_merge() requires the source sprite to have been duplicated", false);
        failed = true;
    }
    if (failed) return;
    // frame_count changes only after the loop, so merging a sprite with itself ends: with 3 frames
    // the bound stays 3 while `bitmaps` grows to 6.
    for (int32_t i = 0; i < other.frame_count && size_t(i) < other.bitmaps.size(); ++i) {
        auto copy = std::make_unique<CBitmap32>(*other.bitmaps[size_t(i)]);
        copy->resize(width, height);
        bitmaps.push_back(std::move(copy));
    }
    frame_count = bitmap_count();
    finish_bitmaps();
}

void CSprite::set_alpha_from_sprite(const CSprite& other) {
    // Also keeps the remainder below from dividing by zero.
    if (other.frame_count <= 0) return;
    if (has_shared_page_entries()) {
        ShowRuntimeError(
            "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (other.has_shared_page_entries()) {
        ShowRuntimeError("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated",
                         false);
        return;
    }
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        // Source frames repeat when there are fewer of them: five frames with a two-frame source
        // take alpha from 0, 1, 0, 1, 0.
        const size_t source = i % size_t(other.frame_count);
        if (bitmaps[i] && source < other.bitmaps.size())
            bitmaps[i]->set_alpha_from(other.bitmaps[source].get());
    }
    // Only the drawing data is rebuilt. This method calls neither compute_bbox nor
    // build_precise_masks.
    create_textures();
    create_page_entries();
}

void CSprite::assign_from(const CSprite& other) {
    // The self test must come before clear(), which would otherwise wipe the source. A source of
    // another kind leaves this sprite unchanged.
    if (other.kind != 0 || &other == this) return;
    clear();
    width = other.width, height = other.height;
    bbox_left = other.bbox_left, bbox_top = other.bbox_top;
    bbox_right = other.bbox_right, bbox_bottom = other.bbox_bottom;
    transparent = other.transparent, smooth = other.smooth, preload = other.preload;
    bbox_mode = other.bbox_mode, precise = other.precise;
    xorigin = other.xorigin, yorigin = other.yorigin;
    frame_count = other.frame_count;
    cull_radius = other.cull_radius;
    // Shared entries are copied as pointers, so both sprites refer to the same ones; otherwise
    // this sprite creates its own below.
    if (other.has_shared_page_entries()) page_entries = other.page_entries;
    // Pixels are copied in full, so later edits to one sprite don't reach the other. Null slots
    // become empty bitmaps, which keeps the numbering.
    for (const auto& bitmap : other.bitmaps)
        bitmaps.push_back(bitmap ? std::make_unique<CBitmap32>(*bitmap) : std::make_unique<CBitmap32>());
    create_textures();
    if (!other.has_shared_page_entries()) create_page_entries();
    // Masks are rebuilt from the copied frames; the bounding box was copied above and needs no
    // computing.
    build_precise_masks();
}

// The frame number is not wrapped, unlike in the drawing routines: frame 4 of a four-frame sprite
// gives null, as does an empty slot or another kind of sprite.
TBitmap* CSprite::get_frame_bitmap(int32_t frame) const {
    if (kind != 0 || frame < 0 || frame >= frame_count || size_t(frame) >= bitmaps.size() ||
        !bitmaps[size_t(frame)])
        return nullptr;
    return bitmaps[size_t(frame)]->to_tbitmap();
}
