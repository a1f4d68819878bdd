/*
 * Fills the language tables in g_runner from a chunk that holds the keys first and then, per
 * language, a name, a region and one text per key. Texts are kept as pointers into the game data,
 * so they are valid only while that data stays loaded. Loading begins with a reset, so a failed or
 * empty load leaves no rows and the current index at -1, while a filled one selects index 0.
 */
#include "engine/runner/languages.h"

#include "engine/data/chunk_reader.h"
#include "engine/runner/runner_state.h"

namespace {

// A pointer to the text's characters in the game data, null for 0.
const char* text_pointer(ChunkReader& reader, size_t at) {
    const uint32_t characters = reader.U32(at);
    if (characters == 0) return nullptr;
    reader.TextAt(characters);
    return reader.Ok() ? reinterpret_cast<const char*>(reader.Form().Data() + characters) : nullptr;
}

}  // namespace

void Language_Reset() {
    g_runner.languages = LanguagesState{};
}

bool Language_LoadChunk(ChunkReader& reader) {
    Language_Reset();
    const size_t start = reader.Start();
    const int32_t languages = reader.I32(start + 4);
    const int32_t entries = reader.I32(start + 8);
    if (!reader.Ok()) return false;
    if (languages <= 0 || entries <= 0) return true;
    // Summed in 64 bits, so two large counts cannot wrap past the bounds check: 3 keys and 2
    // languages give 3 + 2 * (2 + 3) = 13 words.
    const uint64_t words = uint64_t(entries) + uint64_t(languages) * (2 + uint64_t(entries));
    if (!reader.Array(start + 12, words, 4)) return false;
    size_t at = start + 12;
    for (int32_t e = 0; e < entries; ++e, at += 4)
        g_runner.languages.keys.push_back(text_pointer(reader, at));
    for (int32_t l = 0; l < languages; ++l) {
        LanguageRecord record;
        record.name = text_pointer(reader, at);
        record.region = text_pointer(reader, at + 4);
        at += 8;
        for (int32_t e = 0; e < entries; ++e, at += 4) record.texts.push_back(text_pointer(reader, at));
        g_runner.languages.languages.push_back(std::move(record));
    }
    // Rows read before the failure are dropped, so no half-filled table stays behind.
    if (!reader.Ok()) {
        Language_Reset();
        return false;
    }
    g_runner.languages.current = 0;
    return true;
}

const std::vector<const char*>& Language_Keys() {
    return g_runner.languages.keys;
}

const std::vector<LanguageRecord>& Language_List() {
    return g_runner.languages.languages;
}

int32_t Language_Current() {
    return g_runner.languages.current;
}
