#pragma once
// The vertex layouts the batch and the primitive builders take, and the counters of the batch and
// of its vertex buffers.

#include <cstdint>

// Vertex kinds: 16 position + colour, 24 adds u, v, 36 adds a normal; 20 is x, y, colour, u, v
// with one depth for the whole batch (batch_alloc_flat_quads); 32 a square as one point sprite at
// that depth (VertexPoint).
constexpr int kVertexKindColour = 16;
constexpr int kVertexKindFlat = 20;
constexpr int kVertexKindPoint = 32;
constexpr int kVertexKindTextured = 24;
constexpr int kVertexKindNormal = 36;

struct VertexColour {
    float x, y, z;
    uint32_t colour;
};
struct VertexFlat {
    float x, y;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(VertexFlat) == 20);
// A square: its centre, side, colour and texture rectangle.
struct VertexPoint {
    float x, y, side;
    uint32_t colour;
    float u0, v0, u1, v1;
};
static_assert(sizeof(VertexPoint) == 32);
struct VertexTextured {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct VertexNormal {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Bytes of the shared ring (vertex-buffer method 0) until a larger request grows it: room for the
// quads of a few frames of a crowded scene, so the ring is rarely orphaned.
constexpr uint32_t kBatchRingFirstBytes = 0x400000;

struct BatchStatistics {
    int draw_calls;
    uint64_t frame_counter;
};

struct DynamicVertexBufferCounters {
    int buffers_created;
    uint64_t bytes_allocated;
};

constexpr int kBuilderMaxVertices = 1001;
