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

void CSprite::free_textures() {
    for (int32_t& id : textures) {
        if (id >= 0) GR_Texture_Free(id);
        id = -1;
    }
}

void CSprite::create_textures() {
    free_textures();
    if (has_shared_page_entries()) return;
    textures.assign(size_t(frame_count), -1);
    for (int32_t i = 0; i < frame_count; ++i) {
        const CBitmap32* bitmap = size_t(i) < bitmaps.size() ? bitmaps[size_t(i)].get() : nullptr;
        const int id = bitmap != nullptr ? GR_Texture_CreateFromBitmap(bitmap) : -1;
        textures[size_t(i)] = id;
        if (id >= 0 && preload) GR_Texture_Preload(id);
    }
}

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
        DeviceTexture* texture = e != nullptr ? GR_Texture_GetDevice(e->texture) : nullptr;
        if (texture == nullptr || e->source_w == 0 || e->source_h == 0) return false;
        uint32_t* read =
            device_texture_read_pixels(texture, e->source_x, e->source_y, e->source_w, e->source_h);
        if (read == nullptr) return false;
        const int k = std::max(1, int(double(e->target_w) / e->source_w));
        const int w = std::max(1, e->bounding_w / k), h = std::max(1, e->bounding_h / k);
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
        const int left = e->target_x / k, top = e->target_y / k;
        // Rows and columns that would fall outside the full image are left out.
        for (int y = 0; y < e->source_h; ++y) {
            if (top + y < 0 || top + y >= h) continue;
            for (int x = 0; x < e->source_w; ++x)
                if (left + x >= 0 && left + x < w)
                    pixels[size_t(top + y) * size_t(w) + size_t(left + x)] =
                        read[size_t(y) * e->source_w + size_t(x)];
        }
        MemFree(read);
        const BitmapLoader loader(pixels.data(), w, h);
        std::unique_ptr<TBitmap> frame(loader.get_frame(0));
        if (!frame) return false;
        bitmaps.push_back(std::make_unique<CBitmap32>(frame.get(), false, false, 1));
    }
    return true;
}
