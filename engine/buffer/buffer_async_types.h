#pragma once

#include <cstdint>
#include <string>

class IBuffer;

struct AsyncFileEntry {
    AsyncFileEntry* next = nullptr;
    // Loads: the target buffer and its handle at queue time (written only while the handle still
    // names that buffer).
    IBuffer* buffer = nullptr;
    int32_t buffer_handle = -1;
    uint64_t buffer_serial = 0;
    std::string file_name;
    // Saves: a copy of the bytes taken at queue time.
    uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t offset = 0;
};

// The options kept for the whole run.
struct BufferAsyncOptions {
    std::string subtitle;
    std::string slottitle;
    bool showdialog = false;
    int32_t savepadindex = 0;
    int32_t saveslotsize = 0;
};
