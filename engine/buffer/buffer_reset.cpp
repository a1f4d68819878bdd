#include "engine/buffer/buffer_reset.h"

#include "engine/buffer/buffer_async.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/buffer_state.h"

constinit BufferState g_buffer;

void buffer_state_reset() {
    buffer_table_reset();
    buffer_async_reset();
    // The serial numbers keep counting, so that a request made before never matches a new buffer.
}
