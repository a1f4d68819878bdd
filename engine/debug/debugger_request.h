#pragma once
// Reads the data of a debugger request with every length checked: reading past the end marks the
// request malformed and gives 0 (an empty text, no bytes).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/networking/vq_socket.h"

class DebugRequest {
public:
    // The bytes from `start` on (past the request header, or all of a kept code record).
    DebugRequest(const uint8_t* bytes, size_t size, size_t start) : bytes_(bytes), size_(size), at_(start) {
        if (at_ > size_) bad_ = true, at_ = size_;
    }
    uint32_t u32() {
        if (size_ - at_ < 4) {
            bad_ = true;
            at_ = size_;
            return 0;
        }
        const uint32_t v = net_word(bytes_ + at_);
        at_ += 4;
        return v;
    }
    int32_t s32() { return int32_t(u32()); }
    uint64_t u64() {
        const uint64_t low = u32();
        return low | uint64_t(u32()) << 32;
    }
    // A count of records of at least `record` bytes each: refused (malformed) when the request
    // does not hold that many.
    int32_t count(size_t record) {
        const int32_t n = s32();
        if (n < 0 || uint64_t(n) * record > size_ - at_) {
            bad_ = true;
            return 0;
        }
        return n;
    }
    // `n` bytes as they are; null (malformed) when fewer are left.
    const uint8_t* bytes(uint32_t n) {
        if (bad_ || n > size_ - at_) {
            bad_ = true;
            at_ = size_;
            return nullptr;
        }
        const uint8_t* p = bytes_ + at_;
        at_ += n;
        return p;
    }
    // A text: u32 byte count, then the bytes (up to the first 0).
    std::string text() {
        const uint32_t n = u32();
        const uint8_t* p = bytes(n);
        if (p == nullptr) return {};
        std::string t(reinterpret_cast<const char*>(p), n);
        const size_t end = t.find('\0');
        if (end != std::string::npos) t.resize(end);
        return t;
    }
    // Marks the request malformed.
    void refuse() {
        bad_ = true;
        at_ = size_;
    }
    bool bad() const { return bad_; }
    size_t at() const { return at_; }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_;
    bool bad_ = false;
};
