#include "engine/runner/texture_chunk.h"

#include <algorithm>
#include <cstring>

#include "engine/code/consoles.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/texture_page.h"
#include "engine/runner/chunk_reader.h"
#include "engine/runner/game_data_format.h"
#include "engine/runner/game_header.h"

// From the texture table (its header's record type shares this file's record name).
int GR_Texture_CreateFromChunkData(const uint8_t* data, size_t length);
void GR_Texture_Free(int id);

namespace {

std::vector<TextureRecord> g_textures;
std::vector<uint32_t> g_pageEntries;
// Rewritten texture index of each page entry, by list position: the game data stays unchanged.
std::vector<uint16_t> g_pageTexture;
const uint8_t* g_data = nullptr;
// Texture-table ids made for the records by Texture_CreateDeviceTextures.
std::vector<int> g_deviceTextures;

}  // namespace

bool Texture_CreateDeviceTextures() {
    if (!display_device_exists()) return true;
    Texture_FreeDeviceTextures();
    for (const TextureRecord& record : g_textures)
        g_deviceTextures.push_back(
            record.data != nullptr ? GR_Texture_CreateFromChunkData(record.data, record.size) : -1);
    // The page entries name their record; drawing reads the texture-table id in its place.
    for (size_t i = 0; i < g_pageEntries.size(); ++i) {
        const uint16_t index = g_pageTexture[i];
        const int id = index < g_deviceTextures.size() ? g_deviceTextures[index] : -1;
        const int16_t field = int16_t(id);
        std::memcpy(const_cast<uint8_t*>(g_data) + g_pageEntries[i] + gamedata::kPageEntryTextureAt, &field,
                    sizeof field);
    }
    return true;
}

void Texture_FreeDeviceTextures() {
    for (int id : g_deviceTextures)
        if (id >= 0) GR_Texture_Free(id);
    g_deviceTextures.clear();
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
    const std::vector<uint32_t> records = reader.PointerList(reader.Start());
    const bool layer = GameHeader().layerMode;
    std::vector<uint32_t> starts;
    for (uint32_t record : records) {
        if (!reader.Record(record, layer ? 12 : 8)) return false;
        TextureRecord texture;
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
    return reader.Ok();
}

const std::vector<TextureRecord>& Texture_Records() {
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
