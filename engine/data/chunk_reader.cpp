/*
 * Reads numbers, texts and pointer lists from one chunk after checking their bounds. The reads
 * inside the chunk go through Span or Array, while texts are looked up in the whole container. The
 * first failure is stored in error_; from then on each check returns false and the numeric reads
 * give 0.
 */
#include "engine/data/chunk_reader.h"

#include <cstring>

#include "engine/data/game_data_format.h"

// Keeps a reference to the container, which must outlive the reader. A chunk header at 8 with
// length 20 gives data from 16 up to, but not including, 36.
ChunkReader::ChunkReader(const FormContainer& form, const FormChunk& chunk)
    : form_(form),
      start_(size_t(chunk.offset) + gamedata::kChunkHeaderSize),
      end_(start_ + chunk.length),
      tag_(gamedata::TagText(chunk.tag)) {}

void ChunkReader::Fail(const std::string& message) {
    if (error_.empty()) error_ = tag_ + ": " + message;
}

bool ChunkReader::Span(size_t offset, size_t size) {
    if (!Ok()) return false;
    // Subtracting from end_ avoids the wrap that offset + size could have. With data from 16 to
    // 36, 4 bytes at 34 fail because only 2 remain.
    if (offset < start_ || offset > end_ || size > end_ - offset) {
        Fail(std::to_string(size) + " bytes at offset " + std::to_string(offset) + " lie outside the chunk");
        return false;
    }
    return true;
}

bool ChunkReader::Array(size_t offset, uint64_t count, size_t elementSize) {
    if (!Ok()) return false;
    // The product is 64-bit, so a 32-bit count read from the data cannot wrap it: 0xFFFFFFFF
    // elements of 4 bytes are compared as 17179869180.
    if (offset < start_ || offset > end_ || count * elementSize > end_ - offset) {
        Fail("count " + std::to_string(count) + " at offset " + std::to_string(offset) +
             " runs past the chunk");
        return false;
    }
    return true;
}

bool ChunkReader::InContainer(size_t offset, size_t size) {
    if (!Ok()) return false;
    if (offset > form_.Size() || size > form_.Size() - offset) {
        Fail(std::to_string(size) + " bytes at offset " + std::to_string(offset) +
             " lie outside the container");
        return false;
    }
    return true;
}

const uint8_t* ChunkReader::At(size_t offset, size_t size) {
    return Span(offset, size) ? form_.Data() + offset : nullptr;
}

uint32_t ChunkReader::U32(size_t offset) {
    const uint8_t* bytes = At(offset, 4);
    return bytes != nullptr ? read_le32(bytes) : 0;
}

uint16_t ChunkReader::U16(size_t offset) {
    const uint8_t* bytes = At(offset, 2);
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
    return bytes != nullptr ? uint16_t(bytes[0] | bytes[1] << 8) : 0;
}

float ChunkReader::F32(size_t offset) {
    const uint32_t bits = U32(offset);
    float value;
    // Copies the bit pattern instead of converting the number; a failed read has bits 0 and so
    // gives 0.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ChunkReader::TextAt(uint32_t characters, bool* present) {
    std::string text;
    if (present != nullptr) *present = false;
    // Offset 0 means no text and is not a failure.
    if (!Ok() || characters == 0) return text;
    if (!form_.ReadText(characters, text)) {
        Fail("text at offset " + std::to_string(characters) + " is not a text of the container");
        return {};
    }
    if (present != nullptr) *present = true;
    return text;
}

std::string ChunkReader::Text(size_t offset, bool* present) {
    const uint32_t characters = U32(offset);
    return TextAt(characters, present);
}

std::vector<uint32_t> ChunkReader::PointerList(size_t offset) {
    std::vector<uint32_t> entries;
    const uint32_t count = U32(offset);
    // Checked before reserve, so a damaged count cannot ask for a huge allocation. For a list at
    // 100 with count 3, the entries are at 104, 108 and 112.
    if (!Array(offset + 4, count, 4)) return entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) entries.push_back(U32(offset + 4 + 4 * size_t(i)));
    return entries;
}

bool ChunkReader::Record(uint32_t offset, size_t size) {
    // Zero marks an empty slot in a pointer list, so callers must skip such entries first, as
    // LoadTableChunk does.
    if (offset == 0) {
        Fail("empty record offset");
        return false;
    }
    return Span(offset, size);
}
