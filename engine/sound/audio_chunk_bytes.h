#pragma once
// Checked little-endian reads inside a container held in memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

struct AudioBytes {
    const uint8_t* data;
    size_t size;

    bool U32(size_t offset, uint32_t& value) const {
        if (offset > size || size - offset < 4) return false;
        std::memcpy(&value, data + offset, 4);
        return true;
    }
    bool F32(size_t offset, float& value) const {
        uint32_t bits;
        if (!U32(offset, bits)) return false;
        std::memcpy(&value, &bits, 4);
        return true;
    }
    // NUL-terminated text at the offset; offset 0 gives "".
    bool Text(size_t offset, std::string& text) const {
        text.clear();
        if (offset == 0) return true;
        if (offset >= size) return false;
        const void* end = std::memchr(data + offset, 0, size - offset);
        if (!end) return false;
        text.assign(reinterpret_cast<const char*>(data + offset),
                    static_cast<const uint8_t*>(end) - (data + offset));
        return true;
    }
    // A counted table of u32 offsets at the start of a chunk payload.
    static bool Table(const uint8_t* chunk, size_t length, uint32_t& count) {
        AudioBytes c{chunk, length};
        if (!chunk || !c.U32(0, count)) return false;
        return count <= (length - 4) / 4;
    }
};
