#include "engine/graphics/vertex_batch.h"

#include "engine/base/memory_manager.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/render_state_cache.h"
#include "platform/gpu/gpu_device.h"

namespace {

constexpr const char* kSourceName = "Files/Graphics_API/Win32/Graphics_DisplayM";

// Vertices are gathered in one growable array whatever the method: the device streams each
// draw into its own ring buffer (orphaned at wrap-around), which is what the dynamic-buffer
// methods are for. The method is kept for the built-ins that read it back.
struct Batch {
    int primitive_type = -1;
    DeviceTexture* texture = nullptr;
    int kind = 0;
    uint32_t fvf = 0;
    bool closed = true;
    int vertex_size = 0;
    uint8_t* data = nullptr;
    size_t array_size = 0x48000;
    int vertex_count = 0;
    int method = 0;
    int base_texture_stage = 0;
    BatchStatistics stats = {0, 10};
};
Batch g_batch;

bool IsClosingType(int type) {
    return type == 3 || type == 5 || type == 6;
}

void Close() {
    g_batch.primitive_type = -1;
    g_batch.closed = true;
    g_batch.texture = nullptr;
    g_batch.kind = 0;
}

void BatchDraw(int type, int vertex_count, const void* data, uint32_t fvf, int vertex_size) {
    const int primitives = primitive_count_of(type, vertex_count);
    if (primitives < 1) return;
    g_gpu_device.DrawPrimitiveUP(type, primitives, data, fvf, vertex_size);
    ++g_batch.stats.draw_calls;
}

}  // namespace

int primitive_count_of(int type, int n) {
    switch (type) {
        case 1:
            return n;
        case 2:
            return n / 2;
        case 3:
            return n - 1;
        case 4:
            return n / 3;
        case 5:
        case 6:
            return n - 2;
        default:
            return n;
    }
}

uint32_t fvf_of_vertex_kind(int kind) {
    switch (kind) {
        case kVertexKindColour:
            return kGpuFvfXyz | kGpuFvfDiffuse;
        case kVertexKindTextured:
            return kGpuFvfXyz | kGpuFvfDiffuse | kGpuFvfTex1;
        case kVertexKindNormal:
            return kGpuFvfXyz | kGpuFvfNormal | kGpuFvfDiffuse | kGpuFvfTex1;
        default:
            return uint32_t(kind);
    }
}

int vertex_size_of_fvf(uint32_t fvf) {
    // Vertex format ids (bit 24) have no declared formats yet.
    if (fvf & 0x1000000) return 0;
    int size = 0;
    if ((fvf & 0x00E) == 0x002) size += 12;
    if ((fvf & 0x00E) == 0x004) size += 16;
    if (fvf & kGpuFvfNormal) size += 12;
    if (fvf & kGpuFvfDiffuse) size += 4;
    if (fvf & kGpuFvfTex1) size += 8;
    return size;
}

void* batch_alloc_vertices(int type, DeviceTexture* texture, int kind, int n) {
    Batch& b = g_batch;
    if (texture == b.texture && type == b.primitive_type && kind == b.kind &&
        RenderStateCache::combined_dirty_mask() == 0 && !b.closed &&
        size_t(b.vertex_count + n) * size_t(b.vertex_size) <= b.array_size) {
        uint8_t* result = b.data + size_t(b.vertex_count) * size_t(b.vertex_size);
        b.vertex_count += n;
        return result;
    }
    GraphicsFlush();
    b.primitive_type = type;
    b.texture = texture;
    b.kind = kind;
    b.fvf = fvf_of_vertex_kind(kind);
    b.vertex_size = vertex_size_of_fvf(b.fvf);
    const size_t bytes = size_t(n) * size_t(b.vertex_size);
    if (bytes > b.array_size) {
        MemFree(b.data);
        b.data = nullptr;
        while (b.array_size < bytes) b.array_size *= 2;
    }
    if (b.data == nullptr)
        b.data = static_cast<uint8_t*>(MemAlloc(b.array_size, kSourceName, __LINE__, false));
    b.closed = IsClosingType(type);
    b.vertex_count = n;
    return b.data;
}

void batch_unreserve_vertices(int n) {
    g_batch.vertex_count = n < g_batch.vertex_count ? g_batch.vertex_count - n : 0;
}

void GraphicsFlush() {
    Batch& b = g_batch;
    if (b.primitive_type != -1) {
        device_texture_bind_stage(b.base_texture_stage, b.texture);
        BatchDraw(b.primitive_type, b.vertex_count, b.data, b.fvf, b.vertex_size);
        b.vertex_count = 0;
        Close();
    }
    RenderStateCache::apply();
}

void batch_end_frame() {
    ++g_batch.stats.frame_counter;
    g_batch.vertex_count = 0;
    Close();
}

void batch_forget_texture() {
    g_batch.texture = nullptr;
}

void vertex_buffer_pool_free() {
    MemFree(g_batch.data);
    g_batch.data = nullptr;
    g_batch.vertex_count = 0;
    Close();
}

void vertex_buffer_method_set(int method) {
    GraphicsFlush();
    g_batch.method = method;
}

int vertex_buffer_method_get() {
    return g_batch.method;
}

void batch_set_base_texture_stage(int stage) {
    g_batch.base_texture_stage = stage;
}

const BatchStatistics& batch_statistics() {
    return g_batch.stats;
}
