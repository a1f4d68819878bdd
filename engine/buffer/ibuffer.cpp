#include "engine/buffer/ibuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"

namespace {

constexpr const char* kBufferSource = "Files/Buffer/IBuffer";

int32_t alignment_for(int32_t requested) {
    int32_t alignment = 1;
    while (alignment < requested && alignment < 1024) alignment *= 2;
    return alignment;
}

int32_t width_of(int32_t type) {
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

}  // namespace

IBuffer::IBuffer() {
    m_scratch = 0.0;
}

IBuffer::IBuffer(int32_t size, int32_t type, int32_t alignment) : m_type(type) {
    m_alignment = alignment_for(alignment);
    m_scratch = 0.0;
    if (size < 0) size = 0;
    m_block = static_cast<uint8_t*>(MemAlloc(size_t(size) + size_t(m_alignment), kBufferSource, 0, true));
    if (m_block == nullptr) return;
    m_block_size = size + m_alignment;
    const uintptr_t mask = uintptr_t(m_alignment) - 1;
    m_data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(m_block) + mask) & ~mask);
    m_size = size;
    m_used_size = size;
}

IBuffer::IBuffer(void* data, int32_t size, int32_t type, int32_t alignment, bool owns)
    : m_block(static_cast<uint8_t*>(data)),
      m_block_size(size),
      m_data(static_cast<uint8_t*>(data)),
      m_size(size),
      m_type(type),
      m_used_size(size),
      m_owns(owns) {
    m_alignment = alignment_for(alignment);
    m_scratch = 0.0;
}

IBuffer::~IBuffer() {
    if (m_owns) MemFree(m_block);
}

void IBuffer::align_position() {
    const int32_t a = m_alignment;
    m_position = ((m_wrap_phase + m_position + a - 1) / a) * a - m_wrap_phase;
}

int32_t IBuffer::Resize(int32_t new_size) {
    if (new_size < 0) new_size = 0;
    auto* block =
        static_cast<uint8_t*>(MemAlloc(size_t(new_size) + size_t(m_alignment), kBufferSource, 0, true));
    if (block == nullptr) return m_used_size;
    const uintptr_t mask = uintptr_t(m_alignment) - 1;
    auto* data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + mask) & ~mask);
    if (m_data != nullptr) std::memcpy(data, m_data, size_t(std::min(m_size, new_size)));
    if (m_owns) MemFree(m_block);
    m_block = block;
    m_block_size = new_size + m_alignment;
    m_data = data;
    m_size = new_size;
    m_owns = true;
    if (m_position >= new_size) m_position = m_wrap_phase = 0;
    m_used_size = std::min(std::max(m_used_size, m_position), new_size);
    return m_used_size;
}

int32_t IBuffer::Write(int32_t type, ScriptValue* value) {
    align_position();
    if (m_position >= m_size && m_type != BUFFER_GROW) return -2;
    uint8_t bytes[8];
    const uint8_t* source = bytes;
    int32_t width = width_of(type);
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8:
        case BUFFER_U16:
        case BUFFER_S16:
        case BUFFER_S32: {
            const int32_t n = arg_int32(value, 0);
            std::memcpy(bytes, &n, 4);
            break;
        }
        case BUFFER_U32: {
            const uint32_t n = arg_uint32(value, 0);
            std::memcpy(bytes, &n, 4);
            break;
        }
        case BUFFER_F32: {
            const float f = arg_float(value, 0);
            std::memcpy(bytes, &f, 4);
            break;
        }
        case BUFFER_F64: {
            const double d = arg_real(value, 0);
            std::memcpy(bytes, &d, 8);
            break;
        }
        case BUFFER_BOOL:
            bytes[0] = arg_bool(value, 0) ? 1 : 0;
            break;
        case BUFFER_U64: {
            const int64_t n = arg_int64(value, 0);
            std::memcpy(bytes, &n, 8);
            break;
        }
        case BUFFER_STRING:
        case BUFFER_TEXT: {
            const char* text = value_get_text(value);
            if (text == nullptr) return -1;
            source = reinterpret_cast<const uint8_t*>(text);
            width = int32_t(std::strlen(text)) + (type == BUFFER_STRING ? 1 : 0);
            break;
        }
        default:
            return -1;
    }
    if (int64_t(m_position) + width > m_size) {
        if (m_type != BUFFER_GROW) return -2;
        int64_t size = m_size > 0 ? m_size : 1;
        while (size < int64_t(m_position) + width) size *= 2;
        if (size > INT32_MAX) return -2;
        Resize(int32_t(size));
        if (int64_t(m_position) + width > m_size) return -2;
    }
    if (width > 0) std::memcpy(m_data + m_position, source, size_t(width));
    m_position += width;
    m_used_size = std::min(std::max(m_used_size, m_position), m_size);
    return 0;
}

int32_t IBuffer::Read(int32_t type, ScriptValue* out) {
    value_set_real(out, 0.0);
    align_position();
    if (m_position >= m_size || m_position < 0) {
        out->real = -3.0;
        return -1;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        const int32_t end = std::max(m_used_size, m_position);
        const auto* start = reinterpret_cast<const char*>(m_data + m_position);
        const auto* nul = static_cast<const char*>(std::memchr(start, 0, size_t(end - m_position)));
        const int32_t length = nul != nullptr ? int32_t(nul - start) : end - m_position;
        auto* copy = static_cast<char*>(MemAlloc(size_t(length) + 1, kBufferSource, 0, false));
        if (copy == nullptr) return -1;
        std::memcpy(copy, start, size_t(length));
        copy[length] = '\0';
        text_set(out, copy);
        MemFree(copy);
        m_position += length + 1;
        return 0;
    }
    const int32_t width = width_of(type);
    if (width == 0) return -1;
    if (int64_t(m_position) + width > m_size) {
        out->real = -3.0;
        return -1;
    }
    const uint8_t* p = m_data + m_position;
    m_position += width;
    switch (type) {
        case BUFFER_U8:
            out->real = p[0];
            break;
        case BUFFER_S8:
            out->real = int8_t(p[0]);
            break;
        case BUFFER_U16: {
            uint16_t n;
            std::memcpy(&n, p, 2);
            out->real = n;
            break;
        }
        case BUFFER_S16: {
            int16_t n;
            std::memcpy(&n, p, 2);
            out->real = n;
            break;
        }
        case BUFFER_U32: {
            uint32_t n;
            std::memcpy(&n, p, 4);
            out->real = n;
            break;
        }
        case BUFFER_S32: {
            int32_t n;
            std::memcpy(&n, p, 4);
            out->real = n;
            break;
        }
        case BUFFER_F32: {
            float f;
            std::memcpy(&f, p, 4);
            out->real = f;
            break;
        }
        case BUFFER_F64:
            std::memcpy(&out->real, p, 8);
            break;
        case BUFFER_BOOL:
            out->real = p[0];
            break;
        case BUFFER_U64:
            std::memcpy(&out->i64, p, 8);
            out->kind = VALUE_INT64;
            break;
        default:
            return -1;  // f16
    }
    return 0;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
    switch (base) {
        case 0:
            m_position = std::max(offset, 0);
            m_wrap_phase = 0;
            break;
        case 1:
            m_position = std::max(m_position + offset, 0);
            break;
        case 2:
            m_wrap_phase = 0;
            m_position = m_size - std::min(m_size, std::max(offset, 0));
            break;
        default:
            break;
    }
    return m_position;
}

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
            copy = static_cast<char*>(MemAlloc(length + 1, kBufferSource, 0, false));
            if (copy != nullptr) std::memcpy(copy, text, length + 1);
        }
    }
    value_set_real(&m_scratch, 0.0);
    return copy;
}
