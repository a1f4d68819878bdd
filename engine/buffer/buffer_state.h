#pragma once
// Every mutable value of the buffer side in one record: the buffer table, the asynchronous save and
// load group being gathered and the serial numbers of buffers.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/buffer/buffer_async_types.h"

class IBuffer;

struct BufferAsyncFields {
    // Set between a group's begin and end.
    std::optional<std::string> open_group;
    AsyncFileEntry* pending_saves = nullptr;
    AsyncFileEntry* pending_loads = nullptr;
    BufferAsyncOptions options;
};

struct BufferState {
    // A handle indexes the table; a freed buffer leaves a null entry.
    std::vector<IBuffer*> buffers;
    BufferAsyncFields async;
    // The last serial number given to a buffer.
    std::atomic<uint64_t> last_serial{0};
};

extern BufferState g_buffer;
