#pragma once
// A model's drawing as recorded for one texture: every primitive turned into one of three lists
// (triangles, lines, points), moved into device vertex buffers at the first draw and drawn with a
// translation. Vertices that took the drawing colour carry the colour marker, so a later draw
// under another drawing colour can recolour them.

#include <cstdint>
#include <vector>

#include "engine/graphics/vertex_batch.h"

struct DeviceTexture;
struct DynamicVertexBuffer;

class GraphicsRecorder {
public:
    enum ListKind { kTriangles = 0, kLines = 1, kPoints = 2 };
    struct List {
        std::vector<VertexNormal> vertices;
        DynamicVertexBuffer* device = nullptr;
    };

    GraphicsRecorder(intptr_t texture_value, DeviceTexture* texture, uint32_t colour_marker);
    ~GraphicsRecorder();
    GraphicsRecorder(const GraphicsRecorder&) = delete;
    GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

    // Strips and fans become lists; a strip of fewer than 2 (lines) or 3 (triangles) vertices adds
    // nothing. Point lists and unknown types go to the points.
    void add_primitive(int type, int count, const VertexNormal* vertices);
    // Vertices of the marker colour take the colour (bit 0 cleared); the device buffers go.
    void set_colour(uint32_t colour);
    void draw(float x, float y, float z);
    void release_buffers();

    const List& list(ListKind kind) const { return lists_[kind]; }
    intptr_t texture_value() const { return texture_value_; }
    DeviceTexture* texture() const { return texture_; }
    uint32_t colour_marker() const { return colour_marker_; }
    void set_colour_marker(uint32_t marker) { colour_marker_ = marker; }

private:
    intptr_t texture_value_;
    DeviceTexture* texture_;
    uint32_t colour_marker_;
    List lists_[3];
};
