/*
 * Gathers vertices into one open batch and draws it when a request no longer fits. Callers receive
 * a pointer to room already counted as used and fill it in; a change of type, texture, kind or
 * depth, a dirty render state or a lack of room makes Open flush and start afresh. GraphicsFlush
 * draws with the states already on the device, closes the batch and only then applies the pending
 * ones. Storage is a shared byte ring, a pool of per-format buffers or plain memory, chosen by the
 * method. batch_end_frame draws nothing, so flush before it.
 */
#include "engine/graphics/vertex_batch.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>

#include "engine/base/memory_manager.h"
#include "engine/base/profile_marker.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/dynamic_vertex_buffer.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/vertex_format.h"
#include "platform/gpu/gpu_device.h"

namespace {

constexpr const char* kBatchSourceName = "Files/Graphics_API/Win32/Graphics_DisplayM";

// The single buffer is a byte-counted ring shared by every format, the pool holds vertex-counted
// buffers of one format each, and memory hands its vertices to the device's UP draws.
enum Method { kSingleBuffer = 0, kPool = 1, kMemory = 2 };

// Point vertices are written as VertexPoint but read by the device as GpuPointSprite, so the two
// layouts must agree.
static_assert(sizeof(VertexPoint) == sizeof(GpuPointSprite) &&
              offsetof(VertexPoint, side) == offsetof(GpuPointSprite, side) &&
              offsetof(VertexPoint, colour) == offsetof(GpuPointSprite, colour) &&
              offsetof(VertexPoint, u0) == offsetof(GpuPointSprite, u0));

// Strips and fans cannot be joined: two strips of 4 vertices make 4 triangles, but run together as
// 8 they would make 6. Their batches are closed from the start.
bool is_closing_type(int type) {
    return type == 3 || type == 5 || type == 6;
}

// Type -1 makes the next flush skip drawing, and the closed flag makes the next request open a new
// batch. The current buffer is left alone.
void Close() {
    g_graphics.batch.primitive_type = -1;
    g_graphics.batch.closed = true;
    g_graphics.batch.texture = nullptr;
    g_graphics.batch.kind = 0;
    g_graphics.batch.depth_bits = 0;
}

void pool_append(DynamicVertexBuffer* b) {
    b->previous = g_graphics.batch.pool_tail;
    b->next = nullptr;
    if (g_graphics.batch.pool_tail != nullptr)
        g_graphics.batch.pool_tail->next = b;
    else
        g_graphics.batch.pool_head = b;
    g_graphics.batch.pool_tail = b;
}

// At either end of the list the head or tail pointer takes the place of the missing neighbour.
// Releasing the buffer is left to the caller.
void pool_unlink(DynamicVertexBuffer* b) {
    (b->previous != nullptr ? b->previous->next : g_graphics.batch.pool_head) = b->next;
    (b->next != nullptr ? b->next->previous : g_graphics.batch.pool_tail) = b->previous;
    b->previous = b->next = nullptr;
}

bool byteaddressed(const DynamicVertexBuffer* b) {
    return (b->flags & kDvbByteAddressed) != 0;
}

// Pointer to the write position of the locked current buffer.
uint8_t* write_pointer() {
    const DynamicVertexBuffer* b = g_graphics.batch.current;
    // The locked data begins at lock_start, not at the start of the buffer. In a vertex-counted
    // buffer locked at 100 and written up to 104, with 20-byte vertices, the pointer is 80 bytes
    // in.
    const uint32_t delta = b->write_position - b->lock_start;
    return b->locked_data +
           (byteaddressed(b) ? size_t(delta) : size_t(delta) * size_t(g_graphics.batch.vertex_size));
}

void Advance(int n) {
    DynamicVertexBuffer* b = g_graphics.batch.current;
    b->write_position += byteaddressed(b) ? uint32_t(n * g_graphics.batch.vertex_size) : uint32_t(n);
}

[[gnu::always_inline]] inline bool CanAppend(int n) {
    const VertexBatchState& b = g_graphics.batch;
    if (b.method == kMemory) return size_t(b.memory_count + n) * size_t(b.vertex_size) <= b.memory_size;
    const DynamicVertexBuffer* c = b.current;
    // Room in a buffer is of use only while it is locked. The ring is not wrapped here, since one
    // batch must lie in one piece; wrapping happens when a batch opens.
    if (c == nullptr || c->locked_data == nullptr) return false;
    if (byteaddressed(c)) return c->write_position + uint32_t(n * b.vertex_size) <= c->capacity;
    return c->write_position + uint32_t(n) <= c->capacity;
}

DynamicVertexBuffer* shared_buffer(size_t bytes) {
    VertexBatchState& b = g_graphics.batch;
    if (bytes > b.shared_size) {
        if (b.shared != nullptr) {
            // The current pointer may name the ring about to be released, so it is cleared first.
            // The size then doubles until the request fits, which relies on it never being 0.
            if (b.current == b.shared) b.current = nullptr;
            pool_unlink(b.shared);
            dynamic_vb_release(b.shared);
            b.shared = nullptr;
        }
        while (b.shared_size < bytes) b.shared_size *= 2;
    }
    if (b.shared == nullptr) {
        b.shared = dynamic_vb_create(b.fvf, b.shared_size, kDvbDynamic | kDvbByteAddressed);
        b.shared->last_use_frame = b.stats.frame_counter - 7;
        pool_append(b.shared);
    }
    // What is left at the end is skipped when the request does not fit: with capacity 65536 and
    // position 65000, 960 bytes start again at 0.
    if (b.shared->write_position + bytes > b.shared->capacity) {
        dynamic_vb_unlock(b.shared);
        b.shared->write_position = 0;
    }
    return b.shared;
}

DynamicVertexBuffer* pool_buffer(int n) {
    VertexBatchState& b = g_graphics.batch;
    for (DynamicVertexBuffer* e = b.pool_head; e != nullptr; e = e->next) {
        // The shared ring counts bytes, not vertices: never one of the pool's.
        if (byteaddressed(e)) continue;
        // A buffer rests after the frame it was used in: stamped in frame 10, it is taken again
        // from frame 15 on, which leaves vertices the device may still be reading untouched.
        if (e->format == b.fvf && e->capacity - e->write_position >= uint32_t(n) &&
            e->last_use_frame + 4 < b.stats.frame_counter)
            return e;
    }
    const uint32_t capacity = uint32_t(n) > b.pool_min_capacity ? uint32_t(n) : b.pool_min_capacity;
    DynamicVertexBuffer* e = dynamic_vb_create(b.fvf, capacity, kDvbDynamic);
    // Dating the buffer 7 frames back passes the age test at once, so later batches of the same
    // frame can use its remaining room.
    e->last_use_frame = b.stats.frame_counter - 7;
    pool_append(e);
    return e;
}

void batch_draw(int type, int vertex_count) {
    const int primitives = primitive_count_of(type, vertex_count);
    if (primitives < 1) return;
    VertexBatchState& b = g_graphics.batch;
    // Flat and point vertices carry no z of their own; the batch's one depth goes to the device
    // separately.
    if (b.kind == kVertexKindFlat || b.kind == kVertexKindPoint)
        g_gpu_device.SetFlatDepth(std::bit_cast<float>(b.depth_bits));
    if (b.method == kMemory) {
        if (type == kBatchQuadList)
            g_gpu_device.DrawQuadsUP(primitives, b.memory, b.fvf, b.vertex_size);
        else if (type == kBatchPointList)
            g_gpu_device.DrawPointSpritesUP(primitives, reinterpret_cast<const GpuPointSprite*>(b.memory));
        else
            g_gpu_device.DrawPrimitiveUP(type, primitives, b.memory, b.fvf, b.vertex_size);
    } else {
        DynamicVertexBuffer* c = b.current;
        // The buffer must be unlocked before the device draws from it. The offset is in bytes, so
        // a vertex-counted start is multiplied by the vertex size.
        dynamic_vb_unlock(c);
        const size_t offset =
            byteaddressed(c) ? c->lock_start : size_t(c->lock_start) * size_t(c->vertex_size);
        if (type == kBatchQuadList)
            g_gpu_device.DrawQuads(primitives, c->device_buffer, offset, b.fvf, b.vertex_size);
        else if (type == kBatchPointList)
            g_gpu_device.DrawPointSprites(primitives, c->device_buffer, offset);
        else
            g_gpu_device.DrawPrimitive(type, primitives, c->device_buffer, offset, b.fvf, b.vertex_size);
    }
    ++b.stats.draw_calls;
}

}  // namespace

// Leftover vertices are dropped: 7 in a triangle list give 2 triangles. Strips and fans with too
// few give 0 or less, which batch_draw skips.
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
        case kBatchQuadList:
            return n / 4;
        default:
            return n;
    }
}

uint32_t fvf_of_vertex_kind(int kind) {
    switch (kind) {
        case kVertexKindColour:
            return kGpuFvfXyz | kGpuFvfDiffuse;
        case kVertexKindFlat:
            return kGpuFvfXy | kGpuFvfDiffuse | kGpuFvfTex1;
        case kVertexKindPoint:
            return kGpuFvfPointSprite;
        case kVertexKindTextured:
            return kGpuFvfXyz | kGpuFvfDiffuse | kGpuFvfTex1;
        case kVertexKindNormal:
            return kGpuFvfXyz | kGpuFvfNormal | kGpuFvfDiffuse | kGpuFvfTex1;
        default:
            // Any other kind is taken to be a vertex format itself.
            return uint32_t(kind);
    }
}

// Declared formats have their own size lookup, so they are tested before the flag bits are added
// up. The position bits under 0x00E are compared as a group, not one by one. A flat vertex is 8 +
// 4 + 8 = 20 bytes.
int vertex_size_of_fvf(uint32_t fvf) {
    if (fvf & kGpuFvfDeclared) return vertex_format_vertex_size(fvf);
    if (fvf & kGpuFvfPointSprite) return int(sizeof(GpuPointSprite));
    int size = 0;
    if ((fvf & 0x00E) == 0x002) size += 12;
    if ((fvf & 0x00E) == 0x004) size += 16;
    if (fvf & kGpuFvfXy) size += 8;
    if (fvf & kGpuFvfNormal) size += 12;
    if (fvf & kGpuFvfDiffuse) size += 4;
    if (fvf & kGpuFvfTex1) size += 8;
    return size;
}

namespace {

// Whether the open batch takes vertices as it stands: the same primitive type, texture, vertex kind
// and depth, no render state dirty.
[[gnu::always_inline]] inline bool Takes(int type, DeviceTexture* texture, int kind, uint32_t depth_bits) {
    // A dirty state refuses new vertices because those already batched need the old state. Depth
    // is compared by its bits, so 0.0 and -0.0 are different.
    const VertexBatchState& b = g_graphics.batch;
    return texture == b.texture && type == b.primitive_type && kind == b.kind && depth_bits == b.depth_bits &&
           g_graphics.render_cache.combined_dirty == 0 && !b.closed;
}

// Room for n more vertices in the open batch when it takes them as it stands and has room left;
// null otherwise.
[[gnu::always_inline]] inline void* Append(int type, DeviceTexture* texture, int kind, uint32_t depth_bits,
                                           int n) {
    VertexBatchState& b = g_graphics.batch;
    if (!Takes(type, texture, kind, depth_bits) || !CanAppend(n)) return nullptr;
    if (b.method == kMemory) {
        uint8_t* result = b.memory + size_t(b.memory_count) * size_t(b.vertex_size);
        b.memory_count += n;
        return result;
    }
    uint8_t* result = write_pointer();
    Advance(n);
    return result;
}

// The batch drawn and opened again for the request; null when its buffer could not be locked.
void* Open(int type, DeviceTexture* texture, int kind, uint32_t depth_bits, int n) {
    VertexBatchState& b = g_graphics.batch;
    // Draws the previous batch and applies pending states before any batch field changes, since
    // the flush reads those fields.
    GraphicsFlush();
    b.primitive_type = type;
    b.texture = texture;
    b.kind = kind;
    b.depth_bits = depth_bits;
    b.squares_in_quads = 0;
    b.fvf = fvf_of_vertex_kind(kind);
    b.vertex_size = vertex_size_of_fvf(b.fvf);
    const size_t bytes = size_t(n) * size_t(b.vertex_size);
    b.closed = is_closing_type(type);
    if (b.method == kMemory) {
        // The old block can be freed without copying because the flush has already drawn its
        // contents.
        if (bytes > b.memory_size) {
            MemFree(b.memory);
            b.memory = nullptr;
            while (b.memory_size < bytes) b.memory_size *= 2;
        }
        if (b.memory == nullptr)
            b.memory = static_cast<uint8_t*>(MemAlloc(b.memory_size, kBatchSourceName, __LINE__, false));
        b.memory_count = n;
        return b.memory;
    }
    b.current = b.method == kPool ? pool_buffer(n) : shared_buffer(bytes);
    // Closing after a failed lock keeps the next flush from drawing a batch without a buffer; the
    // next request simply tries again.
    if (!dynamic_vb_lock(b.current)) {
        b.current = nullptr;
        Close();
        return nullptr;
    }
    uint8_t* result = write_pointer();
    Advance(n);
    return result;
}

[[gnu::always_inline]] inline void* Alloc(int type, DeviceTexture* texture, int kind, uint32_t depth_bits,
                                          int n) {
    if (void* room = Append(type, texture, kind, depth_bits, n)) return room;
    return Open(type, texture, kind, depth_bits, n);
}

// The squares an open quad batch takes in a row before it gives way to points: a short run of
// squares among other sprites breaks no batch.
constexpr int kSquaresBeforePoints = 16;

// A square of the side as one point: in the open point batch, or in a new one where the device draws
// points of the side as quads and the open batch does not take the quad, or has taken a run of
// squares; null otherwise (the square goes as a quad).
[[gnu::always_inline]] inline VertexPoint* PointRoom(DeviceTexture* texture, uint32_t depth_bits,
                                                     float side) {
    VertexBatchState& b = g_graphics.batch;
    // The limits belong to the open point batch, so a side within them needs no new question to
    // the device.
    if (b.primitive_type == kBatchPointList && side <= b.point_side_limit && side >= b.point_side_least)
        if (void* room = Append(kBatchPointList, texture, kVertexKindPoint, depth_bits, 1))
            return static_cast<VertexPoint*>(room);
    const float depth = std::bit_cast<float>(depth_bits);
    // A side outside the device's points (none at all while they cannot stand for quads) is a quad.
    const auto drawable = [side](const GpuPointSides& sides) {
        return side <= sides.largest && side >= sides.smallest;
    };
    GpuPointSides sides;
    if (Takes(kBatchQuadList, texture, kVertexKindFlat, depth_bits)) {
        // The first 15 squares in a row stay quads and the 16th asks the device about points.
        if (++b.squares_in_quads < kSquaresBeforePoints) return nullptr;
        // No state is dirty: the device's states are those the points would be drawn with.
        sides = g_gpu_device.PointSpriteSides(depth);
        if (!drawable(sides)) {
            // Counting up from INT_MIN will not reach the threshold, and the resets elsewhere
            // touch only positive counts, so the answer holds until a new batch sets the count to
            // 0.
            b.squares_in_quads = INT_MIN;  // asked once per batch
            return nullptr;
        }
        GraphicsFlush();
    } else {
        // The states the points would be drawn with are those applied when the open batch is drawn.
        GraphicsFlush();
        // The earlier flush costs no batching: the open batch did not take this quad anyway, so a
        // refusal here leads to a new quad batch.
        sides = g_gpu_device.PointSpriteSides(depth);
        if (!drawable(sides)) return nullptr;
    }
    auto* room = static_cast<VertexPoint*>(Open(kBatchPointList, texture, kVertexKindPoint, depth_bits, 1));
    if (room != nullptr) {
        b.point_side_least = sides.smallest;
        b.point_side_limit = sides.largest;
    }
    return room;
}

}  // namespace

// The vertices count as used at once, so the caller must fill all n or give the rest back with
// batch_unreserve_vertices. Null means the buffer could not be locked.
void* batch_alloc_vertices(int type, DeviceTexture* texture, int kind, int n) {
    return Alloc(type, texture, kind, 0, n);
}

VertexFlat* batch_alloc_flat_quads(DeviceTexture* texture, float depth, int quads) {
    // Null here means a shader program is set and the caller must draw some other way; a failed
    // lock also gives null.
    if (!batch_flat_vertices_drawable()) return nullptr;
    // Another sprite ends a run of squares.
    if (g_graphics.batch.squares_in_quads > 0) g_graphics.batch.squares_in_quads = 0;
    return static_cast<VertexFlat*>(
        Alloc(kBatchQuadList, texture, kVertexKindFlat, std::bit_cast<uint32_t>(depth), quads * 4));
}

// False means a program is set and the caller must draw the rectangle itself. The depth comes from
// the shared transform state, not from an argument.
bool batch_put_flat_rect(DeviceTexture* texture, float x0, float y0, float x1, float y1, float u0, float v0,
                         float u1, float v1, uint32_t argb) {
    if (!batch_flat_vertices_drawable()) return false;
    const uint32_t depth_bits = std::bit_cast<uint32_t>(g_graphics.transforms.three_d.depth);
    // Square to well within a pixel's subdivisions: the corners come from sums that round apart.
    const float side = x1 - x0, height = y1 - y0;
    // A side of 64 allows a difference of about 0.001. Rectangles with x1 at or below x0 stay
    // quads, as a point has only a positive side.
    if (side > 0.0f && std::fabs(side - height) <= side * 0x1p-16f) {
        // The point holds the centre and the mean side: 10..26 by 20..36 becomes centre (18, 28),
        // side 16.
        if (VertexPoint* p = PointRoom(texture, depth_bits, side)) {
            *p = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (side + height) * 0.5f, argb, u0, v0, u1, v1};
            return true;
        }
    } else if (g_graphics.batch.squares_in_quads > 0) {
        // Only a rectangle that is not square ends the run; a square refused as a point keeps its
        // count.
        g_graphics.batch.squares_in_quads = 0;
    }
    auto* v = static_cast<VertexFlat*>(Alloc(kBatchQuadList, texture, kVertexKindFlat, depth_bits, 4));
    // A batch that could not be locked takes nothing: the rectangle is not drawn.
    if (v == nullptr) return true;
    v[0] = {x0, y0, argb, u0, v0};
    v[1] = {x1, y0, argb, u1, v0};
    v[2] = {x1, y1, argb, u1, v1};
    v[3] = {x0, y1, argb, u0, v1};
    return true;
}

bool batch_flat_vertices_drawable() {
    return g_gpu_device.Program() == nullptr;
}

// Gives back the tail of the latest allocation, so call it before another request or a flush: 100
// reserved with 60 filled gives back 40. The amount is capped so the position never falls before
// this batch's own start.
void batch_unreserve_vertices(int n) {
    VertexBatchState& b = g_graphics.batch;
    if (b.method == kMemory) {
        b.memory_count = n < b.memory_count ? b.memory_count - n : 0;
        return;
    }
    DynamicVertexBuffer* c = b.current;
    if (c == nullptr) return;
    const uint32_t amount = byteaddressed(c) ? uint32_t(n * b.vertex_size) : uint32_t(n);
    const uint32_t used = c->write_position - c->lock_start;
    c->write_position -= amount < used ? amount : used;
}

void GraphicsFlush() {
    ProfileScope profile(kProfileGroupSection, kProfileGraphicsFlush);
    VertexBatchState& b = g_graphics.batch;
    if (b.primitive_type != -1) {
        // Texture and stage are read now, not when the vertices were queued, so changing either on
        // an open batch affects vertices already in it.
        device_texture_bind_stage(b.base_texture_stage, b.texture);
        if (b.method == kMemory) {
            batch_draw(b.primitive_type, b.memory_count);
            b.memory_count = 0;
        } else if (b.current != nullptr) {
            DynamicVertexBuffer* c = b.current;
            const uint32_t used = c->write_position - c->lock_start;
            batch_draw(b.primitive_type, byteaddressed(c) ? int(used) / b.vertex_size : int(used));
            // Marking the buffer full gives each later batch of the frame another buffer;
            // batch_end_frame rewinds it.
            if (b.method == kPool && b.manual_clear) c->write_position = c->capacity;
        }
        Close();
    }
    // Runs even when no batch was open, so a flush also serves to bring the device's states up to
    // date.
    RenderStateCache::apply();
}

void batch_end_frame() {
    VertexBatchState& b = g_graphics.batch;
    for (DynamicVertexBuffer* e = b.pool_head; e != nullptr; e = e->next) {
        dynamic_vb_unlock(e);
        // Only buffers locked since the last frame end are rewound and stamped. The ring keeps its
        // position and runs on across frames.
        if (e->flags & kDvbFirstLockDone) {
            if (!byteaddressed(e)) e->write_position = 0;
            e->last_use_frame = b.stats.frame_counter;
            e->flags &= ~kDvbFirstLockDone;
        }
    }
    ++b.stats.frame_counter;
    b.current = nullptr;
    b.memory_count = 0;
    Close();
    if (b.manual_clear) b.pool_min_capacity = 4096;
}

// Nothing is drawn here: vertices still in the open batch would later be drawn with a null
// texture.
void batch_forget_texture() {
    g_graphics.batch.texture = nullptr;
}

DeviceTexture* batch_current_texture() {
    return g_graphics.batch.texture;
}

void vertex_buffer_pool_free() {
    VertexBatchState& b = g_graphics.batch;
    while (b.pool_head != nullptr) {
        DynamicVertexBuffer* e = b.pool_head;
        pool_unlink(e);
        dynamic_vb_release(e);
    }
    // The ring is also a member of the pool list, so the loop has already released it and only the
    // pointer is cleared.
    b.shared = nullptr;
    b.current = nullptr;
    MemFree(b.memory);
    b.memory = nullptr;
    b.memory_count = 0;
    // Buffers made after this start again at their first sizes.
    b.memory_size = kBatchFirstMemoryBytes;
    b.shared_size = kBatchRingFirstBytes;
    Close();
}

void vertex_buffer_method_set(int method) {
    // The flush must come before the switch, as drawing reads the method to find the vertices.
    // Unknown values select the single buffer.
    GraphicsFlush();
    if (g_graphics.batch.current != nullptr) dynamic_vb_unlock(g_graphics.batch.current);
    g_graphics.batch.current = nullptr;
    g_graphics.batch.method = method == kPool || method == kMemory ? method : kSingleBuffer;
}

int vertex_buffer_method_get() {
    return g_graphics.batch.method;
}

void batch_set_base_texture_stage(int stage) {
    g_graphics.batch.base_texture_stage = stage;
}

int batch_base_texture_stage() {
    return g_graphics.batch.base_texture_stage;
}

void batch_count_draw_call() {
    ++g_graphics.batch.stats.draw_calls;
}

void batch_set_manual_clear(bool on) {
    g_graphics.batch.manual_clear = on;
}

const BatchStatistics& batch_statistics() {
    return g_graphics.batch.stats;
}

void batch_reset_draw_calls() {
    // The frame counter is kept, because the ages of pool buffers are measured against it.
    g_graphics.batch.stats.draw_calls = 0;
}
