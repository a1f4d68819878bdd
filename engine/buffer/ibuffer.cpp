/*
 * Implements the storage and cursor behind every buffer: typed values, raw bytes and text go in
 * and out at m_position, or at an explicit offset through Peek and Poke. encode and decode
 * translate between script values and bytes, while the buffer type decides what happens at the end
 * of the data: a grow buffer is enlarged, a wrap buffer continues at 0, the others refuse or cut
 * short. m_used_size records how far data reaches and limits text reads, so writing paths raise it
 * through raise_used or directly. Load, Base64Decode and Copy all end in buffer_copy_from_memory.
 * Buffer_Fast replaces the typed access with a version for u8 alone.
 */
#include "engine/buffer/ibuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/buffer/base64.h"
#include "engine/buffer/buffer_state.h"
#include "engine/buffer/md5.h"
#include "engine/buffer/sha1.h"
#include "engine/code/argument_getters.h"
#include "engine/io/load_save.h"
#include "engine/support/platform_services.h"

namespace {

constexpr const char* kBufferSource = "Files/Buffer/IBuffer";

// Rounds up to a power of two between 1 and 1024, so 3 gives 4 and 0 gives 1. The address masks in
// the constructor and in Resize work only with powers of two.
int32_t alignment_for(int32_t requested) {
    int32_t alignment = 1;
    while (alignment < requested && alignment < 1024) alignment *= 2;
    return alignment;
}

// x reduced into 0..n-1 (n > 0).
int64_t ring(int64_t x, int64_t n) {
    // The C++ remainder takes the sign of x: -3 % 10 is -3, which the next step turns into 7.
    const int64_t r = x % n;
    return r < 0 ? r + n : r;
}

// The bytes of a value by a data type: into `scratch` for fixed widths, the text itself for
// strings. False for unsupported types (f16, unknown codes, a string type with no text).
bool encode(int32_t type, ScriptValue* value, uint8_t scratch[8], const uint8_t** bytes, int32_t* width) {
    *bytes = scratch;
    *width = buffer_type_width(type);
    // The integer cases copy four bytes whatever the type, and callers then use only the first
    // *width of them. On a little-endian machine those are the low bytes, so 300 stored as u8
    // becomes 44.
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8:
        case BUFFER_U16:
        case BUFFER_S16:
        case BUFFER_S32: {
            const int32_t n = arg_int32(value, 0);
            std::memcpy(scratch, &n, 4);
            return true;
        }
        case BUFFER_U32: {
            const uint32_t n = arg_uint32(value, 0);
            std::memcpy(scratch, &n, 4);
            return true;
        }
        case BUFFER_F32: {
            const float f = arg_float(value, 0);
            std::memcpy(scratch, &f, 4);
            return true;
        }
        case BUFFER_F64: {
            const double d = arg_real(value, 0);
            std::memcpy(scratch, &d, 8);
            return true;
        }
        case BUFFER_BOOL:
            scratch[0] = arg_bool(value, 0) ? 1 : 0;
            return true;
        case BUFFER_U64: {
            // Signed and unsigned 64-bit integers share their bit patterns, so reading the value
            // as signed loses nothing.
            const int64_t n = arg_int64(value, 0);
            std::memcpy(scratch, &n, 8);
            return true;
        }
        case BUFFER_STRING:
        case BUFFER_TEXT: {
            // The pointer is borrowed from the value, not copied, so it must be used before the
            // value changes.
            const char* text = value_get_text(value);
            if (text == nullptr) return false;
            *bytes = reinterpret_cast<const uint8_t*>(text);
            // A string counts its terminating NUL and a text does not: "abc" takes 4 bytes as
            // buffer_string and 3 as buffer_text. An empty text therefore has width 0, which
            // callers have to allow for.
            const size_t length = std::strlen(text) + (type == BUFFER_STRING ? 1 : 0);
            if (length > size_t(INT32_MAX)) return false;
            *width = int32_t(length);
            return true;
        }
        default:
            return false;
    }
}

// Decodes a fixed-width value; false for f16 and unknown codes.
bool decode(int32_t type, const uint8_t* p, ScriptValue* out) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_BOOL:
            value_set_real(out, p[0]);
            return true;
        case BUFFER_S8:
            value_set_real(out, int8_t(p[0]));
            return true;
        case BUFFER_U16: {
            uint16_t n;
            std::memcpy(&n, p, 2);
            value_set_real(out, n);
            return true;
        }
        case BUFFER_S16: {
            int16_t n;
            std::memcpy(&n, p, 2);
            value_set_real(out, n);
            return true;
        }
        case BUFFER_U32: {
            uint32_t n;
            std::memcpy(&n, p, 4);
            value_set_real(out, n);
            return true;
        }
        case BUFFER_S32: {
            int32_t n;
            std::memcpy(&n, p, 4);
            value_set_real(out, n);
            return true;
        }
        case BUFFER_F32: {
            float f;
            std::memcpy(&f, p, 4);
            value_set_real(out, f);
            return true;
        }
        case BUFFER_F64: {
            double d;
            std::memcpy(&d, p, 8);
            value_set_real(out, d);
            return true;
        }
        case BUFFER_U64: {
            // Kept as an integer because a double is exact only up to 2^53. Values of 2^63 and
            // above come out negative, since the kind is signed.
            value_set_undefined(out);
            std::memcpy(&out->i64, p, 8);
            out->kind = VALUE_INT64;
            return true;
        }
        default:
            return false;
    }
}

// A new string of the bytes from `start` up to the first NUL before `end`.
void text_out(ScriptValue* out, const uint8_t* start, int32_t available, int32_t* length) {
    // The search is limited to the available bytes because buffer data need not contain a NUL.
    const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, size_t(std::max(available, 0))));
    *length = nul != nullptr ? int32_t(nul - start) : std::max(available, 0);
    // The std::string supplies the terminator that text_set's C string needs when the buffer has
    // none.
    std::string text(reinterpret_cast<const char*>(start), size_t(*length));
    text_set(out, text.c_str());
}

// The range of Save and Base64Encode: offset clamped into the buffer, size cut to its end.
void clamp_range(int32_t buffer_size, int32_t* offset, int32_t* size) {
    *offset = std::clamp(*offset, 0, std::max(buffer_size - 1, 0));
    if (*size < 0) *size = buffer_size;
    *size = std::max(0, std::min(*size, buffer_size - *offset));
}

}  // namespace

// Zero means no fixed width: it covers strings and unknown codes, and Read and Peek use it to
// reject a type. f16 has a width of 2 here although encode and decode refuse it.
int32_t buffer_type_width(int32_t type) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8:
        case BUFFER_BOOL:
            return 1;
        case BUFFER_U16:
        case BUFFER_S16:
        case BUFFER_F16:
            return 2;
        case BUFFER_U32:
        case BUFFER_S32:
        case BUFFER_F32:
            return 4;
        case BUFFER_F64:
        case BUFFER_U64:
            return 8;
        default:
            return 0;
    }
}

// The increment is atomic, so threads creating buffers at the same time get different numbers. It
// comes before the value is taken, making the first serial 1.
uint64_t IBuffer::next_serial() {
    return ++g_buffer.last_serial;
}

// Allocates nothing. buffer_load and buffer_base64_decode start from such a buffer and let the
// incoming data set its size.
IBuffer::IBuffer() {
    m_scratch = 0.0;
}

IBuffer::IBuffer(int32_t size, int32_t type, int32_t alignment) : m_type(type) {
    m_alignment = alignment_for(alignment);
    m_scratch = 0.0;
    if (size < 0) size = 0;
    // The extra m_alignment bytes leave room to move the start up to an aligned address. m_block
    // keeps the address to free and m_data the one to use.
    m_block = static_cast<uint8_t*>(MemAlloc(size_t(size) + size_t(m_alignment), kBufferSource, 0, true));
    if (m_block == nullptr) return;
    m_block_size = size + m_alignment;
    const uintptr_t mask = uintptr_t(m_alignment) - 1;
    // Rounds the address up to a multiple of the alignment: with alignment 16, a block at 0x1003
    // gives data at 0x1010. The shift is at most m_alignment - 1 bytes, so `size` bytes still fit.
    m_data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(m_block) + mask) & ~mask);
    m_size = size;
    // The whole new buffer counts as used at once, so text reads may run up to its end before
    // anything has been written.
    m_used_size = size;
}

// Works directly on the given memory without shifting the start, so the alignment affects
// positions but not the address. Null data or a negative size gives an empty buffer.
IBuffer::IBuffer(void* data, int32_t size, int32_t type, int32_t alignment, bool owns)
    : m_block(static_cast<uint8_t*>(data)),
      m_block_size(size),
      m_data(static_cast<uint8_t*>(data)),
      m_size(data != nullptr ? std::max(size, 0) : 0),
      m_type(type),
      m_used_size(m_size),
      m_owns(owns) {
    m_alignment = alignment_for(alignment);
    m_scratch = 0.0;
}

IBuffer::~IBuffer() {
    if (m_owns) MemFree(m_block);
}

// Brings the position of a wrap buffer back into 0..m_size-1. m_wrap_phase remembers, modulo the
// alignment, how many bytes the passed turns covered, so alignment follows the unbroken stream
// rather than restarting at each turn.
void IBuffer::wrap_position() {
    if (m_type != BUFFER_WRAP || m_size <= 0) return;
    while (m_position >= m_size) {
        m_position -= m_size;
        m_wrap_phase = int32_t((int64_t(m_wrap_phase) + m_size) % m_alignment);
    }
}

void IBuffer::align_position() {
    wrap_position();
    const int64_t a = m_alignment;
    // Rounds the stream position up, then removes the phase again. In a wrap buffer of size 10
    // with alignment 4, position 9 becomes 12, which wraps to position 2 with phase 2; their sum,
    // 4, is still a multiple of 4.
    const int64_t aligned = ((int64_t(m_wrap_phase) + m_position + a - 1) / a) * a - m_wrap_phase;
    m_position = int32_t(std::min<int64_t>(aligned, INT32_MAX));
    wrap_position();
}

// Never lowers the mark and never lets it pass m_size, so callers may hand in an end beyond the
// buffer.
void IBuffer::raise_used(int64_t end) {
    m_used_size = int32_t(std::min<int64_t>(std::max<int64_t>(m_used_size, end), m_size));
}

// Moves the data to a fresh aligned block, cutting it when the new size is smaller. If the
// allocation fails, the buffer keeps its old block and size, so callers that need room must check
// m_size afterwards. Pointers taken from m_data earlier are invalid after success.
int32_t IBuffer::Resize(int32_t new_size) {
    if (new_size < 0) new_size = 0;
    auto* block =
        static_cast<uint8_t*>(MemAlloc(size_t(new_size) + size_t(m_alignment), kBufferSource, 0, true));
    if (block == nullptr) return m_used_size;
    const uintptr_t mask = uintptr_t(m_alignment) - 1;
    auto* data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + mask) & ~mask);
    if (m_data != nullptr) std::memcpy(data, m_data, size_t(std::max(0, std::min(m_size, new_size))));
    if (m_owns) MemFree(m_block);  // memory of the caller is never freed here
    m_block = block;
    m_block_size = new_size + m_alignment;
    m_data = data;
    m_size = new_size;
    // The new block came from MemAlloc, so the buffer owns it even if it worked on borrowed memory
    // before.
    m_owns = true;
    // A position at or past the new end starts over at 0, along with its phase. Growing leaves the
    // cursor where it was.
    if (m_position >= new_size) m_position = m_wrap_phase = 0;
    m_used_size = std::min(std::max(m_used_size, m_position), new_size);
    return m_used_size;
}

// Answers 0 on success, -1 for a value or type that cannot be encoded and -2 when there is no
// room. The position is aligned first and stays aligned even if the write then fails.
int32_t IBuffer::Write(int32_t type, ScriptValue* value) {
    align_position();
    if (m_position >= m_size && m_type != BUFFER_GROW) return -2;
    uint8_t scratch[8];
    const uint8_t* bytes = nullptr;
    int32_t width = 0;
    if (type == BUFFER_F16 || !encode(type, value, scratch, &bytes, &width)) return -1;
    if (int64_t(m_position) + width > m_size) {
        if (m_type == BUFFER_GROW) {
            // Doubles until the value fits, which keeps repeated small writes from reallocating
            // each time. At position 14 of 16, an 8-byte value needs 22, so the size becomes 32.
            // Size 0 starts from 1, as doubling 0 would never end.
            int64_t size = m_size > 0 ? m_size : 1;
            while (size < int64_t(m_position) + width) size *= 2;
            if (size > INT32_MAX) return -2;
            Resize(int32_t(size));
            // Resize may have failed to allocate and left the old size, in which case copying
            // would run past the block.
            if (int64_t(m_position) + width > m_size) return -2;
        } else if (m_type == BUFFER_WRAP) {
            // Goes byte by byte because the value crosses the end: in a ring of 10, a u32 at
            // position 8 lands on 8, 9, 0 and 1. The end has then been reached, so the whole ring
            // counts as used.
            for (int32_t i = 0; i < width; ++i) {
                m_data[m_position++] = bytes[i];
                wrap_position();
            }
            raise_used(m_size);
            return 0;
        } else {
            return -2;
        }
    }
    if (width > 0) std::memcpy(m_data + m_position, bytes, size_t(width));
    m_position += width;
    raise_used(m_position);
    wrap_position();
    return 0;
}

// Returns 0 or -1. A read that starts or ends outside the buffer also leaves -3.0 in `out`, which
// buffer_read uses to tell this case from an unsupported type.
int32_t IBuffer::Read(int32_t type, ScriptValue* out) {
    value_set_real(out, 0.0);
    align_position();
    if (m_position >= m_size || m_position < 0) {
        out->real = -3.0;
        return -1;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        int32_t length = 0;
        text_out(out, m_data + m_position, std::max(m_used_size, m_position) - m_position, &length);
        // Steps over the text and one terminator, so "abc" at 0 leaves the position at 4. The step
        // is taken even when the text ended at the used mark without a NUL; the next access then
        // finds the position past the data.
        m_position = int32_t(std::min<int64_t>(int64_t(m_position) + length + 1, INT32_MAX));
        return 0;
    }
    const int32_t width = buffer_type_width(type);
    if (width == 0) return -1;
    uint8_t bytes[8];
    if (int64_t(m_position) + width > m_size) {
        if (m_type != BUFFER_WRAP) {
            out->real = -3.0;
            return -1;
        }
        for (int32_t i = 0; i < width; ++i) {
            bytes[i] = m_data[m_position++];
            wrap_position();
        }
    } else {
        std::memcpy(bytes, m_data + m_position, size_t(width));
        m_position += width;
        wrap_position();
    }
    return decode(type, bytes, out) ? 0 : -1;
}

// Base 0 counts from the start, 1 from the current position and 2 backwards from the end: offset
// 10 in a buffer of 100 gives 90. Another base changes nothing. Bases 0 and 2 also clear the
// phase, since they name a place in the buffer and not in the stream.
int32_t IBuffer::Seek(int32_t base, int32_t offset) {
    switch (base) {
        case 0:
            m_position = std::max(offset, 0);
            m_wrap_phase = 0;
            break;
        case 1: {
            int64_t position = int64_t(m_position) + offset;
            if (m_type == BUFFER_WRAP && m_size > 0) {
                const int64_t a = m_alignment, n = m_size;
                if (position < 0) {
                    // Counts the turns needed to get back to 0 or above, rounded up. In a ring of
                    // 10 with alignment 4, position -3 takes one turn and becomes 7. Going back
                    // one turn lowers the phase by 10 mod 4 = 2, written as adding 4 - 2 so that
                    // the term does not go negative.
                    const int64_t turns = (-position + n - 1) / n;
                    position += turns * n;
                    m_wrap_phase = int32_t(ring(m_wrap_phase + turns * (a - n % a), a));
                } else if (position >= n) {
                    const int64_t turns = position / n;
                    position -= turns * n;
                    m_wrap_phase = int32_t(ring(m_wrap_phase + turns * n, a));
                }
            } else {
                // Only negative positions are refused here. A position past the end is allowed,
                // and a grow buffer makes room for it at the next Write.
                position = std::clamp<int64_t>(position, 0, INT32_MAX);
            }
            m_position = int32_t(position);
            break;
        }
        case 2:
            m_wrap_phase = 0;
            m_position = m_size - std::min(m_size, std::max(offset, 0));
            break;
        default:
            break;
    }
    return m_position;
}

// Reads at the given offset without alignment and without touching the cursor. Whatever cannot be
// read answers 0. In a wrap buffer of size 10, a u16 at offset 9 takes bytes 9 and 0.
void IBuffer::Peek(int32_t offset, int32_t type, ScriptValue* out) {
    value_set_real(out, 0.0);
    if (offset < 0 || m_size <= 0) return;
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        if (offset >= m_size) return;
        int32_t length = 0;
        text_out(out, m_data + offset, std::max(m_used_size, offset) - offset, &length);
        return;
    }
    const int32_t width = buffer_type_width(type);
    if (width == 0 || type == BUFFER_F16) return;
    uint8_t bytes[8];
    if (m_type == BUFFER_WRAP) {
        const int64_t start = ring(offset, m_size);
        for (int32_t i = 0; i < width; ++i) bytes[i] = m_data[ring(start + i, m_size)];
    } else {
        if (int64_t(offset) + width > m_size) return;
        std::memcpy(bytes, m_data + offset, size_t(width));
    }
    decode(type, bytes, out);
}

// Writes without alignment and without moving the cursor, and never enlarges the buffer, not even
// one of the grow type: a value that does not fit entirely is dropped.
void IBuffer::Poke(int32_t offset, int32_t type, ScriptValue* value) {
    if (offset < 0 || type == BUFFER_F16 || m_size <= 0) return;
    uint8_t scratch[8];
    const uint8_t* bytes = nullptr;
    int32_t width = 0;
    if (!encode(type, value, scratch, &bytes, &width)) return;
    if (m_type == BUFFER_WRAP) {
        const int64_t start = ring(offset, m_size);
        for (int32_t i = 0; i < width; ++i) m_data[ring(start + i, m_size)] = bytes[i];
        raise_used(start + width);
        return;
    }
    // The second test matters for empty text, whose width of 0 would otherwise pass at offset
    // m_size.
    if (int64_t(offset) + width > m_size || offset >= m_size) return;
    if (width > 0) std::memcpy(m_data + offset, bytes, size_t(width));
    raise_used(int64_t(offset) + width);
}

bool IBuffer::Save(const char* name, int32_t offset, int32_t size) {
    clamp_range(m_size, &offset, &size);
    // The range is taken from m_size, not from m_used_size, so a full save includes bytes not yet
    // written. Equal null pointers give an empty vector when there is no data.
    std::vector<uint8_t> bytes(m_data != nullptr ? m_data + offset : nullptr,
                               m_data != nullptr ? m_data + offset + size : nullptr);
    return SaveFile_Write(name, bytes.data(), bytes.size());
}

bool IBuffer::Load(const char* name, int32_t file_offset, int32_t size, int32_t buffer_offset) {
    // Names accepted as web addresses are turned away, since loading here is synchronous and from
    // files only.
    if (name == nullptr || http_url_allowed(name)) return false;
    size_t length = 0;
    void* bytes = nullptr;
    // The save area is tried first, so a file there takes precedence over one of the same name in
    // the bundle.
    if (SaveFile_Exists(name))
        bytes = SaveFile_Load(name, &length);
    else if (BundleFile_Exists(name))
        bytes = BundleFile_Load(name, &length);
    if (bytes == nullptr) return false;
    if (length <= size_t(INT32_MAX))
        buffer_copy_from_memory(this, static_cast<uint8_t*>(bytes), int32_t(length), file_offset, size,
                                buffer_offset, m_type == BUFFER_GROW || m_size == 0, m_type == BUFFER_WRAP,
                                false);
    MemFree(bytes);
    return true;
}

void IBuffer::Base64Encode(ScriptValue* out, int32_t offset, int32_t size) {
    clamp_range(m_size, &offset, &size);
    std::vector<char> text(base64_encoded_size(size_t(size)));
    base64_encode_bytes(m_data != nullptr ? m_data + offset : nullptr, size_t(size), text.data());
    text_set(out, text.data());
}

bool IBuffer::Base64Decode(const char* text, int32_t buffer_offset, int32_t size) {
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    if (length > size_t(INT32_MAX) / 3) return false;
    // Exactly the decoded bytes: no padding of zero bytes after them.
    const size_t decoded = base64_decoded_length(text);
    // One byte more than decoded, so the block has valid storage even when nothing is decoded; the
    // copy below still passes only the decoded length.
    std::vector<uint8_t> block(decoded + 1, 0);
    base64_decode_bytes(text, block.size(), block.data(), false);
    buffer_copy_from_memory(this, block.data(), int32_t(decoded), 0, size, buffer_offset,
                            m_type == BUFFER_GROW || m_size == 0, m_type == BUFFER_WRAP, false);
    return true;
}

namespace {
// Feeds `size` bytes from `offset` to a digest, continuing at 0 after the end.
template <class Feed>
void digest_range(const IBuffer& buffer, int32_t offset, int32_t size, Feed feed) {
    // Without this test, ring would divide by zero and the clamp would get an upper limit below
    // its lower one.
    if (buffer.m_size <= 0 || buffer.m_data == nullptr) return;
    if (size < 0) size = buffer.m_size;
    if (buffer.m_type == BUFFER_WRAP) {
        offset = int32_t(ring(offset, buffer.m_size));
    } else {
        offset = std::clamp(offset, 0, buffer.m_size - 1);
        size = std::min(size, buffer.m_size - offset);
    }
    while (size > 0) {
        // Outside wrap buffers one piece covers the range, as the size was cut above. A wrap range
        // may be longer than the ring: size 10, offset 8 and 15 bytes are fed as 2, 10 and 3.
        const int32_t piece = std::min(size, buffer.m_size - offset);
        feed(buffer.m_data + offset, size_t(piece));
        size -= piece;
        offset = 0;
    }
}
}  // namespace

void IBuffer::MD5(ScriptValue* out, int32_t offset, int32_t size) {
    // An empty buffer gives the digest of no bytes.
    MD5Context context;
    md5_init(&context);
    digest_range(*this, offset, size, [&](const uint8_t* p, size_t n) { md5_update(&context, p, n); });
    md5_final(&context);
    // Room for 32 hex digits and the terminating NUL; SHA1 below needs 40 and one.
    char text[33];
    md5_digest_text(context, text);
    text_set(out, text);
}

void IBuffer::SHA1(ScriptValue* out, int32_t offset, int32_t size) {
    SHA1Context context;
    sha1_reset(&context);
    digest_range(*this, offset, size, [&](const uint8_t* p, size_t n) { sha1_input(&context, p, n); });
    if (!sha1_result(&context)) return;
    char text[41];
    sha1_digest_text(context, text);
    text_set(out, text);
}

// The cursors of both buffers play no part. Ranges, growth and wrapping on either side are settled
// by buffer_copy_from_memory, whose result is not passed on.
void IBuffer::Copy(int32_t source_offset, int32_t size, IBuffer* destination, int32_t destination_offset) {
    if (destination == nullptr) return;
    buffer_copy_from_memory(destination, m_data, m_size, source_offset, size, destination_offset,
                            destination->m_type == BUFFER_GROW || destination->m_size == 0,
                            destination->m_type == BUFFER_WRAP, m_type == BUFFER_WRAP);
}

// Lays the value down at each value place and clears or skips the bytes between. Places are
// multiples of `stride` counted from the start of the fill or, without a stride, buffer offsets
// divisible by the alignment. With alignment 4, a u8 value 7 over 10 bytes from 0 gives 7 0 0 0 7
// 0 0 0 7 0; from offset 2, the first 7 would stand at 4.
void IBuffer::Fill(int32_t offset, int32_t size, int32_t type, ScriptValue* value, int32_t stride,
                   bool clear) {
    if (m_size <= 0 || type == BUFFER_F16) return;
    uint8_t scratch[8];
    const uint8_t* bytes = nullptr;
    int32_t width = 0;
    if (!encode(type, value, scratch, &bytes, &width)) return;
    // The value may be text held in a value this fill does not own: keep a copy.
    std::vector<uint8_t> pattern(bytes, bytes + width);
    if (size < 0) size = m_size;
    const bool wraps = m_type == BUFFER_WRAP;
    if (wraps) {
        offset = int32_t(ring(offset, m_size));
    } else {
        if (offset < 0 || offset >= m_size) return;
        size = std::min(size, m_size - offset);
    }
    // Keeps a value from running into the next place; only its first `stride` bytes are used.
    if (stride > 0 && width > stride) width = stride;
    auto put = [&](int64_t at, uint8_t byte) {
        const int64_t p = wraps ? ring(at, m_size) : at;
        m_data[p] = byte;
        raise_used(p + 1);
    };
    int64_t done = 0;
    while (done < size) {
        const int64_t at = int64_t(offset) + done;
        const bool value_place = stride > 0 ? done % stride == 0 : at % m_alignment == 0;
        if (value_place) {
            if (done + width > size || width == 0) {
                // An empty text would never advance `done`, so the loop has to end here.
                if (width == 0) break;
                // Fewer bytes left than one value: they are cleared when asked, then the fill ends.
                if (clear)
                    for (; done < size; ++done) put(int64_t(offset) + done, 0);
                break;
            }
            for (int32_t i = 0; i < width; ++i) put(at + i, pattern[size_t(i)]);
            done += width;
            continue;
        }
        if (clear)
            put(at, 0);
        else
            raise_used((wraps ? ring(at, m_size) : at) + 1);
        ++done;
    }
}

// Writes raw bytes at the cursor without alignment and returns the number of bytes, not elements,
// written. A fixed buffer takes what fits: 5 bytes at position 8 of 10 store 2. A grow buffer is
// enlarged to the exact end, unlike the doubling in Write.
int32_t IBuffer::buffer_write_bytes(const void* source, int32_t count, int32_t element_size) {
    const int64_t length = int64_t(count) * element_size;
    if (source == nullptr || count <= 0 || element_size <= 0 || length > INT32_MAX) return 0;
    const auto* bytes = static_cast<const uint8_t*>(source);
    int32_t n = int32_t(length);
    if (m_position < 0) m_position = 0;
    if (m_type == BUFFER_GROW) {
        if (int64_t(m_position) + n > m_size) {
            if (int64_t(m_position) + n > INT32_MAX) return 0;
            Resize(m_position + n);
            if (int64_t(m_position) + n > m_size) return 0;
        }
    } else if (m_type == BUFFER_WRAP) {
        if (m_size <= 0) return 0;
        m_position = int32_t(ring(m_position, m_size));
        // Copies in runs up to the end of the ring. Input longer than the ring overwrites its own
        // earlier bytes, so the last m_size bytes remain.
        for (int32_t done = 0; done < n;) {
            const int32_t piece = std::min(n - done, m_size - m_position);
            std::memcpy(m_data + m_position, bytes + done, size_t(piece));
            done += piece;
            m_position += piece;
            raise_used(m_position);
            if (m_position >= m_size) m_position = 0;
        }
        return n;
    } else {
        if (m_position >= m_size) return 0;
        n = std::min(n, m_size - m_position);
    }
    std::memcpy(m_data + m_position, bytes, size_t(n));
    m_position += n;
    raise_used(m_position);
    return n;
}

// Counterpart of buffer_write_bytes, limited by m_size and not by the used mark. A wrap buffer
// always delivers the full count, repeating its content if asked for more than it holds; the
// others return what is left.
int32_t IBuffer::buffer_read_bytes(void* destination, int32_t count, int32_t element_size) {
    const int64_t length = int64_t(count) * element_size;
    if (destination == nullptr || count <= 0 || element_size <= 0 || length > INT32_MAX || m_size <= 0)
        return 0;
    auto* bytes = static_cast<uint8_t*>(destination);
    int32_t n = int32_t(length);
    if (m_position < 0) m_position = 0;
    if (m_type == BUFFER_WRAP) {
        m_position = int32_t(ring(m_position, m_size));
        for (int32_t done = 0; done < n;) {
            const int32_t piece = std::min(n - done, m_size - m_position);
            std::memcpy(bytes + done, m_data + m_position, size_t(piece));
            done += piece;
            m_position += piece;
            if (m_position >= m_size) m_position = 0;
        }
        return n;
    }
    if (m_position >= m_size) return 0;
    n = std::min(n, m_size - m_position);
    std::memcpy(bytes, m_data + m_position, size_t(n));
    m_position += n;
    return n;
}

// Goes through Write, so alignment, growth and the terminating NUL apply as for a script's string.
// A null text is stored as the kMissing string instead of being refused.
int32_t IBuffer::buffer_write_string(const char* text) {
    static const char kMissing[] = {4, 0};
    text_set(&m_scratch, text != nullptr ? text : kMissing);
    const int32_t result = Write(BUFFER_STRING, &m_scratch);
    value_set_real(&m_scratch, 0.0);
    return result;
}

char* IBuffer::buffer_read_string() {
    char* copy = nullptr;
    if (Read(BUFFER_STRING, &m_scratch) == 0) {
        const char* text = value_get_text(&m_scratch);
        if (text != nullptr) {
            const size_t length = std::strlen(text);
            // The text belongs to m_scratch, which is reset below, so the caller gets its own copy
            // and has to release it with the allocator that matches MemAlloc. Null means that the
            // read or the allocation failed.
            copy = static_cast<char*>(MemAlloc(length + 1, kBufferSource, 0, false));
            if (copy != nullptr) std::memcpy(copy, text, length + 1);
        }
    }
    value_set_real(&m_scratch, 0.0);
    return copy;
}

// Skips alignment, growth and wrapping; a type other than u8 answers -4 and a full buffer -2.
int32_t Buffer_Fast::Write(int32_t type, ScriptValue* value) {
    if (type != BUFFER_U8) return -4;
    if (m_position >= m_size || m_position < 0) return -2;
    m_data[m_position++] = uint8_t(arg_int32(value, 0));
    raise_used(m_position);
    return 0;
}

int32_t Buffer_Fast::Read(int32_t type, ScriptValue* out) {
    value_set_real(out, 0.0);
    if (type != BUFFER_U8) return -4;
    // Unlike IBuffer::Read, this leaves 0 rather than -3.0 in `out`, so buffer_read answers 0
    // without a message at the end of a fast buffer.
    if (m_position >= m_size || m_position < 0) return -2;
    out->real = m_data[m_position++];
    return 0;
}

void Buffer_Fast::Peek(int32_t offset, int32_t type, ScriptValue* out) {
    value_set_real(out, 0.0);
    if (type == BUFFER_U8 && offset >= 0 && offset < m_size) out->real = m_data[offset];
}

void Buffer_Fast::Poke(int32_t offset, int32_t type, ScriptValue* value) {
    if (type != BUFFER_U8 || offset < 0 || offset >= m_size) return;
    m_data[offset] = uint8_t(arg_int32(value, 0));
    raise_used(int64_t(offset) + 1);
}

// Copies a range of memory into a buffer and returns the destination offset after the last byte,
// or -1 if the copy cannot begin. A negative count means the whole source. The destination's
// cursor does not move, but its used mark rises.
int32_t buffer_copy_from_memory(IBuffer* destination, const uint8_t* source, int32_t source_length,
                                int32_t source_offset, int32_t count, int32_t destination_offset,
                                bool may_grow, bool destination_wraps, bool source_wraps) {
    if (destination == nullptr || source == nullptr || source_length <= 0) return -1;
    if (count < 0) count = source_length;
    if (source_wraps) {
        source_offset = int32_t(ring(source_offset, source_length));
    } else {
        // A source offset past the end moves to the last byte: 12 in a source of 10 becomes 9,
        // leaving one byte to copy.
        source_offset = std::clamp(source_offset, 0, source_length - 1);
        count = std::min(count, source_length - source_offset);
    }
    if (!may_grow) {
        if (destination->m_size <= 0) return -1;
        if (destination_wraps) {
            destination_offset = int32_t(ring(destination_offset, destination->m_size));
        } else {
            if (destination_offset < 0) destination_offset = 0;
            if (destination_offset >= destination->m_size) return -1;
            count = std::min(count, destination->m_size - destination_offset);
        }
    } else {
        if (destination_offset < 0) destination_offset = 0;
        if (int64_t(destination_offset) + count > destination->m_size) {
            if (int64_t(destination_offset) + count > INT32_MAX) return -1;
            // Grows to exactly the needed end: 10 bytes at offset 4 of an empty buffer make it 14
            // long. The size is checked again because Resize can fail without saying so.
            destination->Resize(destination_offset + count);
            if (int64_t(destination_offset) + count > destination->m_size) return -1;
        }
        // The range now fits in one run, so there is nothing to wrap.
        destination_wraps = false;
    }
    const int32_t dsize = destination->m_size;
    while (count > 0) {
        // Each piece ends at whichever comes first: the count, the destination's end or the
        // source's end. With a wrapping source of 10 at offset 8, a wrapping destination of 6 at
        // offset 4 and count 5, 2 bytes are copied, both offsets return to 0, then 3 more follow
        // and the result is 3.
        int32_t piece = count;
        piece = std::min(piece, dsize - destination_offset);
        piece = std::min(piece, source_length - source_offset);
        if (piece <= 0) break;
        // memmove, because source and destination may overlap in memory.
        std::memmove(destination->m_data + destination_offset, source + source_offset, size_t(piece));
        count -= piece;
        destination_offset += piece;
        source_offset += piece;
        // Done before the offset can return to 0, which would lose how far the data reached.
        destination->m_used_size = std::min(std::max(destination->m_used_size, destination_offset), dsize);
        if (destination_offset >= dsize) {
            if (!destination_wraps) break;
            destination_offset = 0;
        }
        if (source_offset >= source_length) {
            if (!source_wraps) break;
            source_offset = 0;
        }
    }
    return destination_offset;
}

// The opposite direction, between two plain memory blocks, returning the source offset after the
// last byte read. Here a source offset past the end is an error, while a destination offset past
// the end moves to the last byte. A negative count means the destination's length.
int32_t buffer_copy_to_memory(const uint8_t* source, int32_t source_length, uint8_t* destination,
                              int32_t destination_length, int32_t destination_offset, int32_t count,
                              int32_t source_offset, bool source_wraps, bool destination_wraps) {
    if (source == nullptr || destination == nullptr || source_length <= 0 || destination_length <= 0)
        return -1;
    if (count < 0) count = destination_length;
    if (source_wraps) {
        source_offset = int32_t(ring(source_offset, source_length));
    } else {
        if (source_offset < 0) source_offset = 0;
        if (source_offset >= source_length) return -1;
        count = std::min(count, source_length - source_offset);
    }
    if (destination_wraps) {
        destination_offset = int32_t(ring(destination_offset, destination_length));
    } else {
        destination_offset = std::clamp(destination_offset, 0, destination_length - 1);
        count = std::min(count, destination_length - destination_offset);
    }
    while (count > 0) {
        const int32_t piece =
            std::min({count, destination_length - destination_offset, source_length - source_offset});
        if (piece <= 0) break;
        std::memmove(destination + destination_offset, source + source_offset, size_t(piece));
        count -= piece;
        destination_offset += piece;
        source_offset += piece;
        if (destination_offset >= destination_length) {
            if (!destination_wraps) break;
            destination_offset = 0;
        }
        if (source_offset >= source_length) {
            if (!source_wraps) break;
            source_offset = 0;
        }
    }
    return source_offset;
}
