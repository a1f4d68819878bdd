/*
 * Keeps a byte vector and one position that reads and writes share, and converts the bytes to and
 * from hexadecimal text. Writes overwrite at the position and grow the vector as needed;
 * fixed-size reads go through take, which checks the bytes left. Values are copied in the host's
 * byte order, so the little-endian layout relies on a little-endian host.
 */
#include "engine/support/memory_stream.h"

#include <cstring>

// The source must not point into this stream's own bytes, because the resize may move them.
void CStream::write_bytes(const void* bytes, size_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    if (count > 0) std::memcpy(bytes_.data() + position_, p, count);
    position_ += count;
}

void CStream::write_int32(int32_t n) {
    write_bytes(&n, 4);
}

void CStream::write_int64(int64_t n) {
    write_bytes(&n, 8);
}

void CStream::write_real(double x) {
    write_bytes(&x, 8);
}

void CStream::write_string(const char* text) {
    const int32_t length = text != nullptr ? int32_t(std::strlen(text)) : 0;
    write_int32(length);
    if (length > 0) write_bytes(text, size_t(length));
}

// All or nothing: a short read zeroes the output and moves to the end, so with 3 bytes left
// read_int32 gives 0 and later reads fail too.
bool CStream::take(void* out, size_t count) {
    if (remaining() < count) {
        std::memset(out, 0, count);
        position_ = bytes_.size() > position_ ? bytes_.size() : position_;
        return false;
    }
    std::memcpy(out, bytes_.data() + position_, count);
    position_ += count;
    return true;
}

int32_t CStream::read_int32() {
    int32_t n;
    take(&n, 4);
    return n;
}

int64_t CStream::read_int64() {
    int64_t n;
    take(&n, 8);
    return n;
}

double CStream::read_real() {
    double x;
    take(&x, 8);
    return x;
}

bool CStream::read_string(std::string* text) {
    text->clear();
    const int32_t length = read_int32();
    if (length <= 0) return false;
    // The sign was ruled out above, so the cast cannot turn a negative length into a huge one.
    if (size_t(length) > remaining()) {
        position_ = bytes_.size();
        return false;
    }
    text->assign(reinterpret_cast<const char*>(bytes_.data() + position_), size_t(length));
    position_ += size_t(length);
    return true;
}

std::string CStream::to_hex() const {
    static const char kDigits[] = "0123456789ABCDEF";
    // Bytes after the position are left out, so rewinding or loading before this call shortens the
    // text.
    const size_t count = position_ < bytes_.size() ? position_ : bytes_.size();
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text.push_back(kDigits[bytes_[i] >> 4]);
        text.push_back(kDigits[bytes_[i] & 15]);
    }
    return text;
}

namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}
}  // namespace

void CStream::from_hex(const char* text) {
    bytes_.clear();
    position_ = 0;
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    bytes_.reserve(length / 2);
    // Testing i + 1 keeps the pair within the text: "2C0" gives the single byte 0x2C.
    for (size_t i = 0; i + 1 < length; i += 2)
        bytes_.push_back(uint8_t(hex_digit(text[i]) << 4 | hex_digit(text[i + 1])));
}
