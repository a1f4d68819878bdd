#pragma once
// Vertex formats that scripts describe element by element: a format is opened, given elements
// (position, colour, normal, texture coordinate or any type and usage) and closed, which yields
// its id. Ids are 0x1000000 OR a running number, so they never clash with the batch's own
// vertex kinds, and are never reused. Closing declares the layout on the device under the id.

#include <cstdint>
#include <vector>

#include "engine/code/script_value.h"
#include "engine/graphics/vertex_format_types.h"

// Bytes of an element type; 0 for an unknown type.
int32_t vertex_element_size(int32_t type);

// The closed format of that id, or null.
VertexFormat* vertex_format_find(int32_t id);
// Bytes per vertex of a format id, 0 when there is no such format.
int32_t vertex_format_vertex_size(uint32_t id);
// Deletes every format (shut-down); ids go on counting.
void vertex_formats_free_all();

#define VERTEX_FORMAT_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
VERTEX_FORMAT_BUILTIN(F_vertex_format_begin);
VERTEX_FORMAT_BUILTIN(F_vertex_format_add_position);
VERTEX_FORMAT_BUILTIN(F_vertex_format_add_position_3d);
VERTEX_FORMAT_BUILTIN(F_vertex_format_add_colour);
VERTEX_FORMAT_BUILTIN(F_vertex_format_add_normal);
VERTEX_FORMAT_BUILTIN(F_vertex_format_add_textcoord);
VERTEX_FORMAT_BUILTIN(F_vertex_format_add_custom);
VERTEX_FORMAT_BUILTIN(F_vertex_format_end);
VERTEX_FORMAT_BUILTIN(F_vertex_format_delete);
#undef VERTEX_FORMAT_BUILTIN

struct BuiltinContext;
// Registers the vertex_format built-ins (the "Shaders.." group, after the shader built-ins).
void register_vertex_format_functions(const BuiltinContext& builtins);
