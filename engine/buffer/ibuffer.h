#pragma once
// Byte buffer with a cursor, written and read as typed values. Five types decide what happens at
// the end: fixed (nothing past the size), grow (writes enlarge it), wrap (a ring), fast (fixed,
// single bytes only: Buffer_Fast) and vertex (fixed). Multi-byte values are little-endian. No
// operation reads or writes outside the block: each clamps, wraps or refuses.

#include <cstdint>

#include "engine/code/script_value.h"

enum BufferType : int32_t {
    BUFFER_FIXED = 0,
    BUFFER_GROW = 1,
    BUFFER_WRAP = 2,
    BUFFER_FAST = 3,
    BUFFER_VBUFFER = 4
};

enum BufferDataType : int32_t {
    BUFFER_U8 = 1,
    BUFFER_S8 = 2,
    BUFFER_U16 = 3,
    BUFFER_S16 = 4,
    BUFFER_U32 = 5,
    BUFFER_S32 = 6,
    BUFFER_F16 = 7,
    BUFFER_F32 = 8,
    BUFFER_F64 = 9,
    BUFFER_BOOL = 10,
    BUFFER_STRING = 11,
    BUFFER_U64 = 12,
    BUFFER_TEXT = 13,
};

// Width in bytes of a data type; 0 for strings, texts and unknown codes.
int32_t buffer_type_width(int32_t type);

class IBuffer {
public:
    // Empty grow buffer: no block, size 0, alignment 1.
    IBuffer();
    // construct_sized: a zero-filled block of the given size; the alignment becomes the smallest
    // power of two not below the request, at most 1024.
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    // construct_on_memory: works on the caller's bytes (not re-aligned); freed with the buffer only
    // when `owns` is set.
    IBuffer(void* data, int32_t size, int32_t type, int32_t alignment, bool owns);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0 done, -1 type not supported, -2 no room.
    virtual int32_t Write(int32_t type, ScriptValue* value);
    // 0 done, -1 failed (out value -3 when outside the buffer).
    virtual int32_t Read(int32_t type, ScriptValue* out);
    // base 0 start, 1 relative, 2 end (the offset counts back); the new position.
    virtual int32_t Seek(int32_t base, int32_t offset);
    // Absolute access without moving the position and without alignment.
    virtual void Peek(int32_t offset, int32_t type, ScriptValue* out);
    virtual void Poke(int32_t offset, int32_t type, ScriptValue* value);
    // Writes the range (size < 0: to the end) as a whole file of the save area.
    virtual bool Save(const char* name, int32_t offset, int32_t size);
    // Copies a file (save area first, then bundle) in at the buffer offset; false when not found.
    virtual bool Load(const char* name, int32_t file_offset, int32_t size, int32_t buffer_offset);
    virtual void Base64Encode(ScriptValue* out, int32_t offset, int32_t size);
    virtual bool Base64Decode(const char* text, int32_t buffer_offset, int32_t size);
    virtual void MD5(ScriptValue* out, int32_t offset, int32_t size);
    virtual void SHA1(ScriptValue* out, int32_t offset, int32_t size);
    // The used size after it.
    virtual int32_t Resize(int32_t new_size);
    virtual void Copy(int32_t source_offset, int32_t size, IBuffer* destination, int32_t destination_offset);
    virtual void Fill(int32_t offset, int32_t size, int32_t type, ScriptValue* value, int32_t stride,
                      bool clear);

    // Raw bytes at the position, without alignment; the number of bytes written or read.
    int32_t buffer_write_bytes(const void* bytes, int32_t count, int32_t element_size);
    int32_t buffer_read_bytes(void* destination, int32_t count, int32_t element_size);
    int32_t buffer_write_string(const char* text);
    // A copy made with the memory manager (the caller frees it), or null.
    char* buffer_read_string();

    uint8_t* m_block = nullptr;
    int32_t m_block_size = 0;
    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_alignment = 1;
    int32_t m_type = BUFFER_GROW;
    int32_t m_position = 0;
    int32_t m_used_size = 0;
    int32_t m_wrap_phase = 0;
    int32_t m_in_use = 0;
    ScriptValue m_scratch;
    bool m_owns = true;
    // Distinct for every buffer made in a run, so a buffer kept by pointer can be told from a new one
    // that took its handle and address.
    const uint64_t m_serial = next_serial();

    static uint64_t next_serial();

protected:
    void align_position();
    void raise_used(int64_t end);
    // Reduces the position into the ring, advancing the wrap phase (wrap buffers).
    void wrap_position();
};

// The class of every buffer of types 0, 1, 2 and 4.
class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
};

// Single bytes only: Write and Read take buffer_u8 (-4 for other types, -2 at the end), Peek and
// Poke only buffer_u8 inside the buffer. No alignment, growth or wrap.
class Buffer_Fast : public IBuffer {
public:
    using IBuffer::IBuffer;
    int32_t Write(int32_t type, ScriptValue* value) override;
    int32_t Read(int32_t type, ScriptValue* out) override;
    void Peek(int32_t offset, int32_t type, ScriptValue* out) override;
    void Poke(int32_t offset, int32_t type, ScriptValue* value) override;
};

// Copies bytes of a memory block into a buffer, clamping or wrapping on either side (count < 0:
// the whole source). The destination offset after the last byte, or -1 when nothing can be copied.
int32_t buffer_copy_from_memory(IBuffer* destination, const uint8_t* source, int32_t source_length,
                                int32_t source_offset, int32_t count, int32_t destination_offset,
                                bool may_grow, bool destination_wraps, bool source_wraps);
// The mirror image: from a buffer's bytes into a memory block (count < 0: the destination length).
// The source offset after the last byte copied, -1 when a non-wrapping source offset is past its end.
int32_t buffer_copy_to_memory(const uint8_t* source, int32_t source_length, uint8_t* destination,
                              int32_t destination_length, int32_t destination_offset, int32_t count,
                              int32_t source_offset, bool source_wraps, bool destination_wraps);
