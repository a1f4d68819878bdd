/*
 * Gathers a chunk as little-endian bytes, together with lists of the places whose final values are
 * not known yet. Texts, local pointers and offsets into other chunks leave a zero word and a
 * fixup; Patch32 alone changes bytes already written.
 */
#include "tools/packer/chunk_builder.h"

#include <cstring>

void ChunkBuilder::U16(uint16_t value) {
    U8(uint8_t(value));
    U8(uint8_t(value >> 8));
}

void ChunkBuilder::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(value >> (8 * i)));
}

void ChunkBuilder::U64(uint64_t value) {
    U32(uint32_t(value));
    U32(uint32_t(value >> 32));
}

void ChunkBuilder::F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void ChunkBuilder::Raw(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

void ChunkBuilder::Align(size_t alignment) {
    while (bytes_.size() % alignment != 0) U8(0);
}

void ChunkBuilder::Text(const std::string& text) {
    // Recorded before the zero word is added, while the size is still that word's position.
    textFixups_.push_back({bytes_.size(), text});
    U32(0);
}

size_t ChunkBuilder::OffsetPlaceholder() {
    const size_t at = bytes_.size();
    U32(0);
    return at;
}

// Writes nothing itself; the word at placeholder must have been reserved before.
void ChunkBuilder::PointAt(size_t placeholder, size_t position) {
    localFixups_.push_back({placeholder, position});
}

void ChunkBuilder::ChunkOffset(const std::string& tag, size_t position) {
    foreignFixups_.push_back({bytes_.size(), tag, position});
    U32(0);
}

// Returns the position of the first slot, past the count; slot i is at 4 * i from there.
size_t ChunkBuilder::PointerList(size_t count) {
    U32(uint32_t(count));
    const size_t first = bytes_.size();
    for (size_t i = 0; i < count; ++i) U32(0);
    return first;
}

// All four bytes must already exist, as nothing is appended here.
void ChunkBuilder::Patch32(size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = uint8_t(value >> (8 * i));
}
