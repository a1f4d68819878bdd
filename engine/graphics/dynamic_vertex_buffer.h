#pragma once
// A device vertex buffer that is filled through locks: the batch's ring and pool buffers and
// the device side of frozen script vertex buffers.

#include <cstdint>

#include "engine/graphics/batch_types.h"
#include "platform/gpu/gpu_device.h"

struct DeviceTexture;

constexpr uint32_t kDvbLocked = 1;
constexpr uint32_t kDvbDynamic = 2;
constexpr uint32_t kDvbFirstLockDone = 4;
constexpr uint32_t kDvbByteAddressed = 8;

struct DynamicVertexBuffer {
    DynamicVertexBuffer* previous;
    DynamicVertexBuffer* next;
    uint32_t flags;
    GpuVertexBuffer device_buffer;
    uint32_t format;  // vertex layout code or vertex format id
    int vertex_size;
    uint32_t lock_start;
    uint32_t write_position;
    uint32_t capacity;  // vertices, or bytes when byte-addressed
    uint8_t* locked_data;
    uint64_t last_use_frame;
};

// flags: kDvbDynamic and/or kDvbByteAddressed; size in vertices or bytes. A buffer the device
// refuses twice is a fatal error.
DynamicVertexBuffer* dynamic_vb_create(uint32_t format, uint32_t size, uint32_t flags);
// Locks from the write position to the end; false when the device refuses.
bool dynamic_vb_lock(DynamicVertexBuffer* buffer);
void dynamic_vb_unlock(DynamicVertexBuffer* buffer);
void dynamic_vb_upload(DynamicVertexBuffer* buffer, const void* data, uint32_t bytes);
void dynamic_vb_draw(DynamicVertexBuffer* buffer, int primitive_type, int vertex_count,
                     DeviceTexture* texture);
void dynamic_vb_release(DynamicVertexBuffer* buffer);
uint32_t dynamic_vb_capacity_bytes(const DynamicVertexBuffer* buffer);
inline bool dynamic_vb_can_draw_any_primitive(const DynamicVertexBuffer*) {
    return true;
}
inline bool dynamic_vb_device_buffer_valid(const DynamicVertexBuffer*) {
    return true;
}
