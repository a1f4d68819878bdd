/*
 * Creates, locks, draws from and frees device vertex buffers whose capacity and positions count
 * vertices or, with kDvbByteAddressed, bytes. The streaming path is lock, write through
 * locked_data, draw; the draw unlocks first and starts at lock_start, which the lock copied from
 * write_position. Nothing here advances write_position. dynamic_vb_upload is a separate path that
 * writes from offset 0 and leaves the lock flag and locked_data alone.
 */
#include "engine/graphics/dynamic_vertex_buffer.h"

#include <cstring>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/vertex_batch.h"

namespace {

constexpr const char* kSourceName = "Files/Graphics_API/Win32/Graphics_DisplayM";

// With 20-byte vertices an amount of 100 gives 2000 bytes; in a byte-addressed buffer it stays
// 100.
uint32_t ToBytes(const DynamicVertexBuffer* b, uint32_t amount) {
    return (b->flags & kDvbByteAddressed) != 0 ? amount : amount * uint32_t(b->vertex_size);
}

}  // namespace

uint32_t dynamic_vb_capacity_bytes(const DynamicVertexBuffer* buffer) {
    return ToBytes(buffer, buffer->capacity);
}

DynamicVertexBuffer* dynamic_vb_create(uint32_t format, uint32_t size, uint32_t flags) {
    auto* b =
        static_cast<DynamicVertexBuffer*>(MemAlloc(sizeof(DynamicVertexBuffer), kSourceName, __LINE__, true));
    // Value-initialising clears every field, so a new buffer starts unlocked, with write_position
    // 0 and not linked to others.
    new (b) DynamicVertexBuffer{};
    b->format = format;
    b->vertex_size = vertex_size_of_fvf(format);
    b->capacity = size;
    b->flags = flags & kDvbByteAddressed;
    const uint32_t bytes = ToBytes(b, size);
    const bool want_dynamic = (flags & kDvbDynamic) != 0;
    // kDvbDynamic is recorded only when the device grants a dynamic buffer. After the plain
    // fallback the flag stays clear, so later locks do not pass flags meant for dynamic buffers.
    if (g_gpu_device.CreateVertexBuffer(b->device_buffer, bytes, want_dynamic)) {
        if (want_dynamic) b->flags |= kDvbDynamic;
    } else if (!g_gpu_device.CreateVertexBuffer(b->device_buffer, bytes, false)) {
        runtime_error(
            "Fatal Error: Can not create vertex buffer of size %d bytes\n%d vertex buffers allocated with "
            "total size of "
            "%d KB\n",
            int(bytes), g_graphics.dynamic_vb_counters.buffers_created,
            int(g_graphics.dynamic_vb_counters.bytes_allocated / 1024));
    }
    ++g_graphics.dynamic_vb_counters.buffers_created;
    g_graphics.dynamic_vb_counters.bytes_allocated += bytes;
    return b;
}

bool dynamic_vb_lock(DynamicVertexBuffer* b) {
    if (b->flags & kDvbLocked) return true;
    const bool dynamic = (b->flags & kDvbDynamic) != 0;
    uint32_t lock_flags = 0;
    // The first lock of a vertex-counted dynamic buffer discards whatever the position. Later
    // locks discard only at position 0; elsewhere no-overwrite promises the device that vertices
    // already handed to earlier draws stay untouched, so it need not wait for them.
    if ((b->flags & kDvbByteAddressed) == 0 && (b->flags & kDvbFirstLockDone) == 0) {
        b->flags |= kDvbFirstLockDone;
        lock_flags = dynamic ? kGpuLockDiscard : 0;
    } else if (dynamic) {
        lock_flags = b->write_position == 0 ? kGpuLockDiscard : kGpuLockNoOverwrite;
    }
    const uint32_t offset = ToBytes(b, b->write_position);
    // The lock runs to the end of the buffer: capacity 1000, position 400 and 20-byte vertices
    // give offset 8000 and 12000 bytes. A full buffer leaves 0 bytes, and the lock fails without
    // asking the device.
    const uint32_t bytes = ToBytes(b, b->capacity) - offset;
    b->lock_start = b->write_position;
    void* data =
        bytes > 0 ? g_gpu_device.LockVertexBuffer(b->device_buffer, offset, bytes, lock_flags) : nullptr;
    if (data == nullptr) return false;
    b->locked_data = static_cast<uint8_t*>(data);
    b->flags |= kDvbLocked;
    return true;
}

void dynamic_vb_unlock(DynamicVertexBuffer* b) {
    if ((b->flags & kDvbLocked) == 0) return;
    g_gpu_device.UnlockVertexBuffer(b->device_buffer);
    b->flags &= ~kDvbLocked;
    b->locked_data = nullptr;
}

// Data beyond the capacity is cut off without a message. A null buffer, null data or a buffer that
// is still locked makes the call do nothing.
void dynamic_vb_upload(DynamicVertexBuffer* b, const void* data, uint32_t bytes) {
    if (b == nullptr || (b->flags & kDvbLocked) != 0 || data == nullptr) return;
    const uint32_t capacity = dynamic_vb_capacity_bytes(b);
    if (bytes > capacity) bytes = capacity;
    if (bytes == 0) return;
    void* target = g_gpu_device.LockVertexBuffer(b->device_buffer, 0, bytes,
                                                 (b->flags & kDvbDynamic) != 0 ? kGpuLockDiscard : 0);
    if (target == nullptr) {
        OutputConsole.Output("ERROR!!! :: %s\n", "Error: Could not update vertex buffer");
        return;
    }
    std::memcpy(target, data, bytes);
    if (!g_gpu_device.UnlockVertexBuffer(b->device_buffer))
        OutputConsole.Output("ERROR!!! :: %s\n", "Error: Could not unlock vertex buffer");
}

void dynamic_vb_draw(DynamicVertexBuffer* b, int primitive_type, int vertex_count, DeviceTexture* texture) {
    if (b == nullptr || vertex_count < 1) return;
    // Flushing comes first so that pending batched geometry is drawn before this buffer and not
    // with the texture bound below.
    GraphicsFlush();
    device_texture_bind_stage(batch_base_texture_stage(), texture);
    const int primitives = primitive_count_of(primitive_type, vertex_count);
    // The device must not draw from a buffer that is still locked; this does nothing if the caller
    // has already unlocked it.
    dynamic_vb_unlock(b);
    g_gpu_device.DrawPrimitive(primitive_type, primitives, b->device_buffer,
                               size_t(b->lock_start) * size_t(b->vertex_size),
                               fvf_of_vertex_kind(int(b->format)), b->vertex_size);
    batch_count_draw_call();
}

void dynamic_vb_release(DynamicVertexBuffer* b) {
    if (b == nullptr) return;
    g_gpu_device.ReleaseVertexBuffer(b->device_buffer);
    // The memory came from MemAlloc with placement new, so the destructor is called by hand before
    // MemFree. The pointer is dead afterwards, and the neighbours in previous and next are not
    // updated here.
    b->~DynamicVertexBuffer();
    MemFree(b);
}
