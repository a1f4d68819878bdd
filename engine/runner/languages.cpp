#include "engine/runner/languages.h"

#include "engine/data/chunk_reader.h"

namespace {

std::vector<const char*> g_keys;
std::vector<LanguageRecord> g_languages;
int32_t g_current = -1;

// A pointer to the text's characters in the game data, null for 0.
const char* TextPointer(ChunkReader& reader, size_t at) {
    const uint32_t characters = reader.U32(at);
    if (characters == 0) return nullptr;
    reader.TextAt(characters);
    return reader.Ok() ? reinterpret_cast<const char*>(reader.Form().Data() + characters) : nullptr;
}

}  // namespace

void Language_Reset() {
    g_keys.clear();
    g_languages.clear();
    g_current = -1;
}

bool Language_LoadChunk(ChunkReader& reader) {
    Language_Reset();
    const size_t start = reader.Start();
    const int32_t languages = reader.I32(start + 4);
    const int32_t entries = reader.I32(start + 8);
    if (!reader.Ok()) return false;
    if (languages <= 0 || entries <= 0) return true;
    const uint64_t words = uint64_t(entries) + uint64_t(languages) * (2 + uint64_t(entries));
    if (!reader.Array(start + 12, words, 4)) return false;
    size_t at = start + 12;
    for (int32_t e = 0; e < entries; ++e, at += 4) g_keys.push_back(TextPointer(reader, at));
    for (int32_t l = 0; l < languages; ++l) {
        LanguageRecord record;
        record.name = TextPointer(reader, at);
        record.region = TextPointer(reader, at + 4);
        at += 8;
        for (int32_t e = 0; e < entries; ++e, at += 4) record.texts.push_back(TextPointer(reader, at));
        g_languages.push_back(std::move(record));
    }
    if (!reader.Ok()) {
        Language_Reset();
        return false;
    }
    g_current = 0;
    return true;
}

const std::vector<const char*>& Language_Keys() {
    return g_keys;
}

const std::vector<LanguageRecord>& Language_List() {
    return g_languages;
}

int32_t Language_Current() {
    return g_current;
}
