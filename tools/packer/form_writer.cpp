/*
 * Lays out the chunks in two passes, since texts and positions are stored as absolute offsets that
 * depend on the sizes of the chunks before them. WriteForm first collects the distinct texts,
 * which fixes the string table's size, then computes where each chunk's data will start. After
 * that it builds the table, patches the placeholders the chunks recorded, and writes the headers
 * and bytes. No chunk may change size once the offsets are computed.
 */
#include "tools/packer/form_writer.h"

#include <map>
#include <stdexcept>

#include "engine/data/game_data_format.h"

namespace {

// Texts in order of first use across the chunks, deduplicated.
std::vector<std::string> CollectTexts(const std::vector<ChunkBuilder>& chunks,
                                      const std::vector<std::string>& leading) {
    std::vector<std::string> texts;
    std::map<std::string, size_t> seen;
    // Repeats are dropped here as well: leading texts a, a, b leave b at index 1, not 2.
    for (const std::string& text : leading)
        if (seen.emplace(text, texts.size()).second) texts.push_back(text);
    for (const ChunkBuilder& chunk : chunks)
        for (const auto& fixup : chunk.TextFixups())
            if (seen.emplace(fixup.text, texts.size()).second) texts.push_back(fixup.text);
    return texts;
}

}  // namespace

std::vector<uint8_t> WriteForm(std::vector<ChunkBuilder> chunks, const std::vector<std::string>& leading) {
    const std::vector<std::string> texts = CollectTexts(chunks, leading);

    // The string table's size is known before its offsets are: a count, the pointer list, then
    // each text as a length word, the characters and a NUL.
    size_t stringTableSize = 4 + 4 * texts.size();
    for (const std::string& text : texts) stringTableSize += 4 + text.size() + 1;

    std::vector<size_t> dataOffset(chunks.size());
    size_t offset = 8;
    size_t stringTableOffset = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        // Each chunk has an 8-byte header of tag and size before its data. If the first chunk
        // holds 20 bytes, its data starts at 16 and the next chunk's at 44.
        dataOffset[i] = offset + 8;
        const bool isStrings = chunks[i].Tag() == "STRG";
        if (isStrings) stringTableOffset = dataOffset[i];
        offset += 8 + (isStrings ? stringTableSize : chunks[i].Size());
    }
    // Checked before the offsets are narrowed to 32 bits, which would wrap silently beyond this.
    if (offset > UINT32_MAX) throw std::runtime_error("game data larger than 4 GiB");

    std::map<std::string, uint32_t> textOffset;  // of the characters
    {
        size_t at = stringTableOffset + 4 + 4 * texts.size();
        for (const std::string& text : texts) {
            textOffset[text] = uint32_t(at + 4);
            at += 4 + text.size() + 1;
        }
    }

    for (size_t i = 0; i < chunks.size(); ++i) {
        ChunkBuilder& chunk = chunks[i];
        if (chunk.Tag() == "STRG") {
            ChunkBuilder table("STRG");
            table.U32(uint32_t(texts.size()));
            // textOffset points at the characters, as text references need; the table's own list
            // points 4 bytes earlier, at the length word.
            for (const std::string& text : texts) table.U32(textOffset[text] - 4);
            for (const std::string& text : texts) {
                table.U32(uint32_t(text.size()));
                table.Raw(text.data(), text.size());
                table.U8(0);
            }
            chunk = std::move(table);
            continue;
        }
        // Without a STRG chunk stringTableOffset stays 0, a value no chunk's data can have, and
        // text references become 0.
        for (const auto& fixup : chunk.TextFixups())
            chunk.Patch32(fixup.at, stringTableOffset == 0 ? 0 : textOffset[fixup.text]);
        for (const auto& fixup : chunk.LocalFixups())
            chunk.Patch32(fixup.at, uint32_t(dataOffset[i] + fixup.position));
        for (const auto& fixup : chunk.ForeignFixups()) {
            size_t target = 0;
            while (target < chunks.size() && chunks[target].Tag() != fixup.tag) ++target;
            if (target == chunks.size())
                throw std::runtime_error(chunk.Tag() + " refers to missing chunk " + fixup.tag);
            chunk.Patch32(fixup.at, uint32_t(dataOffset[target] + fixup.position));
        }
    }

    std::vector<uint8_t> out;
    out.reserve(offset);
    auto put32 = [&out](uint32_t value) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
    };
    put32(gamedata::kFormTag);
    // The stored size leaves out the container's own 8-byte header.
    put32(uint32_t(offset - 8));
    for (const ChunkBuilder& chunk : chunks) {
        if (chunk.Tag().size() != 4) throw std::runtime_error("bad chunk tag " + chunk.Tag());
        put32(gamedata::MakeTag(chunk.Tag()));
        put32(uint32_t(chunk.Size()));
        out.insert(out.end(), chunk.Bytes().begin(), chunk.Bytes().end());
    }
    return out;
}
