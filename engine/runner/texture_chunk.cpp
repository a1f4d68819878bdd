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
#include "engine/runner/runner_state.h"

bool Texture_CreateDeviceTextures() {
    TextureChunkState& chunk = g_runner.texture_chunk;
    if (!display_device_exists() || chunk.data == nullptr) return true;
    bool made = false;
    for (TextureChunkEntry& t : chunk.textures)
        if (t.texture < 0) {
            t.texture = GR_Texture_CreateFromChunkData(t.data, t.size);
            t.device = GR_Texture_GetDevice(t.texture);
            made = true;
        }
    if (!made) return true;
    // The entries are rewritten in the game data itself, which sprites, backgrounds and fonts
    // point into.
    auto* data = const_cast<uint8_t*>(chunk.data);
    for (size_t i = 0; i < chunk.page_entries.size(); ++i) {
        const uint16_t number = chunk.page_texture[i];
        if (number >= chunk.textures.size()) continue;
        const auto id = int16_t(chunk.textures[number].texture);
        std::memcpy(data + chunk.page_entries[i] + gamedata::kPageEntryTextureAt, &id, sizeof id);
    }
    // Fonts read before the texture chunk keep copies of their page entries.
    for (int32_t i = 0; i < Font_Count(); ++i) {
        CFontPV* font = Font_Get(i);
        if (font == nullptr || !font->has_page || font->page_entry == 0) continue;
        std::memcpy(&font->page.texture, data + font->page_entry + gamedata::kPageEntryTextureAt,
                    sizeof font->page.texture);
    }
    return true;
}

void Texture_RestorePageEntries() {
    TextureChunkState& chunk = g_runner.texture_chunk;
    bool made = false;
    for (const TextureChunkEntry& t : chunk.textures) made = made || t.texture >= 0;
    // Only into game data the loader holds: chunks read from a caller's own bytes are the caller's
    // to give back, and those bytes may be gone.
    if (made && chunk.data != nullptr && g_runner.game_loader.data != nullptr) {
        auto* data = const_cast<uint8_t*>(chunk.data);
        for (size_t i = 0; i < chunk.page_entries.size() && i < chunk.page_texture.size(); ++i)
            std::memcpy(data + chunk.page_entries[i] + gamedata::kPageEntryTextureAt, &chunk.page_texture[i],
                        sizeof chunk.page_texture[i]);
    }
    // The game data is let go after this, and whoever holds it may free it: nothing here writes
    // into it or makes textures from it again.
    chunk.data = nullptr;
}

void Texture_FreeDeviceTextures() {
    // Only ids that still hold what this chunk made: a new texture table may have reused them.
    for (TextureChunkEntry& t : g_runner.texture_chunk.textures) {
        if (t.texture >= 0 && GR_Texture_GetDevice(t.texture) == t.device) GR_Texture_Free(t.texture);
        t.texture = -1;
        t.device = nullptr;
    }
}

void Texture_Reset() {
    Texture_FreeDeviceTextures();
    g_runner.texture_chunk = TextureChunkState{};
}

bool TexturePages_LoadChunk(ChunkReader& reader) {
    TextureChunkState& chunk = g_runner.texture_chunk;
    chunk.data = reader.Form().Data();
    chunk.page_entries = reader.PointerList(reader.Start());
    chunk.page_texture.clear();
    for (uint32_t entry : chunk.page_entries) {
        if (!reader.Record(entry, gamedata::kPageEntrySize)) return false;
        chunk.page_texture.push_back(reader.U16(entry + gamedata::kPageEntryTextureAt));
    }
    return reader.Ok();
}

bool Texture_LoadChunk(ChunkReader& reader) {
    TextureChunkState& chunk = g_runner.texture_chunk;
    chunk.textures.clear();
    chunk.data = reader.Form().Data();
    const std::vector<uint32_t> records = reader.PointerList(reader.Start());
    const bool layer = GameHeader().layer_mode;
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
        chunk.textures.push_back(texture);
    }
    // A texture's data runs up to the next data start after it, else to the chunk's end.
    for (size_t i = 0; i < starts.size(); ++i) {
        uint32_t end = uint32_t(reader.End());
        for (uint32_t other : starts)
            if (other > starts[i]) end = std::min(end, other);
        chunk.textures[i].size = end - starts[i];
    }
    for (uint16_t& index : chunk.page_texture)
        if (index >= chunk.textures.size()) DebugConsole.Output("what!!!!\n");
    if (reader.Ok()) Texture_CreateDeviceTextures();
    return reader.Ok();
}

const std::vector<TextureChunkEntry>& Texture_Records() {
    return g_runner.texture_chunk.textures;
}

const std::vector<uint32_t>& TexturePage_Entries() {
    return g_runner.texture_chunk.page_entries;
}

uint16_t TexturePage_TextureIndex(uint32_t entryOffset) {
    TextureChunkState& chunk = g_runner.texture_chunk;
    for (size_t i = 0; i < chunk.page_entries.size(); ++i)
        if (chunk.page_entries[i] == entryOffset) return chunk.page_texture[i];
    return 0xFFFF;
}

bool TexturePage_Read(uint32_t entryOffset, TexturePageEntry* out) {
    TextureChunkState& chunk = g_runner.texture_chunk;
    if (chunk.data == nullptr || out == nullptr) return false;
    for (uint32_t entry : chunk.page_entries)
        if (entry == entryOffset) {
            std::memcpy(out, chunk.data + entry, sizeof(TexturePageEntry));
            return true;
        }
    return false;
}
