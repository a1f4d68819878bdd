#pragma once
// The buffer handle table and the buffer built-ins. A handle is an index into the table; a freed
// slot is reused by the next buffer made; the table doubles (32 slots the first time).

#include <cstdint>

#include "engine/buffer/ibuffer.h"

IBuffer* buffer_get(int32_t handle);
int32_t buffer_alloc_slot();
// A new buffer of that size, type and alignment in a slot; a type outside 0..4 is a runtime error.
int32_t buffer_new(int32_t size, int32_t type, int32_t alignment);
// A fixed buffer working on the given memory.
int32_t buffer_new_on_memory(void* data, int32_t size, bool owns);
// Stores a buffer made elsewhere in a slot; its handle.
int32_t buffer_add(IBuffer* buffer);
void buffer_free(int32_t handle);
// Write on the buffer of a handle; "Illegal Buffer Index" and -1 for a bad handle.
int32_t buffer_write_by_index(int32_t handle, int32_t type, ScriptValue* value);
// Frees every buffer and the table (tests and shut-down).
void buffer_table_reset();
int32_t buffer_table_length();

#define BUFFER_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
BUFFER_BUILTIN(buffer_create);
BUFFER_BUILTIN(buffer_delete);
BUFFER_BUILTIN(buffer_write);
BUFFER_BUILTIN(buffer_read);
BUFFER_BUILTIN(buffer_poke);
BUFFER_BUILTIN(buffer_peek);
BUFFER_BUILTIN(buffer_seek);
BUFFER_BUILTIN(buffer_save);
BUFFER_BUILTIN(buffer_save_ext);
BUFFER_BUILTIN(buffer_load);
BUFFER_BUILTIN(buffer_load_ext);
BUFFER_BUILTIN(buffer_load_partial);
BUFFER_BUILTIN(buffer_copy);
BUFFER_BUILTIN(buffer_exists);
BUFFER_BUILTIN(buffer_get_type);
BUFFER_BUILTIN(buffer_get_alignment);
BUFFER_BUILTIN(buffer_fill);
BUFFER_BUILTIN(buffer_get_size);
BUFFER_BUILTIN(buffer_tell);
BUFFER_BUILTIN(buffer_resize);
BUFFER_BUILTIN(buffer_md5);
BUFFER_BUILTIN(buffer_sha1);
BUFFER_BUILTIN(buffer_base64_encode);
BUFFER_BUILTIN(buffer_base64_decode);
BUFFER_BUILTIN(buffer_base64_decode_ext);
BUFFER_BUILTIN(buffer_sizeof);
BUFFER_BUILTIN(buffer_get_address);
#undef BUFFER_BUILTIN

struct BuiltinContext;
// Registers the buffer built-ins in the function table (the "Buffers.." group).
void register_buffer_functions(const BuiltinContext& builtins);
