/*
 * Checks a game data container and indexes its chunks without copying the bytes. Open walks the
 * chunks and fills the list that Find searches; the later reads use the same buffer, which must
 * therefore outlive the container object.
 */
#include "engine/data/form_container.h"

#include "engine/data/game_data_format.h"

// Each byte is widened before its shift, because a top byte of 0x80 or more would not fit a signed
// int when shifted by 24.
uint32_t read_le32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Drops the chunks gathered so far, so a failed Open never leaves a partial list.
bool FormContainer::Fail(std::string message) {
    error_ = std::move(message);
    chunks_.clear();
    return false;
}

bool FormContainer::Open(const uint8_t* data, size_t size) {
    data_ = data;
    size_ = size;
    chunks_.clear();
    error_.clear();
    if (data == nullptr || size < gamedata::kContainerHeaderSize)
        return Fail("game data is too short to be a container");
    if (read_le32(data) != gamedata::kFormTag) return Fail("game data does not start with \"FORM\"");
    // The length word leaves out the 8 header bytes: a 28-byte container stores 20. The sum is
    // 64-bit so that a length near the 32-bit limit cannot wrap.
    const uint64_t declared = uint64_t(read_le32(data + 4)) + gamedata::kContainerHeaderSize;
    if (declared != size)
        return Fail("container length " + std::to_string(declared) + " does not match the size " +
                    std::to_string(size));
    size_t offset = gamedata::kContainerHeaderSize;
    while (offset < size) {
        if (size - offset < gamedata::kChunkHeaderSize)
            return Fail("truncated chunk header at offset " + std::to_string(offset));
        const uint32_t tag = read_le32(data + offset);
        const uint32_t length = read_le32(data + offset + 4);
        const size_t start = offset + gamedata::kChunkHeaderSize;
        if (length > size - start)
            return Fail("chunk " + gamedata::TagText(tag) + " at offset " + std::to_string(offset) +
                        " runs past the end of the container");
        chunks_.push_back({tag, uint32_t(offset), length, data + start});
        // The next header follows the data directly. The length check above keeps offset at or
        // below size, so the subtraction at the top of the loop cannot wrap.
        offset = start + length;
    }
    return true;
}

// The first chunk wins if a tag repeats. The pointer goes into chunks_ and is invalid after
// another Open.
const FormChunk* FormContainer::Find(uint32_t tag) const {
    for (const FormChunk& chunk : chunks_)
        if (chunk.tag == tag) return &chunk;
    return nullptr;
}

bool FormContainer::ReadU32(size_t offset, uint32_t& value) const {
    if (offset > size_ || size_ - offset < 4) return false;
    value = read_le32(data_ + offset);
    return true;
}

bool FormContainer::ReadText(size_t offset, std::string& text) const {
    uint32_t length = 0;
    if (offset < 4 || !ReadU32(offset - 4, length)) return false;
    // The length must be less than the bytes left, to leave room for the NUL. With size 20 and
    // offset 16, length 3 fits with its NUL at 19, and length 4 is refused.
    if (length >= size_ - offset || data_[offset + length] != 0) return false;
    text.assign(reinterpret_cast<const char*>(data_ + offset), length);
    return true;
}
