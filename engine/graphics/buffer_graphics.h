#pragma once
// The buffer built-ins that reach into drawing: surface pixels into and out of a buffer, and
// buffers made from or filled with the vertices of a script vertex buffer.

#include "engine/code/builtin_registrar.h"

class CInstance;

#define BUFFER_GRAPHICS_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
BUFFER_GRAPHICS_BUILTIN(buffer_get_surface);
BUFFER_GRAPHICS_BUILTIN(buffer_set_surface);
BUFFER_GRAPHICS_BUILTIN(buffer_create_from_vertex_buffer);
BUFFER_GRAPHICS_BUILTIN(buffer_create_from_vertex_buffer_ext);
BUFFER_GRAPHICS_BUILTIN(buffer_copy_from_vertex_buffer);
#undef BUFFER_GRAPHICS_BUILTIN

// Registers them after the other buffer built-ins (the "Buffers.." group).
void register_buffer_graphics_functions(const BuiltinContext& builtins);
