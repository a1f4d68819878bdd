#pragma once
// CStream: a growable little-endian memory stream with a position. Reads at or past the end give
// 0 (texts: none) and never leave the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CStream {
public:
    CStream() = default;

    void write_int32(int32_t n);
    void write_int64(int64_t n);
    void write_real(double x);
    // An int32 byte length and the bytes without terminator (length 0 for a missing text).
    void write_string(const char* text);
    void write_bytes(const void* bytes, size_t count);

    int32_t read_int32();
    int64_t read_int64();
    double read_real();
    // The int32 length and that many bytes; false (and no text) for a length of 0 or less, or one
    // beyond the bytes left (the position then moves to the end).
    bool read_string(std::string* text);

    // The bytes from the start to the position as upper-case hexadecimal pairs.
    std::string to_hex() const;
    // Replaces the bytes with those of the text's hexadecimal pairs (either case), position 0. A
    // character that is no hexadecimal digit counts as 0; an odd last character is dropped.
    void from_hex(const char* text);

    const uint8_t* get_buffer() const { return bytes_.data(); }
    size_t get_size() const { return bytes_.size(); }
    size_t position() const { return position_; }
    size_t remaining() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }

private:
    bool take(void* out, size_t count);

    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};
