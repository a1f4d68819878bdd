/*
 * Parses the chunk's pairs of name and entry offsets into a list that lookups walk in file order.
 * The entries point straight into the container's bytes, so that memory must outlive the list.
 */
#include "engine/graphics/embedded_image_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/chunk_reader.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/texture_page.h"

namespace {}  // namespace

bool EmbeddedImages_LoadChunk(ChunkReader& reader) {
    g_graphics.embedded_images.clear();
    const size_t start = reader.Start();
    if (reader.U32(start) != 1) return false;
    const uint32_t count = reader.U32(start + 4);
    // Checking that count pairs of 8 bytes fit comes before the vector is sized, so a damaged
    // count cannot cause a huge allocation.
    if (!reader.Array(start + 8, count, 8)) return false;
    const FormContainer& form = reader.Form();
    std::vector<EmbeddedImage> images(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Pair 2, for example, has its name offset at start + 24 and its entry offset at start +
        // 28.
        const uint32_t name_at = reader.U32(start + 8 + 8 * size_t(i));
        const uint32_t entry_at = reader.U32(start + 12 + 8 * size_t(i));
        EmbeddedImage& image = images[i];
        if (name_at != 0) image.name = reader.TextAt(name_at);
        // An entry that does not fit in the data fails the chunk rather than being read past the end.
        if (entry_at != 0 && reader.InContainer(entry_at, sizeof(TexturePageEntry)))
            image.entry = reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(form.Data() + entry_at));
    }
    // The list is replaced only after every read succeeded; a failed load leaves it empty.
    if (!reader.Ok()) return false;
    g_graphics.embedded_images = std::move(images);
    return true;
}

// An image stored with entry offset 0 also yields null, even though its name matched.
TexturePageEntry* EmbeddedImage_Find(const char* name, bool contains) {
    if (name == nullptr) return nullptr;
    for (const EmbeddedImage& image : g_graphics.embedded_images) {
        const bool match = contains ? image.name.find(name) != std::string::npos : image.name == name;
        if (match) return image.entry;
    }
    return nullptr;
}

int EmbeddedImage_Count() {
    return int(g_graphics.embedded_images.size());
}

void EmbeddedImages_Clear() {
    g_graphics.embedded_images.clear();
}
