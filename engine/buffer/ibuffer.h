#pragma once
// Byte buffer with a cursor, written and read as typed values (minimal form: fixed and grow
// buffers with alignment; wrap buffers behave as fixed ones here).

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

class IBuffer {
public:
    // Empty grow buffer.
    IBuffer();
    // construct_sized: a zero-filled block of the given size.
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    // construct_on_memory: works on the caller's bytes.
    IBuffer(void* data, int32_t size, int32_t type, int32_t alignment, bool owns);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0 done, -1 type not supported, -2 no room.
    virtual int32_t Write(int32_t type, ScriptValue* value);
    // 0 done, -1 failed (out value -3 when outside the buffer).
    virtual int32_t Read(int32_t type, ScriptValue* out);
    virtual int32_t Seek(int32_t base, int32_t offset);
    virtual int32_t Resize(int32_t new_size);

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

private:
    void align_position();
};
