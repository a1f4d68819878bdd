#pragma once
// Script vertex buffers: geometry a script writes vertex by vertex in one of its vertex formats,
// drawn through the vertex batch or, once frozen, from a device buffer of its own. The element
// writers come in two sets bound to the same names: validating ones that check every call and
// place each element by the format, and fast ones (release mode) that write elements in the order
// they come. The fast set checks no script error either, but never writes outside a buffer.
// A buffer's index in the table is its script handle; a freed slot is reused first.

#include <cstdint>

#include "engine/code/script_value.h"

struct DynamicVertexBuffer;

struct VertexBuffer {
    uint8_t* data = nullptr;  // null once frozen
    uint32_t capacity = 0;
    uint32_t write_offset = 0;
    int32_t element_counter = 0;  // fast writers: elements written of the current vertex
    int32_t element_count = 0;    // fast writers: elements per vertex
    uint32_t written_mask = 0;    // validating writers: element bits of the current vertex
    int32_t vertex_count = 0;
    bool frozen = false;
    int32_t building_format_id = -1;
    int32_t format_id = -1;
    int32_t building_vertex_size = 0;
    DynamicVertexBuffer* device_buffer = nullptr;
};

// The buffer of an index, or null for an index outside the table or an empty slot.
VertexBuffer* vertex_buffer_get(int32_t index);
// A new buffer with a block of size bytes; its index.
int32_t vertex_buffer_create(uint32_t size);
// Binds the writers, vertex_submit and vertex_freeze to the validating (true) or fast set.
void vertex_set_release_mode(bool validate);
// Releases every frozen buffer's device buffer (graphics shut-down).
void vertex_buffers_release_device();
// Deletes every buffer (tests and shut-down).
void vertex_buffer_table_reset();

#define VERTEX_BUFFER_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
VERTEX_BUFFER_BUILTIN(F_vertex_create_buffer);
VERTEX_BUFFER_BUILTIN(F_vertex_create_buffer_ext);
VERTEX_BUFFER_BUILTIN(F_vertex_delete_buffer);
VERTEX_BUFFER_BUILTIN(F_vertex_begin);
VERTEX_BUFFER_BUILTIN(F_vertex_end);
VERTEX_BUFFER_BUILTIN(F_vertex_position);
VERTEX_BUFFER_BUILTIN(F_vertex_position_3d);
VERTEX_BUFFER_BUILTIN(F_vertex_colour);
VERTEX_BUFFER_BUILTIN(F_vertex_argb);
VERTEX_BUFFER_BUILTIN(F_vertex_texcoord);
VERTEX_BUFFER_BUILTIN(F_vertex_normal);
VERTEX_BUFFER_BUILTIN(F_vertex_float1);
VERTEX_BUFFER_BUILTIN(F_vertex_float2);
VERTEX_BUFFER_BUILTIN(F_vertex_float3);
VERTEX_BUFFER_BUILTIN(F_vertex_float4);
VERTEX_BUFFER_BUILTIN(F_vertex_ubyte4);
VERTEX_BUFFER_BUILTIN(F_vertex_submit);
VERTEX_BUFFER_BUILTIN(F_vertex_freeze);
VERTEX_BUFFER_BUILTIN(F_vertex_get_number);
VERTEX_BUFFER_BUILTIN(F_vertex_get_buffer_size);
VERTEX_BUFFER_BUILTIN(F_vertex_create_buffer_from_buffer);
VERTEX_BUFFER_BUILTIN(F_vertex_create_buffer_from_buffer_ext);
#undef VERTEX_BUFFER_BUILTIN

struct BuiltinContext;
// Registers the vertex buffer built-ins (the "Buffers.." group, after the byte-buffer ones).
void register_vertex_buffer_functions(const BuiltinContext& builtins);
