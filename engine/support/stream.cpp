#include "engine/support/stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"

namespace {
constexpr int64_t kMaxBuffer = int64_t(1) << 31;
constexpr int kInflateStep = 16384;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

voidpf z_alloc(voidpf, uInt items, uInt size) {
    return MemAlloc(size_t(items) * size, __FILE__, __LINE__, true);
}

void z_free(voidpf, voidpf address) {
    MemFree(address);
}
}  // namespace

CStream::CStream(int64_t capacity) {
    if (capacity > 0 && capacity < kMaxBuffer) {
        buffer_ = static_cast<uint8_t*>(MemAlloc(size_t(capacity), __FILE__, __LINE__, true));
        if (buffer_ != nullptr) size_ = capacity;
    }
}

CStream::~CStream() {
    FreeBuffer();
}

void CStream::Attach(uint8_t* buffer, int64_t size) {
    buffer_ = buffer;
    size_ = size;
    position_ = 0;
}

void CStream::FreeBuffer() {
    if (!borrowed_) MemFree(buffer_);
    buffer_ = nullptr;
    size_ = 0;
}

// Makes room for needed_end bytes. A borrowed buffer is copied into an owned one rather than
// reallocated; a failed growth keeps the buffer as it was.
bool CStream::Grow(int64_t needed_end) {
    const int64_t new_size = std::max(size_ * 2, needed_end);
    if (new_size >= kMaxBuffer) return false;
    if (borrowed_ || buffer_ == nullptr) {
        auto* owned = static_cast<uint8_t*>(MemAlloc(size_t(new_size), __FILE__, __LINE__, true));
        if (owned == nullptr) return false;
        if (buffer_ != nullptr && size_ > 0) std::memcpy(owned, buffer_, size_t(size_));
        if (!borrowed_) MemFree(buffer_);
        buffer_ = owned;
        borrowed_ = false;
    } else {
        void* grown = MemRealloc(buffer_, size_t(new_size), __FILE__, __LINE__);
        if (grown == nullptr) return false;
        buffer_ = static_cast<uint8_t*>(grown);
    }
    size_ = new_size;
    return true;
}

int64_t CStream::Read(void* destination, int64_t count) {
    if (destination == nullptr || position_ < 0 || position_ >= size_) return 0;
    count = std::min(count, size_ - position_);
    if (count <= 0) return 0;
    std::memcpy(destination, buffer_ + position_, size_t(count));
    position_ += count;
    return count;
}

int32_t CStream::ReadInteger() {
    if (position_ < 0 || position_ + 4 > size_) return 0;
    int32_t value;
    std::memcpy(&value, buffer_ + position_, 4);
    position_ += 4;
    return value;
}

int64_t CStream::ReadInt64() {
    if (position_ < 0 || position_ + 8 > size_) return 0;
    int64_t value;
    std::memcpy(&value, buffer_ + position_, 8);
    position_ += 8;
    return value;
}

double CStream::ReadReal() {
    if (position_ < 0 || position_ + 8 > size_) return 0.0;
    double value;
    std::memcpy(&value, buffer_ + position_, 8);
    position_ += 8;
    return value;
}

char* CStream::ReadString() {
    int32_t length = 0;
    if (Read(&length, 4) != 4 || length == 0) return nullptr;
    // A length the rest of the stream cannot hold is not trusted.
    if (length < 0 || length > size_ - position_) return nullptr;
    auto* text = static_cast<char*>(MemAlloc(size_t(length) + 1, __FILE__, __LINE__, true));
    if (text != nullptr) Read(text, length);
    return text;
}

int64_t CStream::Write(const void* source, int64_t count) {
    if (source == nullptr || count <= 0 || count >= kMaxBuffer || position_ < 0) return 0;
    if (position_ + count > size_ && !Grow(position_ + count)) return 0;
    std::memmove(buffer_ + position_, source, size_t(count));
    position_ += count;
    return count;
}

void CStream::WriteInteger(int32_t value) {
    Write(&value, 4);
}
void CStream::WriteInt64(int64_t value) {
    Write(&value, 8);
}
void CStream::WriteReal(double value) {
    Write(&value, 8);
}

void CStream::WriteString(const char* text) {
    const int32_t length = text != nullptr ? int32_t(std::strlen(text)) : 0;
    WriteInteger(length);
    if (length > 0) Write(text, length);
}

int64_t CStream::Seek(int64_t offset, int origin) {
    switch (origin) {
        case 0:
            position_ = offset;
            break;
        case 1:
            position_ += offset;
            break;
        case 2:
            position_ = size_ + offset;
            break;
        default:
            break;
    }
    return position_;
}

void CStream::CopyFrom(CStream* source, int64_t count, bool borrow) {
    if (count == 0) {
        source->position_ = 0;
        Write(source->buffer_, source->size_);
        source->position_ = source->size_;
        return;
    }
    const int64_t available =
        source->position_ >= 0 && source->position_ < source->size_ ? source->size_ - source->position_ : 0;
    count = std::min(count, available);
    if (count <= 0) return;
    if (borrow) {
        FreeBuffer();
        borrowed_ = true;
        buffer_ = source->buffer_ + source->position_;
        size_ = count;
        position_ = count;
    } else {
        count = Write(source->buffer_ + source->position_, count);
    }
    source->position_ += count;
}

char* CStream::ToHex() const {
    const int64_t count = std::min(position_, size_);
    if (count <= 0) return nullptr;
    static const char kDigits[] = "0123456789ABCDEF";
    auto* text = static_cast<char*>(MemAlloc(size_t(count) * 2 + 1, __FILE__, __LINE__, false));
    if (text == nullptr) return nullptr;
    for (int64_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[buffer_[i] >> 4];
        text[2 * i + 1] = kDigits[buffer_[i] & 15];
    }
    text[count * 2] = '\0';
    return text;
}

void CStream::FromHex(const char* text) {
    if (text == nullptr || text[0] == '\0') return;
    const size_t length = std::strlen(text);
    int64_t pairs = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        if (HexDigit(text[i]) >= 0 && HexDigit(text[i + 1]) >= 0) ++pairs;
    if (pairs > size_ && !Grow(pairs)) return;
    // Bytes come from the valid pairs, in order.
    int64_t at = 0;
    for (size_t i = 0; i + 1 < length; i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high >= 0 && low >= 0) buffer_[at++] = uint8_t(high << 4 | low);
    }
    size_ = pairs;
    position_ = 0;
}

void CStream::BuildUnscrambleTable(int32_t key, uint8_t table[256]) {
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
    uint32_t state = uint32_t(key) ^ 0x5BD1E995u;
    for (int i = 255; i > 0; --i) {
        state = state * 1103515245u + 12345u;
        const int j = int((state >> 8) % uint32_t(i + 1));
        std::swap(table[i], table[j]);
    }
}

void CStream::Unscramble(int32_t key, int64_t start, int64_t count) {
    if (start < 0 || start >= size_) return;
    if (count <= 0 || count > size_ - start) count = size_ - start;
    uint8_t table[256];
    BuildUnscrambleTable(key, table);
    for (int64_t i = start; i < start + count; ++i) buffer_[i] = table[buffer_[i]];
}

int CStream::Inflate(CStream* source, CStream* destination) {
    z_stream z{};
    z.zalloc = z_alloc;
    z.zfree = z_free;
    int status = inflateInit(&z);
    if (status != Z_OK) return status;
    uint8_t in[kInflateStep];
    uint8_t out[kInflateStep];
    int result = 0;
    do {
        z.avail_in = uInt(source->Read(in, kInflateStep));
        if (z.avail_in == 0) {
            result = Z_DATA_ERROR;
            break;
        }
        z.next_in = in;
        do {
            z.avail_out = kInflateStep;
            z.next_out = out;
            status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_NEED_DICT) status = Z_DATA_ERROR;
            if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
                result = status;
                break;
            }
            const int64_t produced = kInflateStep - z.avail_out;
            if (produced > 0 && destination->Write(out, produced) != produced) {
                result = -1;
                break;
            }
        } while (z.avail_out == 0 && status != Z_STREAM_END);
    } while (result == 0 && status != Z_STREAM_END);
    inflateEnd(&z);
    return result;
}

CStream* ZDecompressStream(CStream* stream) {
    const int32_t length = stream->ReadInteger();
    if (length < 0) return nullptr;
    CStream compressed;
    if (length == 0) stream->SetPosition(0);
    compressed.CopyFrom(stream, length != 0 ? length : stream->GetSize(), true);
    if (length == 0) stream->SetPosition(stream->GetSize());
    compressed.SetPosition(0);
    DebugConsole.Output("ZDecompressStream %d\n", length);
    auto* result = new CStream(0);
    if (CStream::Inflate(&compressed, result) != 0) {
        delete result;
        return nullptr;
    }
    DebugConsole.Output("Done ZDecompressStream\n");
    result->SetPosition(0);
    return result;
}
