// Buffer loading: the input becomes a file that is loaded whole and in part into buffers of every
// type, at offsets the input picks; every data type is then read over the loaded bytes, the bytes
// are digested and encoded, and the input is decoded as Base64 text into a buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/buffer/ibuffer.h"
#include "engine/io/load_save.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void read_everything(IBuffer& buffer) {
    ScriptValue out;
    for (int32_t type = BUFFER_U8; type <= BUFFER_TEXT; ++type) {
        buffer.Seek(0, 0);
        for (int i = 0; i < 64 && buffer.Read(type, &out) == 0; ++i) {
        }
        buffer.Peek(buffer.m_size / 2, type, &out);
    }
    buffer.MD5(&out, 0, -1);
    buffer.SHA1(&out, 1, -1);
    buffer.Base64Encode(&out, 0, -1);
    value_release(&out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::scratch_file("input.bin", data, size);
    const char* path = file.c_str();
    const int32_t file_offset = size > 0 ? int8_t(data[0]) : 0;
    const int32_t part = size > 1 ? int8_t(data[1]) : -1;
    const int32_t buffer_offset = size > 2 ? int8_t(data[2]) : 0;
    for (int32_t type : {BUFFER_FIXED, BUFFER_GROW, BUFFER_WRAP, BUFFER_FAST}) {
        IBuffer* buffer = type == BUFFER_FAST ? static_cast<IBuffer*>(new Buffer_Fast(16, type, 1))
                                              : new Buffer_Standard(16, type, 1 << (size % 4));
        buffer->Load(path, 0, -1, 0);
        read_everything(*buffer);
        buffer->Load(path, file_offset, part, buffer_offset);
        read_everything(*buffer);
        delete buffer;
    }
    Buffer_Standard whole;
    whole.Load(path, 0, -1, 0);
    read_everything(whole);
    const std::string text(reinterpret_cast<const char*>(data), size);
    Buffer_Standard decoded;
    decoded.Base64Decode(text.c_str(), 0, -1);
    decoded.Base64Decode(text.c_str(), buffer_offset, part);
    read_everything(decoded);
    return 0;
}
