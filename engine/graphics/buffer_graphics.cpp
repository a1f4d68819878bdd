/*
 * Backs the script built-ins that move raw bytes between a script buffer and a surface or a vertex
 * buffer. Each built-in looks up its handles and reports a bad one, then leaves the byte work to
 * the helpers in the unnamed namespace. On the vertex side check_source comes first, then a
 * VertexRange is built, by check_range or from the whole buffer, and range_bytes limits the copy
 * to bytes that exist. On the surface side the whole surface moves as 4 bytes a pixel, and a block
 * that does not fit in the buffer is skipped without a message.
 */
#include "engine/graphics/buffer_graphics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/vertex_format.h"

namespace {

void ReportWithPrefix(const char* prefix, const char* text) {
    std::string message = prefix;
    message += text;
    ShowRuntimeError(message.c_str(), false);
}

// The vertices first .. first + count - 1 of a vertex buffer after the checks every vertex
// built-in shares; false (reported) when one fails.
struct VertexRange {
    const VertexBuffer* buffer;
    // Bytes per vertex. The fields are 64-bit so that products such as first * vertex_size are not
    // computed in 32 bits.
    int64_t vertex_size;
    int64_t first;
    int64_t count;
};

// The null test has to come first, because the later tests read through b. A format_id of -1 is
// treated like a buffer without vertices. The callers supply the texts since their wording
// differs.
bool check_source(const char* prefix, const VertexBuffer* b, const char* missing, const char* frozen,
                  const char* empty) {
    if (b == nullptr) {
        ReportWithPrefix(prefix, missing);
        return false;
    }
    if (b->frozen) {
        ReportWithPrefix(prefix, frozen);
        return false;
    }
    if (b->vertex_count <= 0 || b->format_id == -1) {
        ReportWithPrefix(prefix, empty);
        return false;
    }
    return true;
}

// Expects a b that check_source accepted, as it is read without a null test. A count past the end
// is cut, not refused: with 10 vertices, first 7 and count 5 give a range of 3. The out range is
// written only on success.
bool check_range(const char* prefix, const VertexBuffer* b, int32_t first, int32_t count, VertexRange* out) {
    if (count < 1) {
        ReportWithPrefix(prefix, "Specified number of verts invalid.");
        return false;
    }
    if (first < 0 || first >= b->vertex_count) {
        ReportWithPrefix(prefix, "Specified start vertex out of range.");
        return false;
    }
    const VertexFormat* format = vertex_format_find(b->format_id);
    if (format == nullptr) {
        ReportWithPrefix(prefix, "vertex format is invalid.");
        return false;
    }
    *out = {b, format->vertex_size, first, std::min<int64_t>(count, b->vertex_count - int64_t(first))};
    return true;
}

// Bytes of the range that the vertex buffer's block really holds.
int64_t range_bytes(const VertexRange& r) {
    // The block can be shorter than vertex_count suggests, so the wanted size is limited by what
    // remains after the start. With capacity 100, vertex_size 24, first 2 and count 4, start is
    // 48, 96 bytes are wanted and 52 are returned; a start past the capacity gives 0.
    const int64_t start = r.first * r.vertex_size;
    return std::clamp<int64_t>(int64_t(r.buffer->capacity) - start, 0, r.count * r.vertex_size);
}

// A new buffer holding the range; its handle or -1.
int32_t new_buffer_of(const VertexRange& r, int32_t type, int32_t alignment) {
    // The new buffer is sized for the full range, even when fewer bytes are held. The size is
    // tested in 64 bits before the cast, since a larger value would not fit the int32_t that
    // buffer_new receives.
    const int64_t bytes = r.count * r.vertex_size;
    if (bytes > INT32_MAX) return -1;
    const int32_t handle = buffer_new(int32_t(bytes), type, alignment);
    IBuffer* created = buffer_get(handle);
    if (created == nullptr) {
        ShowRuntimeError("buffer_create_from_vertex_buffer: Error occurred created buffer", false);
        return -1;
    }
    // Only held bytes are copied, to the start of the new buffer; the rest of it stays as
    // buffer_new left it.
    const int64_t held = range_bytes(r);
    if (held > 0)
        buffer_copy_from_memory(created, r.buffer->data + r.first * r.vertex_size, int32_t(held), 0,
                                int32_t(held), 0, false, false, false);
    return handle;
}

// Surface pixels as 32-bit pixels. The read writes each row at the offset, rows row_gap bytes apart;
// the write takes the pixels contiguously from the offset. Nothing happens unless the surface exists
// and every byte lies inside the buffer.
void read_surface_into(IBuffer* buffer, int32_t surface, int32_t offset, int32_t row_gap) {
    if (!surface_exists_direct(surface) || offset < 0 || row_gap < 0) return;
    const int64_t w = surface_get_width_direct(surface), h = surface_get_height_direct(surface);
    if (w < 1 || h < 1) return;
    const int64_t row_bytes = 4 * w;
    // The gap lies between rows and not after the last: w 2, h 3, row_gap 4 and offset 0 need 2 *
    // (8 + 4) + 8 = 32 bytes. Bytes in the gaps keep their old contents.
    if (offset + (h - 1) * (row_bytes + row_gap) + row_bytes > buffer->m_size) return;
    DeviceTexture* texture = GR_Texture_GetDevice(surface_get_texture_direct(surface));
    uint32_t* pixels = device_texture_read_pixels(texture, 0, 0, int(w), int(h));
    if (pixels == nullptr) return;
    for (int64_t y = 0; y < h; ++y)
        std::memcpy(buffer->m_data + offset + y * (row_bytes + row_gap), pixels + y * w, size_t(row_bytes));
    // The pixel block that was read back belongs to this function, so it is released here once its
    // rows are copied.
    MemFree(pixels);
}

void write_surface_from(const IBuffer* buffer, int32_t surface, int32_t offset) {
    if (!surface_exists_direct(surface) || offset < 0) return;
    const int64_t w = surface_get_width_direct(surface), h = surface_get_height_direct(surface);
    if (w < 1 || h < 1 || offset + 4 * w * h > buffer->m_size) return;
    DeviceTexture* texture = GR_Texture_GetDevice(surface_get_texture_direct(surface));
    // The block may sit at any byte offset: the pixels go through an aligned copy.
    std::vector<uint32_t> pixels(size_t(w * h));
    std::memcpy(pixels.data(), buffer->m_data + offset, pixels.size() * 4);
    device_texture_write_pixels(pixels.data(), texture, 0, 0, int(w), int(h));
}

bool alignment_valid(int32_t alignment) {
    return alignment >= 1 && alignment <= 1024;
}

}  // namespace

void buffer_get_surface(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    IBuffer* buffer = buffer_get(arg_int32(args, 0));
    if (buffer == nullptr)
        return ShowRuntimeError("Error in buffer_get_surface(): Illegal Buffer Index", false);
    const int32_t surface = surface_from_code(arg_int32(args, 1));
    // read_surface_into makes the same test but stays silent, so the script gets its message only
    // from here.
    if (!surface_exists_direct(surface))
        return ShowRuntimeError("Error in buffer_get_surface(): surface does not exist", false);
    read_surface_into(buffer, surface, arg_int32(args, 3), arg_int32(args, 4));
}

void buffer_set_surface(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    IBuffer* buffer = buffer_get(arg_int32(args, 0));
    if (buffer == nullptr)
        return ShowRuntimeError("Error in buffer_set_surface(): Illegal Buffer Index", false);
    const int32_t surface = surface_from_code(arg_int32(args, 1));
    if (!surface_exists_direct(surface))
        return ShowRuntimeError("Error in buffer_set_surface(): surface does not exist", false);
    write_surface_from(buffer, surface, arg_int32(args, 3));
}

void buffer_create_from_vertex_buffer(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    static constexpr const char* kPrefix = "buffer_create_from_vertex_buffer: ";
    // Set before any check, so every early return hands the script -1 rather than a handle.
    value_set_real(&result, -1.0);
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (!check_source(kPrefix, b, "Specified vertex buffer doesn't exist.",
                      "Can't create buffer from frozen vertex buffer.",
                      "Can't create buffer from empty vertex buffer."))
        return;
    const int32_t alignment = arg_int32(args, 2);
    if (!alignment_valid(alignment)) return ReportWithPrefix(kPrefix, "Illegal alignment size");
    // A format deleted since the buffer was ended leaves no vertex size to read the bytes by.
    const VertexFormat* format = vertex_format_find(b->format_id);
    if (format == nullptr) return ReportWithPrefix(kPrefix, "Can't create buffer from empty vertex buffer.");
    // check_source already ensured at least one vertex, so the range is the whole buffer and
    // check_range is not needed.
    const VertexRange all{b, format->vertex_size, 0, b->vertex_count};
    value_set_real(&result, double(new_buffer_of(all, arg_int32(args, 1), alignment)));
}

void buffer_create_from_vertex_buffer_ext(ScriptValue& result, CInstance*, CInstance*, int,
                                          ScriptValue* args) {
    static constexpr const char* kPrefix = "buffer_create_from_vertex_buffer_ext: ";
    value_set_real(&result, -1.0);
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (!check_source(kPrefix, b, "Specified vertex buffer doesn't exist.",
                      "Can't create buffer from frozen vertex buffer.",
                      "Can't create buffer from empty vertex buffer."))
        return;
    const int32_t alignment = arg_int32(args, 2);
    if (!alignment_valid(alignment)) return ReportWithPrefix(kPrefix, "Illegal alignment size");
    VertexRange range{};
    if (!check_range(kPrefix, b, arg_int32(args, 3), arg_int32(args, 4), &range)) return;
    value_set_real(&result, double(new_buffer_of(range, arg_int32(args, 1), alignment)));
}

void buffer_copy_from_vertex_buffer(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    static constexpr const char* kPrefix = "buffer_copy_from_vertex_buffer: ";
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (!check_source(kPrefix, b, "Illegal Vertex Buffer Index", "Can't copy from frozen vertex buffer.",
                      "Can't copy from empty vertex buffer."))
        return;
    VertexRange range{};
    if (!check_range(kPrefix, b, arg_int32(args, 1), arg_int32(args, 2), &range)) return;
    IBuffer* destination = buffer_get(arg_int32(args, 3));
    if (destination == nullptr) return ReportWithPrefix(kPrefix, "Illegal Destination Buffer Index");
    const int64_t held = range_bytes(range);
    if (held <= 0) return;
    // A destination of size 0 may grow whatever its type; otherwise only BUFFER_GROW may.
    // BUFFER_WRAP is passed on as its own flag, and argument 4 is the offset in the destination.
    const bool may_grow = destination->m_type == BUFFER_GROW || destination->m_size == 0;
    buffer_copy_from_memory(destination, b->data + range.first * range.vertex_size, int32_t(held), 0,
                            int32_t(held), arg_int32(args, 4), may_grow, destination->m_type == BUFFER_WRAP,
                            false);
}

void register_buffer_graphics_functions(const BuiltinContext& builtins) {
    // The third value has to cover the highest argument index that the routine reads:
    // buffer_copy_from_vertex_buffer reads index 4 and so is given 5.
    static constexpr BuiltinEntry kEntries[] = {
        {"buffer_get_surface", buffer_get_surface, 5, 1},
        {"buffer_set_surface", buffer_set_surface, 5, 1},
        {"buffer_create_from_vertex_buffer", buffer_create_from_vertex_buffer, 3, 1},
        {"buffer_create_from_vertex_buffer_ext", buffer_create_from_vertex_buffer_ext, 5, 1},
        {"buffer_copy_from_vertex_buffer", buffer_copy_from_vertex_buffer, 5, 1},
    };
    add_builtins(builtins, kEntries);
}
