/*
 * Builds, stores and draws geometry that scripts write one element at a time. A script's numeric
 * handle indexes a shared table of buffers; begin sets the build state, the element writers append
 * to a growing block, and end turns the build format into the finished format that submitting
 * requires. Submitting copies an unfrozen block into the shared batch, in pieces if it is too
 * large, while a frozen buffer draws from its own device buffer. One binding table pairs each
 * writer, and submit and freeze, with a validating and a fast routine, so both sets work on the
 * same buffer fields.
 */
#include "engine/graphics/vertex_buffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/graphics/dynamic_vertex_buffer.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/texture_handle.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/vertex_format.h"

namespace {

// Handed to the allocator together with __LINE__ as the source tag of every block allocated here.
constexpr const char* kVertexBufferSourceName = "Files/Buffer/Buffer_Vertex";
// Room for 1365 vertices of 24 bytes before the first growth.
constexpr uint32_t kDefaultBufferBytes = 32768;
// Lower bound for the size a script asks for and for blocks copied whole from a byte buffer.
constexpr uint32_t kSmallestBufferBytes = 256;

// Returns void, so callers can write return Report(...) to raise the error and leave in one
// statement.
void Report(const char* text) {
    ShowRuntimeError(text, true);
}

// Makes room for `need` bytes: the capacity grows by half plus one vertex until they fit.
// False when the block cannot grow that far.
bool ensure_room(VertexBuffer& b, uint64_t need, uint32_t vertex_size) {
    // A null block goes on to allocation even if the capacity would suffice, because the block
    // made at creation may have failed.
    if (need <= b.capacity && b.data != nullptr) return true;
    // Computed in 64 bits so that growth cannot wrap before the 32-bit limit is checked. With 256
    // bytes, 24-byte vertices and a need of 264, one step gives 256 + 128 + 24 = 408.
    uint64_t capacity = b.capacity;
    while (capacity < need)
        capacity += capacity / 2 + vertex_size + (capacity == 0 && vertex_size == 0 ? 1 : 0);
    if (capacity > UINT32_MAX) return false;
    // The block is reallocated rather than replaced because the vertices written so far must
    // survive. The buffer's fields change only after success, so the capacity never claims room
    // that was not obtained.
    void* grown = b.data != nullptr ? MemRealloc(b.data, size_t(capacity), kVertexBufferSourceName, __LINE__)
                                    : MemAlloc(size_t(capacity), kVertexBufferSourceName, __LINE__, true);
    if (grown == nullptr) return false;
    b.data = static_cast<uint8_t*>(grown);
    b.capacity = uint32_t(capacity);
    return true;
}

// The element writers: what each looks for in the format, its argument count and how its
// value is laid out.
enum Writer {
    kPosition,
    kPosition3d,
    kColour,
    kArgb,
    kTexcoord,
    kNormal,
    kFloat1,
    kFloat2,
    kFloat3,
    kFloat4,
    kUbyte4,
};

// What one writer accepts. The argument count includes the buffer handle in argument 0, so a
// writer of two floats has 3.
struct WriterSpec {
    int32_t usage;  // 0: any usage
    int32_t type;
    int argc;
};

// Indexed by Writer, so the rows must stay in the order of the enum. The colour and argb rows look
// for the same usage and type and differ only in argument count: colour takes a colour and an
// alpha, argb one packed value. The last five rows have usage 0 and so match on type alone.
constexpr WriterSpec kWriters[] = {
    {1, 2, 3}, {1, 3, 4}, {2, 5, 3}, {2, 5, 2}, {4, 2, 3}, {3, 3, 4},
    {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 6, 5},
};

// The writer's value in the device's byte order; its width in bytes.
int Encode(Writer w, ScriptValue* args, uint8_t out[16]) {
    // Argument 0 is the buffer handle, so values are read from argument 1 on. Both the validating
    // and the fast writers store exactly these bytes, which keeps the two sets alike in everything
    // but placement.
    switch (w) {
        case kColour: {
            const uint32_t argb = Colour_ToArgb(arg_uint32(args, 1), arg_float(args, 2));
            std::memcpy(out, &argb, 4);
            return 4;
        }
        case kArgb: {
            const uint32_t argb = arg_uint32(args, 1);
            std::memcpy(out, &argb, 4);
            return 4;
        }
        case kUbyte4:
            // Each argument keeps only its low byte: 255 stays 255, 256 becomes 0.
            for (int i = 0; i < 4; ++i) out[i] = uint8_t(arg_uint32(args, 1 + i));
            return 4;
        default: {
            // The number of floats comes from the element type's byte width. It has to agree with
            // the writer's argument count less one, since that many arguments are read, and cannot
            // exceed four, the room in the output array.
            const int n = vertex_element_size(kWriters[w].type) / 4;
            for (int i = 0; i < n; ++i) {
                const float f = arg_float(args, 1 + i);
                std::memcpy(out + 4 * i, &f, 4);
            }
            return 4 * n;
        }
    }
}

// Places one element by the format instead of by call order. It takes the first matching element
// of the current vertex that has no bit in written_mask yet, so a script may write different kinds
// of element in any order. The vertex is complete once the mask equals the format's full mask.
template <Writer W>
void validating_writer(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const WriterSpec& spec = kWriters[W];
    // Checked before any argument is read, as the reads below rely on the count.
    if (argc != spec.argc) return Report("VERTEX BUILDER: Illegal argument count");
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr || b->frozen) return Report("VERTEX BUILDER: Illegal vertex buffer specified.");
    // The build format is -1 except between vertex_begin and vertex_end.
    if (b->building_format_id == -1)
        return Report("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    const VertexFormat* format = vertex_format_find(b->building_format_id);
    if (format == nullptr) return Report("VERTEX BUILDER: vertex format invalid\n\n");
    // Room is made once per vertex, at its first element and for the whole vertex, so later
    // elements of that vertex are copied without another check. If growth fails the mask is still
    // 0, and the next write tries again.
    if (b->written_mask == 0 && !ensure_room(*b, uint64_t(b->write_offset) + uint64_t(format->vertex_size),
                                             uint32_t(format->vertex_size)))
        return;
    const VertexElement* slot = nullptr;
    bool matched = false;
    // Elements with the same type and usage are filled in format order: with two texture
    // coordinates in the format, the first call writes the first and the second call the second.
    // The matched flag separates a format that lacks the element from one whose matching elements
    // are all written.
    for (const VertexElement& e : format->elements) {
        if (e.type != spec.type || (spec.usage != 0 && e.usage != spec.usage)) continue;
        matched = true;
        if ((b->written_mask & e.bit) == 0) {
            slot = &e;
            break;
        }
    }
    if (slot == nullptr)
        return Report(matched
                          ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                          : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    uint8_t value[16];
    const int width = Encode(W, args, value);
    // The offset stays at the start of the current vertex until it is complete, so the element's
    // own offset within the vertex is added here.
    std::memcpy(b->data + b->write_offset + uint32_t(slot->offset), value, size_t(width));
    b->written_mask |= slot->bit;
    // Only complete vertices advance the count and the offset, and clearing the mask is what
    // starts the next vertex.
    if (b->written_mask == format->element_mask) {
        b->written_mask = 0;
        ++b->vertex_count;
        b->write_offset += uint32_t(format->vertex_size);
    }
}

// Appends the encoded value at the running offset without looking at the format's elements, so the
// result matches the format only if the script writes the elements in format order. Errors return
// silently.
template <Writer W>
void fast_writer(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr || b->frozen || b->building_format_id == -1) return;
    uint8_t value[16];
    const int width = Encode(W, args, value);
    const uint32_t vertex_size = uint32_t(b->building_vertex_size);
    // Asks for a full vertex from the current offset, or for the element if that is wider, so the
    // copy below always fits. At offset 40 with 20-byte vertices and an 8-byte element, 60 bytes
    // are required.
    const uint64_t need = uint64_t(b->write_offset) + std::max<uint64_t>(vertex_size, uint64_t(width));
    if (!ensure_room(*b, need, vertex_size)) return;
    std::memcpy(b->data + b->write_offset, value, size_t(width));
    // Unlike in the validating writers, the offset moves with every element and points into the
    // middle of an unfinished vertex.
    b->write_offset += uint32_t(width);
    // Vertices are counted by calls: with three elements per vertex, the third call adds one
    // vertex and resets the counter.
    if (++b->element_counter >= b->element_count) {
        ++b->vertex_count;
        b->element_counter = 0;
    }
}

// Primitives per piece for the list types a large buffer may be split into.
int piece_factor(int type) {
    // The factor is the number of vertices per primitive, and pieces must be multiples of it so
    // that no line or triangle is cut in two. Zero marks a type that is not split.
    return type == 1 ? 1 : type == 2 ? 2 : type == 4 ? 3 : 0;
}

// The drawing part shared by both submit routines. The caller must have made sure that the buffer
// exists and has a finished format. Type and size are tested again here because the fast routine
// does not test them.
void submit_steps(VertexBuffer* b, int type, intptr_t texture_value) {
    DeviceTexture* texture = texture_handle_device(texture_value);
    if (b->frozen) {
        // A frozen buffer has no block left, so it bypasses the batch. Type 6 is drawn only from
        // an unfrozen buffer.
        if (type >= 1 && type <= 5) dynamic_vb_draw(b->device_buffer, type, b->vertex_count, texture);
        return;
    }
    const VertexFormat* format = vertex_format_find(b->format_id);
    if (format == nullptr) return Report("vertex_submit: vertex format invalid");
    // The size test also protects the division below from a format without elements.
    if (type < 1 || type > 6 || format->vertex_size <= 0 || b->data == nullptr) return;
    const uint64_t size = uint64_t(format->vertex_size);
    // What the block holds decides how many vertices can be read from it.
    const uint64_t count = std::min<uint64_t>(uint64_t(std::max(b->vertex_count, 0)), b->capacity / size);
    if (count == 0) return;
    // The usual case, one request to the batch. Both limits are strict, so a buffer exactly at a
    // limit takes the path below.
    if (count * size < uint64_t(kBatchMaxRequestBytes) && count < uint64_t(batch_max_vertices())) {
        void* out = batch_alloc_vertices(type, texture, format->id, int(count));
        // Null means the batch gave no room, and nothing is drawn for this request.
        if (out != nullptr) std::memcpy(out, b->data, size_t(count * size));
        return;
    }
    const int f = piece_factor(type);
    // A type that cannot be split draws nothing at this size.
    if (f == 0) return;
    const uint64_t most =
        std::min<uint64_t>(uint64_t(kBatchMaxRequestBytes) / size, uint64_t(batch_max_vertices()));
    // Rounds down to whole primitives. With 24-byte vertices the vertex limit of 65536 applies,
    // and triangles get pieces of 3 * 21845 = 65535; 99999 vertices then go out as 65535 and
    // 34464. With 48-byte vertices the byte limit applies first, at 49152.
    const uint64_t piece = uint64_t(f) * (most / uint64_t(f));
    // Happens when a vertex is so large that not even one primitive fits a request; the loop below
    // would never advance.
    if (piece == 0) return;
    for (uint64_t first = 0; first < count; first += piece) {
        const uint64_t n = std::min(piece, count - first);
        void* out = batch_alloc_vertices(type, texture, format->id, int(n));
        if (out != nullptr) std::memcpy(out, b->data + first * size, size_t(n * size));
    }
}

// Moves the geometry into a device buffer and gives up the block. The upload has to come before
// the block is freed. Nothing here clears the frozen flag again, so from then on the buffer can be
// drawn, queried or deleted but not rewritten.
void freeze_steps(VertexBuffer* b) {
    const int32_t vertex_size = vertex_format_vertex_size(uint32_t(b->format_id));
    // An empty buffer gets no device buffer: the device cannot make one of no bytes.
    if (b->vertex_count > 0 && vertex_size > 0) {
        b->device_buffer = dynamic_vb_create(uint32_t(b->format_id), uint32_t(b->vertex_count), 0);
        dynamic_vb_upload(b->device_buffer, b->data, b->write_offset);
    }
    b->frozen = true;
    MemFree(b->data);
    b->data = nullptr;
}

// Submits without argument checks of its own and ignores an unknown handle or an unfinished buffer
// without an error.
void f_vertex_submit_fast(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, -1.0);
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b != nullptr && b->format_id != -1) submit_steps(b, arg_int32(args, 1), arg_texture_handle(args, 2));
}

// Applies the same conditions as the validating routine, but returns silently where that one
// reports.
void f_vertex_freeze_fast(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, -1.0);
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b != nullptr && !b->frozen && b->building_format_id == -1) freeze_steps(b);
}

// One script name with its two routines. The argument count is used when the name is registered.
struct WriterBinding {
    const char* name;
    TRoutine validating;
    TRoutine fast;
    int argc;
};

// Drives both registration and the switch between the sets, so a writer added here takes part in
// both. The two spellings of colour share their routines.
const WriterBinding kBindings[] = {
    {"vertex_position", F_vertex_position, fast_writer<kPosition>, 3},
    {"vertex_position_3d", F_vertex_position_3d, fast_writer<kPosition3d>, 4},
    {"vertex_colour", F_vertex_colour, fast_writer<kColour>, 3},
    {"vertex_color", F_vertex_colour, fast_writer<kColour>, 3},
    {"vertex_argb", F_vertex_argb, fast_writer<kArgb>, 2},
    {"vertex_texcoord", F_vertex_texcoord, fast_writer<kTexcoord>, 3},
    {"vertex_normal", F_vertex_normal, fast_writer<kNormal>, 4},
    {"vertex_float1", F_vertex_float1, fast_writer<kFloat1>, 2},
    {"vertex_float2", F_vertex_float2, fast_writer<kFloat2>, 3},
    {"vertex_float3", F_vertex_float3, fast_writer<kFloat3>, 4},
    {"vertex_float4", F_vertex_float4, fast_writer<kFloat4>, 5},
    {"vertex_ubyte4", F_vertex_ubyte4, fast_writer<kUbyte4>, 5},
    {"vertex_submit", F_vertex_submit, f_vertex_submit_fast, 3},
    {"vertex_freeze", F_vertex_freeze, f_vertex_freeze_fast, 1},
};

// Frees what the buffer owns but leaves its table slot alone. The caller must clear the slot, or
// the handle would lead to freed memory.
void delete_buffer(VertexBuffer* b) {
    MemFree(b->data);
    dynamic_vb_release(b->device_buffer);
    delete b;
}

// A new vertex buffer over a copy of bytes, finished in a format; its index.
int32_t create_finished(uint32_t size, const VertexFormat& format, uint32_t vertex_count) {
    // Sets the finished format directly, so the buffer can be submitted without begin and end.
    // Copying the bytes and setting the write offset is left to the caller.
    const int32_t index = vertex_buffer_create(size);
    VertexBuffer* b = vertex_buffer_get(index);
    if (b == nullptr) return -1;
    b->format_id = format.id;
    b->element_count = int32_t(format.elements.size());
    b->vertex_count = int32_t(vertex_count);
    return index;
}

}  // namespace

// The validating entry points are plain named functions around the template, so the header can
// declare them and the binding table can list them. They do not touch the result value.
void F_vertex_position(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kPosition>(r, s, o, argc, args);
}
void F_vertex_position_3d(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kPosition3d>(r, s, o, argc, args);
}
void F_vertex_colour(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kColour>(r, s, o, argc, args);
}
void F_vertex_argb(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kArgb>(r, s, o, argc, args);
}
void F_vertex_texcoord(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kTexcoord>(r, s, o, argc, args);
}
void F_vertex_normal(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kNormal>(r, s, o, argc, args);
}
void F_vertex_float1(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kFloat1>(r, s, o, argc, args);
}
void F_vertex_float2(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kFloat2>(r, s, o, argc, args);
}
void F_vertex_float3(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kFloat3>(r, s, o, argc, args);
}
void F_vertex_float4(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kFloat4>(r, s, o, argc, args);
}
void F_vertex_ubyte4(ScriptValue& r, CInstance* s, CInstance* o, int argc, ScriptValue* args) {
    validating_writer<kUbyte4>(r, s, o, argc, args);
}

// The sign is tested before the cast to size_t. The table holds pointers, so a buffer obtained
// here stays valid when the table grows, until the buffer is deleted.
VertexBuffer* vertex_buffer_get(int32_t index) {
    if (index < 0 || size_t(index) >= g_graphics.vertex_buffers.size()) return nullptr;
    return g_graphics.vertex_buffers[size_t(index)];
}

// Takes the lowest empty slot and doubles the table when there is none, starting at 32. With 32
// buffers alive, the next one gets index 32 in a table of 64.
int32_t vertex_buffer_create(uint32_t size) {
    auto free_slot = std::find(g_graphics.vertex_buffers.begin(), g_graphics.vertex_buffers.end(), nullptr);
    if (free_slot == g_graphics.vertex_buffers.end()) {
        // Resizing invalidates the iterator, so the old size is kept to find the first new slot
        // again.
        const size_t first_new = g_graphics.vertex_buffers.size();
        g_graphics.vertex_buffers.resize(
            g_graphics.vertex_buffers.empty() ? 32 : g_graphics.vertex_buffers.size() * 2, nullptr);
        free_slot = g_graphics.vertex_buffers.begin() + std::ptrdiff_t(first_new);
    }
    auto* b = new VertexBuffer;
    b->data = static_cast<uint8_t*>(MemAlloc(size, kVertexBufferSourceName, __LINE__, true));
    // If the allocation fails the buffer still exists with capacity 0, and the first write tries
    // to allocate.
    b->capacity = b->data != nullptr ? size : 0;
    *free_slot = b;
    return int32_t(free_slot - g_graphics.vertex_buffers.begin());
}

// Rebinds by script name, so the names must already be registered. The sets track a half-written
// vertex differently, one by mask and one by counter and offset, so a switch belongs between
// vertices.
void vertex_set_release_mode(bool validate) {
    for (const WriterBinding& w : kBindings) Function_Replace(w.name, validate ? w.validating : w.fast);
}

// Frozen buffers stay in the table but cannot get their geometry back, as their block was freed on
// freezing. Clearing the pointer keeps a later delete from releasing the device buffer twice.
void vertex_buffers_release_device() {
    for (VertexBuffer* b : g_graphics.vertex_buffers) {
        if (b == nullptr) continue;
        dynamic_vb_release(b->device_buffer);
        b->device_buffer = nullptr;
    }
}

// Every handle becomes invalid, and the next buffer created starts again at index 0.
void vertex_buffer_table_reset() {
    for (VertexBuffer* b : g_graphics.vertex_buffers)
        if (b != nullptr) delete_buffer(b);
    g_graphics.vertex_buffers.clear();
}

void F_vertex_create_buffer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue*) {
    // Set first, so that each early return leaves -1 as the script's result.
    value_set_real(&result, -1.0);
    if (argc != 0) return Report("vertex_create_buffer: Illegal argument count");
    value_set_real(&result, double(vertex_buffer_create(kDefaultBufferBytes)));
}

void F_vertex_create_buffer_ext(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const uint32_t size = arg_uint32(args, 0);
    // Sizes below 256 are raised to 256; larger ones are used as given.
    value_set_real(&result, double(vertex_buffer_create(size > 255 ? size : kSmallestBufferBytes)));
}

void F_vertex_delete_buffer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, -1.0);
    if (argc != 1) return Report("vertex_delete_buffer: Illegal argument count");
    const uint32_t index = arg_uint32(args, 0);
    if (index >= g_graphics.vertex_buffers.size() || g_graphics.vertex_buffers[index] == nullptr)
        return Report("vertex_delete_buffer: Invalid vertex buffer specified");
    delete_buffer(g_graphics.vertex_buffers[index]);
    // An empty slot is free for the next buffer created, so a handle the script keeps after
    // deletion may later name a different buffer.
    g_graphics.vertex_buffers[index] = nullptr;
}

// Starts the buffer over: the block and its capacity are kept, so refilling a buffer every frame
// need not allocate again. Progress fields of both writer sets are reset, because either may be
// bound.
void F_vertex_begin(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, 0.0);
    if (argc != 2) return Report("vertex_begin: Illegal argument count");
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr || b->frozen) return Report("vertex_begin: Illegal vertex buffer specified.");
    const VertexFormat* format = vertex_format_find(arg_int32(args, 1));
    if (format == nullptr) return Report("vertex_create_buffer: Illegal vertex format specified");
    b->written_mask = 0;
    b->write_offset = 0;
    b->vertex_count = 0;
    b->element_counter = 0;
    b->building_format_id = format->id;
    b->element_count = int32_t(format->elements.size());
    // Kept in the buffer so that the fast writers need no format lookup per element.
    b->building_vertex_size = format->vertex_size;
}

void F_vertex_end(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, 0.0);
    if (argc != 1) return Report("vertex_end: Illegal argument count");
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr || b->frozen) return Report("vertex_end: Illegal vertex buffer specified.");
    // Only the validating writers set the mask. After fast writers it is 0, and an unfinished last
    // vertex is simply missing from the vertex count.
    if (b->written_mask != 0) return Report("vertex_end: Must finish writing vertex before end.");
    // Storing the finished format makes the buffer ready to submit; resetting the build format
    // stops further writes and allows freezing.
    b->format_id = b->building_format_id;
    b->building_format_id = -1;
}

void F_vertex_submit(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, -1.0);
    if (argc != 3) return Report("vertex_submit: Illegal argument count");
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr) return Report("vertex_submit: Illegal vertex buffer specified.");
    if (b->format_id == -1) return Report("vertex_submit: Must finish with vertex_end() before submitting.");
    const int32_t type = arg_int32(args, 1);
    // Frozen buffers accept one type fewer, matching what the shared drawing part draws from a
    // device buffer.
    if (type < 1 || type > (b->frozen ? 5 : 6)) return Report("vertex_submit: Primitive type error.");
    submit_steps(b, type, arg_texture_handle(args, 2));
}

void F_vertex_freeze(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, -1.0);
    if (argc != 1) return Report("vertex_freeze: Illegal argument count");
    VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr || b->frozen) return Report("vertex_freeze: Illegal vertex buffer specified.");
    // Freezing frees the block, which a build in progress still needs.
    if (b->building_format_id != -1) return Report("vertex_freeze: must end the vertex builder first");
    freeze_steps(b);
}

void F_vertex_get_number(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, 0.0);
    if (argc != 1) return Report("vertex_get_number: Illegal argument count");
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr) return Report("vertex_get_number: specified vertex buffer doesn't exists");
    // Counts complete vertices only, and still answers after freezing.
    value_set_real(&result, double(b->vertex_count));
}

void F_vertex_get_buffer_size(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, -1.0);
    const VertexBuffer* b = vertex_buffer_get(arg_int32(args, 0));
    if (b == nullptr) return runtime_error("Vertex Buffer index is out of range");
    // The size of the block, not of the data in it. Freezing leaves this number unchanged.
    value_set_real(&result, double(b->capacity));
}

void F_vertex_create_buffer_from_buffer(ScriptValue& result, CInstance*, CInstance*, int argc,
                                        ScriptValue* args) {
    value_set_real(&result, -1.0);
    if (argc != 2) return Report("vertex_create_buffer_from_buffer: Illegal argument count");
    const IBuffer* source = buffer_get(arg_int32(args, 0));
    if (source == nullptr) return Report("vertex_create_buffer_from_buffer: specified buffer doesn't exists");
    const VertexFormat* format = vertex_format_find(arg_int32(args, 1));
    if (format == nullptr)
        return Report("vertex_create_buffer_from_buffer: specified vertex format doesn't exist");
    // Limits the used size to the source's real size, so the copy cannot read past its end.
    const uint32_t used = uint32_t(std::clamp(source->m_used_size, 0, source->m_size));
    // A format without elements holds no vertices, whatever the bytes.
    const uint32_t count = format->vertex_size > 0 ? used / uint32_t(format->vertex_size) : 0;
    const int32_t index = create_finished(std::max(used, kSmallestBufferBytes), *format, count);
    VertexBuffer* b = vertex_buffer_get(index);
    if (b == nullptr) return Report("vertex_create_buffer_from_buffer: could not create vertex buffer");
    if (used > 0) std::memcpy(b->data, source->m_data, used);
    b->write_offset = used;
    value_set_real(&result, double(index));
}

void F_vertex_create_buffer_from_buffer_ext(ScriptValue& result, CInstance*, CInstance*, int argc,
                                            ScriptValue* args) {
    value_set_real(&result, -1.0);
    if (argc != 4) return Report("vertex_create_buffer_from_buffer_ext: Illegal argument count");
    const IBuffer* source = buffer_get(arg_int32(args, 0));
    if (source == nullptr)
        return Report("vertex_create_buffer_from_buffer_ext: specified buffer doesn't exists");
    const VertexFormat* format = vertex_format_find(arg_int32(args, 1));
    if (format == nullptr)
        return Report("vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist");
    int32_t offset = arg_int32(args, 2);
    const int64_t count = arg_int32(args, 3);
    // Multiplied in 64 bits so that the limit test below sees the true product. With 24-byte
    // vertices the largest accepted count is 89478485.
    const int64_t n = int64_t(format->vertex_size) * count;
    // A negative count or one past what a block can hold makes no buffer.
    if (count < 0 || n > INT32_MAX)
        return Report("vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
    const int32_t index = create_finished(uint32_t(n), *format, uint32_t(count));
    VertexBuffer* b = vertex_buffer_get(index);
    if (b == nullptr) return Report("vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
    const bool wraps = source->m_type == BUFFER_WRAP;
    // A source that does not wrap has its offset limited to its last byte: 150 in a 100-byte
    // buffer becomes 99, and an empty buffer gives 0. A wrapping source keeps the offset as given.
    if (!wraps) offset = std::clamp(offset, 0, std::max(source->m_size - 1, 0));
    if (n > 0)
        buffer_copy_to_memory(source->m_data, source->m_size, b->data, int32_t(n), 0, int32_t(n), offset,
                              wraps, false);
    b->write_offset = uint32_t(n);
    value_set_real(&result, double(index));
}

// Registers the validating routines, so scripts run with full checks until vertex_set_release_mode
// selects the fast set.
void register_vertex_buffer_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"vertex_create_buffer", F_vertex_create_buffer, 0, 0},
        {"vertex_create_buffer_ext", F_vertex_create_buffer_ext, 1, 0},
        {"vertex_delete_buffer", F_vertex_delete_buffer, 1, 0},
        {"vertex_begin", F_vertex_begin, 2, 0},
        {"vertex_end", F_vertex_end, 1, 0},
    };
    add_builtins(builtins, kEntries);
    for (const WriterBinding& w : kBindings) builtins.add(w.name, w.validating, w.argc, 0);
    static constexpr BuiltinEntry kEntries2[] = {
        {"vertex_get_number", F_vertex_get_number, 1, 0},
        {"vertex_get_buffer_size", F_vertex_get_buffer_size, 1, 0},
        {"vertex_create_buffer_from_buffer", F_vertex_create_buffer_from_buffer, 2, 0},
        {"vertex_create_buffer_from_buffer_ext", F_vertex_create_buffer_from_buffer_ext, 4, 0},
    };
    add_builtins(builtins, kEntries2);
}
