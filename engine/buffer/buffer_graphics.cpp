// The buffer built-ins that reach into drawing: surface pixels into and out of a buffer, and
// buffers made from or filled with the vertices of a script vertex buffer.

#include <algorithm>
#include <string>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/vertex_format.h"

namespace {

// Joins the built-in's prefix and the text, so that shared checks still name the function the
// script called.
void Report(const char* prefix, const char* text) {
    std::string message = prefix;
    message += text;
    ShowRuntimeError(message.c_str(), false);
}

// The vertices first .. first + count - 1 of a vertex buffer after the checks every vertex
// built-in shares; false (reported) when one fails.
struct VertexRange {
    const VertexBuffer* buffer;
    // The numbers are 64-bit so that their products do not overflow: 100,000,000 vertices of 36
    // bytes are 3,600,000,000 bytes, beyond INT32_MAX.
    int64_t vertex_size;
    int64_t first;
    int64_t count;
};

// The null test must come first, as the others read the vertex buffer. The callers supply the
// wording for each failure; a buffer without a format (id -1) is reported with the same text as
// one without vertices.
bool CheckSource(const char* prefix, const VertexBuffer* b, const char* missing, const char* frozen,
                 const char* empty) {
    if (b == nullptr) {
        Report(prefix, missing);
        return false;
    }
    if (b->frozen) {
        Report(prefix, frozen);
        return false;
    }
    if (b->vertex_count <= 0 || b->format_id == -1) {
        Report(prefix, empty);
        return false;
    }
    return true;
}

// Reads b without a null test, so CheckSource has to pass first. A start outside the buffer is an
// error, but a count that runs past the end is cut: of 100 vertices, first 90 and count 50 give
// 10. The range is written to out only on success.
bool CheckRange(const char* prefix, const VertexBuffer* b, int32_t first, int32_t count, VertexRange* out) {
    if (count < 1) {
        Report(prefix, "Specified number of verts invalid.");
        return false;
    }
    if (first < 0 || first >= b->vertex_count) {
        Report(prefix, "Specified start vertex out of range.");
        return false;
    }
    // The id is looked up on each call, because a format can be deleted while a vertex buffer
    // still carries its id.
    const VertexFormat* format = vertex_format_find(b->format_id);
    if (format == nullptr) {
        Report(prefix, "vertex format is invalid.");
        return false;
    }
    *out = {b, format->vertex_size, first, std::min<int64_t>(count, b->vertex_count - int64_t(first))};
    return true;
}

// Bytes of the range that the vertex buffer's block really holds.
int64_t RangeBytes(const VertexRange& r) {
    const int64_t start = r.first * r.vertex_size;
    // With capacity 1000, vertices of 20 bytes, first 40 and count 20, the start is 800 and only
    // 200 of the 400 bytes are held. A start beyond the capacity gives 0 instead of a negative
    // size.
    return std::clamp<int64_t>(int64_t(r.buffer->capacity) - start, 0, r.count * r.vertex_size);
}

// A new buffer holding the range; its handle or -1.
int32_t NewBufferOf(const VertexRange& r, int32_t type, int32_t alignment) {
    const int64_t bytes = r.count * r.vertex_size;
    // Checked before the narrowing to int32_t below; this case returns -1 without a report.
    if (bytes > INT32_MAX) return -1;
    const int32_t handle = buffer_new(int32_t(bytes), type, alignment);
    // Looking the handle up again is how a failed creation is noticed.
    IBuffer* created = buffer_get(handle);
    if (created == nullptr) {
        ShowRuntimeError("buffer_create_from_vertex_buffer: Error occurred created buffer", false);
        return -1;
    }
    // The new buffer has the size of the full range, but only the bytes really held are copied, so
    // the source block is not read past its end.
    const int64_t held = RangeBytes(r);
    if (held > 0)
        buffer_copy_from_memory(created, r.buffer->data + r.first * r.vertex_size, int32_t(held), 0,
                                int32_t(held), 0, false, false, false);
    return handle;
}

bool AlignmentValid(int32_t alignment) {
    // Both ends are allowed, and the value need not be a power of two.
    return alignment >= 1 && alignment <= 1024;
}

}  // namespace

void buffer_get_surface(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    IBuffer* buffer = buffer_get(arg_int32(args, 0));
    // The buffer is tested before the surface, so when both are missing only the buffer is
    // reported.
    if (buffer == nullptr)
        return ShowRuntimeError("Error in buffer_get_surface(): Illegal Buffer Index", false);
    const int32_t surface = arg_int32(args, 1);
    if (!surface_exists_direct(surface))
        return ShowRuntimeError("Error in buffer_get_surface(): surface does not exist", false);
    buffer->GetSurface(surface, arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
}

void buffer_set_surface(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    IBuffer* buffer = buffer_get(arg_int32(args, 0));
    if (buffer == nullptr)
        return ShowRuntimeError("Error in buffer_set_surface(): Illegal Buffer Index", false);
    const int32_t surface = arg_int32(args, 1);
    // Tested before the buffer is asked to touch the surface; on failure nothing is transferred.
    if (!surface_exists_direct(surface))
        return ShowRuntimeError("Error in buffer_set_surface(): surface does not exist", false);
    buffer->SetSurface(surface, arg_int32(args, 3), arg_int32(args, 4));
}

void buffer_create_from_vertex_buffer(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    static constexpr const char* kPrefix = "buffer_create_from_vertex_buffer: ";
    // Stays the result unless NewBufferOf returns a handle, so scripts see -1 after every failed
    // check.
    value_set_real(&result, -1.0);
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (!CheckSource(kPrefix, b, "Specified vertex buffer doesn't exist.",
                     "Can't create buffer from frozen vertex buffer.",
                     "Can't create buffer from empty vertex buffer."))
        return;
    const int32_t alignment = arg_int32(args, 2);
    if (!AlignmentValid(alignment)) return Report(kPrefix, "Illegal alignment size");
    // A format deleted since the buffer was ended leaves no vertex size to read the bytes by.
    const VertexFormat* format = vertex_format_find(b->format_id);
    if (format == nullptr) return Report(kPrefix, "Can't create buffer from empty vertex buffer.");
    // The whole buffer needs no CheckRange: CheckSource has already ensured at least one vertex,
    // and the format was found just above.
    const VertexRange all{b, format->vertex_size, 0, b->vertex_count};
    value_set_real(&result, double(NewBufferOf(all, arg_int32(args, 1), alignment)));
}

void buffer_create_from_vertex_buffer_ext(ScriptValue& result, CInstance*, CInstance*, int,
                                          ScriptValue* args) {
    static constexpr const char* kPrefix = "buffer_create_from_vertex_buffer_ext: ";
    value_set_real(&result, -1.0);
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (!CheckSource(kPrefix, b, "Specified vertex buffer doesn't exist.",
                     "Can't create buffer from frozen vertex buffer.",
                     "Can't create buffer from empty vertex buffer."))
        return;
    const int32_t alignment = arg_int32(args, 2);
    if (!AlignmentValid(alignment)) return Report(kPrefix, "Illegal alignment size");
    VertexRange range{};
    // Arguments 3 and 4 are the first vertex and the count. A count that is too large is cut, so
    // the new buffer can be smaller than the script asked for.
    if (!CheckRange(kPrefix, b, arg_int32(args, 3), arg_int32(args, 4), &range)) return;
    value_set_real(&result, double(NewBufferOf(range, arg_int32(args, 1), alignment)));
}

void buffer_copy_from_vertex_buffer(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    static constexpr const char* kPrefix = "buffer_copy_from_vertex_buffer: ";
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (!CheckSource(kPrefix, b, "Illegal Vertex Buffer Index", "Can't copy from frozen vertex buffer.",
                     "Can't copy from empty vertex buffer."))
        return;
    // Filled in by CheckRange and used only after it returns true.
    VertexRange range{};
    if (!CheckRange(kPrefix, b, arg_int32(args, 1), arg_int32(args, 2), &range)) return;
    // Looked up after the source and range checks, so their errors are reported first.
    IBuffer* destination = buffer_get(arg_int32(args, 3));
    if (destination == nullptr) return Report(kPrefix, "Illegal Destination Buffer Index");
    const int64_t held = RangeBytes(range);
    // A range with no bytes behind it ends quietly, leaving the destination unchanged.
    if (held <= 0) return;
    // A buffer of size 0 counts as growable whatever its type, since it has no room for even one
    // byte.
    const bool may_grow = destination->m_type == BUFFER_GROW || destination->m_size == 0;
    buffer_copy_from_memory(destination, b->data + range.first * range.vertex_size, int32_t(held), 0,
                            int32_t(held), arg_int32(args, 4), may_grow, destination->m_type == BUFFER_WRAP,
                            false);
}
