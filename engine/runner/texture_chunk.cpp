#include "engine/runner/texture_chunk.h"

#include <algorithm>
#include <cstring>

#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/font/font_table.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"

namespace {

std::vector<TextureChunkEntry> g_textures;
std::vector<uint32_t> g_pageEntries;
// The texture record number each page entry held when the TPAG chunk was read, by list position.
std::vector<uint16_t> g_pageTexture;
const uint8_t* g_data = nullptr;

}  // namespace

bool Texture_CreateDeviceTextures() {
    if (!display_device_exists() || g_data == nullptr) return true;
    bool made = false;
    for (TextureChunkEntry& t : g_textures)
        if (t.texture < 0) {
            t.texture = GR_Texture_CreateFromChunkData(t.data, t.size);
            t.device = GR_Texture_GetDevice(t.texture);
            made = true;
        }
    if (!made) return true;
    // The entries are rewritten in the game data itself, which sprites, backgrounds and fonts
    // point into.
    auto* data = const_cast<uint8_t*>(g_data);
    for (size_t i = 0; i < g_pageEntries.size(); ++i) {
        const uint16_t number = g_pageTexture[i];
        if (number >= g_textures.size()) continue;
        const auto id = int16_t(g_textures[number].texture);
        std::memcpy(data + g_pageEntries[i] + gamedata::kPageEntryTextureAt, &id, sizeof id);
    }
    // Fonts read before the texture chunk keep copies of their page entries.
    for (int32_t i = 0; i < Font_Count(); ++i) {
        CFontPV* font = Font_Get(i);
        if (font == nullptr || !font->hasPage || font->pageEntry == 0) continue;
        std::memcpy(&font->page.texture, data + font->pageEntry + gamedata::kPageEntryTextureAt,
                    sizeof font->page.texture);
    }
    return true;
}

void Texture_FreeDeviceTextures() {
    // Only ids that still hold what this chunk made: a new texture table may have reused them.
    for (TextureChunkEntry& t : g_textures) {
        if (t.texture >= 0 && GR_Texture_GetDevice(t.texture) == t.device) GR_Texture_Free(t.texture);
        t.texture = -1;
        t.device = nullptr;
    }
}

void Texture_Reset() {
    Texture_FreeDeviceTextures();
    g_textures.clear();
    g_pageEntries.clear();
    g_pageTexture.clear();
    g_data = nullptr;
}

bool TexturePages_LoadChunk(ChunkReader& reader) {
    g_data = reader.Form().Data();
    g_pageEntries = reader.PointerList(reader.Start());
    g_pageTexture.clear();
    for (uint32_t entry : g_pageEntries) {
        if (!reader.Record(entry, gamedata::kPageEntrySize)) return false;
        g_pageTexture.push_back(reader.U16(entry + gamedata::kPageEntryTextureAt));
    }
    return reader.Ok();
}

bool Texture_LoadChunk(ChunkReader& reader) {
    g_textures.clear();
    g_data = reader.Form().Data();
    const std::vector<uint32_t> records = reader.PointerList(reader.Start());
    const bool layer = GameHeader().layerMode;
    std::vector<uint32_t> starts;
    for (uint32_t record : records) {
        if (!reader.Record(record, layer ? 12 : 8)) return false;
        TextureChunkEntry texture;
        uint32_t dataAt = 0;
        if (layer) {
            texture.extra = reader.U32(record + 4);
            if (texture.extra != 0) texture.flags |= 0x10;
            dataAt = reader.U32(record + 8);
        } else {
            dataAt = reader.U32(record + 4);
        }
        if (!reader.Span(dataAt, 0)) return false;
        texture.data = reader.Form().Data() + dataAt;
        starts.push_back(dataAt);
        g_textures.push_back(texture);
    }
    // A texture's data runs up to the next data start after it, else to the chunk's end.
    for (size_t i = 0; i < starts.size(); ++i) {
        uint32_t end = uint32_t(reader.End());
        for (uint32_t other : starts)
            if (other > starts[i]) end = std::min(end, other);
        g_textures[i].size = end - starts[i];
    }
    for (uint16_t& index : g_pageTexture)
        if (index >= g_textures.size()) DebugConsole.Output("what!!!!\n");
    if (reader.Ok()) Texture_CreateDeviceTextures();
    return reader.Ok();
}

const std::vector<TextureChunkEntry>& Texture_Records() {
    return g_textures;
}

const std::vector<uint32_t>& TexturePage_Entries() {
    return g_pageEntries;
}

uint16_t TexturePage_TextureIndex(uint32_t entryOffset) {
    for (size_t i = 0; i < g_pageEntries.size(); ++i)
        if (g_pageEntries[i] == entryOffset) return g_pageTexture[i];
    return 0xFFFF;
}

bool TexturePage_Read(uint32_t entryOffset, TexturePageEntry* out) {
    if (g_data == nullptr || out == nullptr) return false;
    for (uint32_t entry : g_pageEntries)
        if (entry == entryOffset) {
            std::memcpy(out, g_data + entry, sizeof(TexturePageEntry));
            return true;
        }
    return false;
}
