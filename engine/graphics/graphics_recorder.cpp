/*
 * Collects primitives as plain triangle, line and point lists and draws them at an offset with one
 * texture. Vertices stay in memory, and draw builds a device buffer for a list only when it has
 * none. A buffer that exists is reused as it stands, so after a change to the vertices
 * release_buffers must run before draw can show it.
 */
#include "engine/graphics/graphics_recorder.h"

#include "engine/graphics/display_device.h"
#include "engine/graphics/dynamic_vertex_buffer.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"

GraphicsRecorder::GraphicsRecorder(intptr_t texture_value, DeviceTexture* texture, uint32_t colour_marker)
    : texture_value_(texture_value), texture_(texture), colour_marker_(colour_marker) {}

GraphicsRecorder::~GraphicsRecorder() {
    release_buffers();
}

void GraphicsRecorder::add_primitive(int type, int n, const VertexNormal* v) {
    if (n < 1 || v == nullptr) return;
    switch (type) {
        case 2:
            lists_[kLines].vertices.insert(lists_[kLines].vertices.end(), v, v + n);
            break;
        case 3:
            for (int i = 0; i + 1 < n; ++i) {
                lists_[kLines].vertices.push_back(v[i]);
                lists_[kLines].vertices.push_back(v[i + 1]);
            }
            break;
        case 4:
            lists_[kTriangles].vertices.insert(lists_[kTriangles].vertices.end(), v, v + n);
            break;
        case 5:
            for (int t = 0; t + 2 < n; ++t) {
                // Odd triangles are stored back to front because a strip's winding alternates:
                // five vertices give (0,1,2), (3,2,1), (2,3,4), which all face the same way.
                const bool even = t % 2 == 0;
                lists_[kTriangles].vertices.push_back(v[even ? t : t + 2]);
                lists_[kTriangles].vertices.push_back(v[t + 1]);
                lists_[kTriangles].vertices.push_back(v[even ? t + 2 : t]);
            }
            break;
        case 6:
            for (int i = 1; i + 1 < n; ++i) {
                lists_[kTriangles].vertices.push_back(v[0]);
                lists_[kTriangles].vertices.push_back(v[i]);
                lists_[kTriangles].vertices.push_back(v[i + 1]);
            }
            break;
        default:
            lists_[kPoints].vertices.insert(lists_[kPoints].vertices.end(), v, v + n);
            break;
    }
}

void GraphicsRecorder::set_colour(uint32_t colour) {
    colour &= 0xFFFFFFFEu;
    // Matching uses the old marker, so it is replaced only after this loop; the new colour then
    // serves as the marker for the next recolouring.
    for (List& l : lists_)
        for (VertexNormal& vertex : l.vertices)
            if (vertex.colour == colour_marker_) vertex.colour = colour;
    // The device copies still hold the old colours.
    release_buffers();
    colour_marker_ = colour;
}

void GraphicsRecorder::release_buffers() {
    for (List& l : lists_) {
        dynamic_vb_release(l.device);
        l.device = nullptr;
    }
}

void GraphicsRecorder::draw(float x, float y, float z) {
    // Drawing already queued has to go out before the world matrix changes under it.
    GraphicsFlush();
    float kept[16], translation[16], world[16];
    get_transform_matrix(kSlotWorld, kept);
    matrix_set_identity(translation);
    translation[12] = x;
    translation[13] = y;
    translation[14] = z;
    matrix_multiply_4x4(world, translation, kept);
    set_transform_matrix(kSlotWorld, world);
    mark_view_bounds_dirty();
    const bool repeat = texture_get_repeat_flag();
    texture_set_repeat_direct(true);
    static constexpr int kPrimitiveType[3] = {4, 2, 1};
    for (int k = 0; k < 3; ++k) {
        List& l = lists_[k];
        if (l.vertices.empty()) continue;
        if (l.device == nullptr) {
            l.vertices.shrink_to_fit();
            l.device =
                dynamic_vb_create(fvf_of_vertex_kind(kVertexKindNormal), uint32_t(l.vertices.size()), 0);
            dynamic_vb_upload(l.device, l.vertices.data(),
                              uint32_t(l.vertices.size() * sizeof(VertexNormal)));
        }
        dynamic_vb_draw(l.device, kPrimitiveType[k], int(l.vertices.size()), texture_);
    }
    // Repeat and world matrix go back to the caller's values, and the bounds are marked again
    // because the matrix changed a second time.
    texture_set_repeat_direct(repeat);
    set_transform_matrix(kSlotWorld, kept);
    mark_view_bounds_dirty();
}
