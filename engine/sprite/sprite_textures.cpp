// Frame textures of run-time sprites, and texture handles of frames.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/bitmap_loader.h"
#include "engine/graphics/pixel_transfer.h"

#include "engine/graphics/texture_table.h"
#include "engine/sprite/sprite.h"

// Each id goes back to -1 once released, so a repeated call, or create_textures calling this
// first, frees nothing twice.
void CSprite::free_textures() {
    for (int32_t& id : textures) {
        if (id >= 0) GR_Texture_Free(id);
        id = -1;
    }
}

void CSprite::create_textures() {
    free_textures();
    // Frames on shared texture pages get no textures of their own; the ids freed above stay -1.
    if (has_shared_page_entries()) return;
    textures.assign(size_t(frame_count), -1);
    for (int32_t i = 0; i < frame_count; ++i) {
        const CBitmap32* bitmap = size_t(i) < bitmaps.size() ? bitmaps[size_t(i)].get() : nullptr;
        const int id = bitmap != nullptr ? GR_Texture_CreateFromBitmap(bitmap) : -1;
        textures[size_t(i)] = id;
        if (id >= 0 && preload) GR_Texture_Preload(id);
    }
}

// What the result means depends on the sprite: with shared page entries it is the address of a
// TexturePageEntry, otherwise a texture table id. -1 stands for no texture, which is also the
// answer for kind 1.
intptr_t CSprite::get_texture_handle(int32_t frame) const {
    if (kind == 1 || frame_count <= 0) return -1;
    frame = wrap_frame(frame);
    if (has_shared_page_entries()) return reinterpret_cast<intptr_t>(page_entries[size_t(frame)]);
    return size_t(frame) < textures.size() ? textures[size_t(frame)] : -1;
}

bool CSprite::extract_bitmaps() {
    if (kind != 0) return false;
    bitmaps.clear();  // bitmap_count() counts the frames taken out so far
    for (int32_t i = 0; i < frame_count; ++i) {
        const TexturePageEntry* e = size_t(i) < page_entries.size() ? page_entries[size_t(i)] : nullptr;
        std::unique_ptr<TBitmap> frame = texture_page_read_image(e);
        // A frame that cannot be read ends the loop, with the earlier frames still in bitmaps.
        if (!frame) return false;
        bitmaps.push_back(std::make_unique<CBitmap32>(frame.get(), false, false, 1));
    }
    return true;
}
