/*
 * Copies the bytes up front and walks them with one cursor, which every read moves forward, so
 * calls must follow the order in which the fields were written. The fixed-width reads all go
 * through one bounds-checked primitive, and the text and value reads build on them. A short or
 * malformed read records a non-fatal gtest failure and moves the cursor to the end, so the test
 * keeps running with zero or empty results.
 */
#pragma once
// Reads the debugger link's byte layouts back in tests: little-endian numbers, texts, values.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/buffer/ibuffer.h"

class ReplyReader {
public:
    explicit ReplyReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    // The bytes written into a buffer up to its position.
    explicit ReplyReader(const IBuffer& buffer) : bytes_(buffer.m_data, buffer.m_data + buffer.m_position) {}

    // Assembles n bytes, lowest first: 34 12 with n = 2 gives 0x1234. Keep n within 0 to 8, since
    // a larger shift would overrun the 64-bit result.
    uint64_t take(int n) {
        if (at_ + size_t(n) > bytes_.size()) {
            ADD_FAILURE() << "read past the end at " << at_;
            at_ = bytes_.size();
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint64_t(bytes_[at_ + size_t(i)]) << (8 * i);
        at_ += size_t(n);
        return v;
    }
    uint32_t u32() { return uint32_t(take(4)); }
    int32_t s32() { return int32_t(take(4)); }
    uint64_t u64() { return take(8); }
    float f32() {
        const uint32_t bits = u32();
        float f;
        // Copying the bits keeps the exact float pattern without breaking aliasing rules.
        std::memcpy(&f, &bits, 4);
        return f;
    }
    double f64() {
        const uint64_t bits = u64();
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    // A text: u32 length + 1, the bytes, a 0.
    std::string text() {
        const uint32_t n = u32();
        // The length counts the closing 0, so "hi" arrives as 3 and an empty text as 1. Rejecting
        // 0 also keeps n - 1 from wrapping.
        if (n == 0 || at_ + n > bytes_.size()) {
            ADD_FAILURE() << "bad text length " << n;
            at_ = bytes_.size();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(&bytes_[at_]), n - 1);
        EXPECT_EQ(bytes_[at_ + n - 1], 0);
        at_ += n;
        return s;
    }
    // A value as "kind payload": "0 2.5", "1 text", "7 -3", "10 9", "5".
    std::string value() {
        const uint32_t kind = u32();
        std::string s = std::to_string(kind);
        // Only the low 24 bits choose the payload layout, while the printed number keeps all 32.
        switch (kind & 0xFFFFFF) {
            case 0:
            case 13: {
                char t[64];
                std::snprintf(t, sizeof t, " %g", f64());
                return s + t;
            }
            case 1:
                return s + " " + text();
            case 2:
            case 3:
            case 6:
                // Read only to step over the eight payload bytes; the output does not depend on
                // their value.
                u64();
                return s + " ref";
            case 7:
                return s + " " + std::to_string(s32());
            case 10:
                return s + " " + std::to_string(int64_t(u64()));
            default:
                return s;
        }
    }
    size_t left() const { return bytes_.size() - at_; }
    size_t at() const { return at_; }

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};
