/*
 * Connects script calls to buffer objects, which scripts name by an integer handle into
 * g_buffer.buffers. A typical built-in looks its handle up through buffer_arg, which shows the
 * error for a bad one, and passes the remaining arguments to an IBuffer method that does the range
 * checks. Queries such as buffer_exists look up quietly instead. New buffers, whether sized,
 * loaded or decoded, enter the table through buffer_add, and the table owns them until buffer_free
 * or buffer_table_reset deletes them.
 */
#include "engine/buffer/buffer_manager.h"

#include <cstddef>
#include <vector>

#include "engine/buffer/buffer_async.h"
#include "engine/buffer/buffer_state.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"

namespace {

void illegal_index() {
    ShowRuntimeError("Illegal Buffer Index", false);
}

// Returns null after showing the error, so callers must still test the pointer; whatever they
// stored in the result beforehand is then the answer the script gets.
IBuffer* buffer_arg(ScriptValue* args, int i) {
    IBuffer* buffer = buffer_get(arg_int32(args, i));
    if (buffer == nullptr) illegal_index();
    return buffer;
}

// The handle of buffer_exists and its companions: a number or string argument naming a buffer.
IBuffer* quiet_buffer_arg(ScriptValue* args) {
    // Other kinds, a pointer for example, never reach arg_int32 and simply count as no buffer,
    // without an error.
    switch (args[0].kind_of()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL:
            return buffer_get(arg_int32(args, 0));
        default:
            return nullptr;
    }
}

}  // namespace

// The parameter list must stay the same as in the header's BUFFER_BUILTIN, or the definition
// becomes a different overload. The attributes silence warnings, since the bodies here use little
// more than result and args.
#define BUFFER_BUILTIN_DEFINE(name)                                                   \
    void name([[maybe_unused]] ScriptValue& result, [[maybe_unused]] CInstance* self, \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int argc,           \
              [[maybe_unused]] ScriptValue* args)

// Null stands both for a handle outside the table and for a freed slot inside it, so one test
// covers both cases.
IBuffer* buffer_get(int32_t handle) {
    return handle >= 0 && size_t(handle) < g_buffer.buffers.size() ? g_buffer.buffers[size_t(handle)]
                                                                   : nullptr;
}

// Finds the lowest empty slot but does not reserve it: a second call before the slot is filled
// gives the same index. With 32 slots all taken, the table grows to 64 and the answer is 32, the
// first new one.
int32_t buffer_alloc_slot() {
    for (size_t i = 0; i < g_buffer.buffers.size(); ++i)
        if (g_buffer.buffers[i] == nullptr) return int32_t(i);
    const size_t first = g_buffer.buffers.size();
    g_buffer.buffers.resize(first == 0 ? 32 : first * 2, nullptr);
    return int32_t(first);
}

// From here on the table owns the object, and buffer_free will delete it, so it must come from
// new.
int32_t buffer_add(IBuffer* buffer) {
    const int32_t handle = buffer_alloc_slot();
    g_buffer.buffers[size_t(handle)] = buffer;
    return handle;
}

// Checks the type alone. The limits on size and alignment are enforced by buffer_create, so other
// callers have to pass sensible values themselves.
int32_t buffer_new(int32_t size, int32_t type, int32_t alignment) {
    if (type < BUFFER_FIXED || type > BUFFER_VBUFFER) {
        runtime_error(
            "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
            "buffer_vbuffer");
        return -1;
    }
    if (type == BUFFER_FAST) return buffer_add(new Buffer_Fast(size, type, alignment));
    return buffer_add(new Buffer_Standard(size, type, alignment));
}

// With `owns` set, the destructor gives the memory to MemFree, so it must then come from the
// matching allocator. Alignment 1 lets positions fall on any byte of the block.
int32_t buffer_new_on_memory(void* data, int32_t size, bool owns) {
    return buffer_add(new Buffer_Standard(data, size, BUFFER_FIXED, 1, owns));
}

// A bad handle or a second free does nothing. m_in_use is not looked at here; that test belongs to
// buffer_delete.
void buffer_free(int32_t handle) {
    IBuffer* buffer = buffer_get(handle);
    if (buffer == nullptr) return;
    // The slot is emptied before the delete, so no lookup can return a half-destroyed buffer.
    g_buffer.buffers[size_t(handle)] = nullptr;
    delete buffer;
}

int32_t buffer_write_by_index(int32_t handle, int32_t type, ScriptValue* value) {
    IBuffer* buffer = buffer_get(handle);
    if (buffer == nullptr) {
        illegal_index();
        return -1;
    }
    return buffer->Write(type, value);
}

void buffer_table_reset() {
    for (IBuffer* buffer : g_buffer.buffers) delete buffer;
    // With the size back at 0, the next buffer_alloc_slot starts again with 32 slots and handle 0.
    g_buffer.buffers.clear();
    g_buffer.buffers.shrink_to_fit();
}

// Counts slots, empty ones included, and so is an upper bound for handles rather than the number
// of live buffers.
int32_t buffer_table_length() {
    return int32_t(g_buffer.buffers.size());
}

BUFFER_BUILTIN_DEFINE(buffer_create) {
    // Set first so that each early return below leaves -1 as the answer. An alignment that is not
    // a power of two passes the test and is rounded up by the constructor, 3 becoming 4.
    value_set_real(&result, -1);
    const int32_t size = arg_int32(args, 0), type = arg_int32(args, 1), alignment = arg_int32(args, 2);
    if (size < 1) return ShowRuntimeError("buffer_create: Illegal size", false);
    if (alignment < 1 || alignment > 1024)
        return ShowRuntimeError("buffer_create: Illegal alignment size", false);
    value_set_real(&result, buffer_new(size, type, alignment));
}

BUFFER_BUILTIN_DEFINE(buffer_delete) {
    const int32_t handle = arg_int32(args, 0);
    IBuffer* buffer = buffer_get(handle);
    if (buffer == nullptr) return;
    // A buffer still counted as in use keeps its slot and memory; deleting it would leave its user
    // with a dangling pointer.
    if (buffer->m_in_use > 0) return ShowRuntimeError("Cannot delete buffer, it's in use", false);
    buffer_free(handle);
}

BUFFER_BUILTIN_DEFINE(buffer_write) {
    value_set_real(&result, -1);
    if (IBuffer* buffer = buffer_arg(args, 0))
        value_set_real(&result, buffer->Write(arg_int32(args, 1), &args[2]));
}

BUFFER_BUILTIN_DEFINE(buffer_read) {
    value_set_real(&result, 0);
    IBuffer* buffer = buffer_arg(args, 0);
    if (buffer == nullptr) return;
    // Read goes into a local because it marks an out-of-range read by storing -3.0 there, a marker
    // the script must not receive. On failure the result stays 0, and the message appears only for
    // that marker, not for an unsupported type.
    ScriptValue out;
    // The trailing void() makes the whole expression void, as a return in a void function
    // requires.
    if (buffer->Read(arg_int32(args, 1), &out) == 0) return value_assign(&result, &out), void();
    if (out.kind == VALUE_REAL && out.real == -3.0)
        ShowRuntimeError("Attempting to read from outside the buffer, returning 0", false);
}

BUFFER_BUILTIN_DEFINE(buffer_poke) {
    if (IBuffer* buffer = buffer_arg(args, 0)) buffer->Poke(arg_int32(args, 1), arg_int32(args, 2), &args[3]);
}

BUFFER_BUILTIN_DEFINE(buffer_peek) {
    if (IBuffer* buffer = buffer_arg(args, 0)) buffer->Peek(arg_int32(args, 1), arg_int32(args, 2), &result);
}

BUFFER_BUILTIN_DEFINE(buffer_seek) {
    value_set_real(&result, -1);
    if (IBuffer* buffer = buffer_arg(args, 0))
        value_set_real(&result, buffer->Seek(arg_int32(args, 1), arg_int32(args, 2)));
}

// Saves answer 0 when the file was written whole and -1 when it was not.
BUFFER_BUILTIN_DEFINE(buffer_save) {
    IBuffer* buffer = buffer_arg(args, 0);
    // Offset 0 with size -1 means the whole buffer, because Save turns a negative size into
    // m_size.
    const bool saved = buffer != nullptr && buffer->Save(arg_string(args, 1), 0, -1);
    value_set_real(&result, saved ? 0 : -1);
}

BUFFER_BUILTIN_DEFINE(buffer_save_ext) {
    IBuffer* buffer = buffer_arg(args, 0);
    const bool saved =
        buffer != nullptr && buffer->Save(arg_string(args, 1), arg_int32(args, 2), arg_int32(args, 3));
    value_set_real(&result, saved ? 0 : -1);
}

BUFFER_BUILTIN_DEFINE(buffer_load) {
    value_set_real(&result, -1);
    // Starts empty, which lets Load size it to fit the file. It gets a handle only after the load
    // succeeds, so a failure uses up no slot.
    auto* buffer = new Buffer_Standard();
    if (!buffer->Load(arg_string(args, 0), 0, -1, 0)) {
        delete buffer;
        return ShowRuntimeError("Cannot load buffer file", false);
    }
    value_set_real(&result, buffer_add(buffer));
}

BUFFER_BUILTIN_DEFINE(buffer_load_ext) {
    // The whole file is taken, from its start; the third script argument is the place in the
    // buffer where it goes.
    if (IBuffer* buffer = buffer_arg(args, 0)) buffer->Load(arg_string(args, 1), 0, -1, arg_int32(args, 2));
}

BUFFER_BUILTIN_DEFINE(buffer_load_partial) {
    // The script order is file offset, byte count, then buffer offset, the same as the parameters
    // of Load.
    if (IBuffer* buffer = buffer_arg(args, 0))
        buffer->Load(arg_string(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
}

BUFFER_BUILTIN_DEFINE(buffer_copy) {
    value_set_real(&result, 0);
    const int32_t source_handle = arg_int32(args, 0), destination_handle = arg_int32(args, 3);
    IBuffer* source = buffer_get(source_handle);
    IBuffer* destination = buffer_get(destination_handle);
    if (source == nullptr || destination == nullptr)
        return ShowRuntimeError("Illegal Source Buffer Index", false);
    // Copy hands the source's raw data pointer on, and a growing destination replaces its block in
    // Resize. With one buffer in both roles, that pointer would refer to freed memory.
    if (source == destination)
        return ShowRuntimeError("Source and Destination buffers can't be the same", false);
    source->Copy(arg_int32(args, 1), arg_int32(args, 2), destination, arg_int32(args, 4));
}

BUFFER_BUILTIN_DEFINE(buffer_exists) {
    value_set_undefined(&result);
    result.real = quiet_buffer_arg(args) != nullptr ? 1.0 : 0.0;
    result.kind = VALUE_BOOL;
}

BUFFER_BUILTIN_DEFINE(buffer_get_type) {
    IBuffer* buffer = quiet_buffer_arg(args);
    value_set_real(&result, buffer != nullptr ? buffer->m_type : -1);
}

BUFFER_BUILTIN_DEFINE(buffer_get_alignment) {
    IBuffer* buffer = quiet_buffer_arg(args);
    // Gives the rounded alignment the buffer works with: one created with 3 answers 4.
    value_set_real(&result, buffer != nullptr ? buffer->m_alignment : -1);
}

BUFFER_BUILTIN_DEFINE(buffer_fill) {
    // Scripts give offset, type, value and size, while Fill wants the size second, hence the
    // reordering. Stride -1 spaces the values by the buffer's alignment, and `true` zeroes the
    // gaps between them.
    if (IBuffer* buffer = buffer_arg(args, 0))
        buffer->Fill(arg_int32(args, 1), arg_int32(args, 4), arg_int32(args, 2), &args[3], -1, true);
}

BUFFER_BUILTIN_DEFINE(buffer_get_size) {
    value_set_real(&result, -1);
    if (IBuffer* buffer = buffer_arg(args, 0)) value_set_real(&result, buffer->m_size);
}

BUFFER_BUILTIN_DEFINE(buffer_tell) {
    value_set_real(&result, -1);
    // This is the position before alignment. With alignment 4, one u8 written at 0 leaves 1 here,
    // yet the next Write starts at 4.
    if (IBuffer* buffer = buffer_arg(args, 0)) value_set_real(&result, buffer->m_position);
}

BUFFER_BUILTIN_DEFINE(buffer_resize) {
    // A size below 1 is refused: a wrap buffer of size 0 has no ring to work in.
    if (IBuffer* buffer = buffer_arg(args, 0)) {
        const int32_t size = arg_int32(args, 1);
        if (size >= 1) buffer->Resize(size);
    }
}

BUFFER_BUILTIN_DEFINE(buffer_md5) {
    if (IBuffer* buffer = buffer_arg(args, 0)) buffer->MD5(&result, arg_int32(args, 1), arg_int32(args, 2));
}

BUFFER_BUILTIN_DEFINE(buffer_sha1) {
    if (IBuffer* buffer = buffer_arg(args, 0)) buffer->SHA1(&result, arg_int32(args, 1), arg_int32(args, 2));
}

BUFFER_BUILTIN_DEFINE(buffer_base64_encode) {
    if (IBuffer* buffer = buffer_arg(args, 0))
        buffer->Base64Encode(&result, arg_int32(args, 1), arg_int32(args, 2));
}

BUFFER_BUILTIN_DEFINE(buffer_base64_decode) {
    value_set_real(&result, -1);
    const char* text = arg_string(args, 0);
    auto* buffer = new Buffer_Standard();
    if (!buffer->Base64Decode(text, 0, -1)) {
        delete buffer;
        return ShowRuntimeError("Cannot load buffer file", false);
    }
    value_set_real(&result, buffer_add(buffer));
}

BUFFER_BUILTIN_DEFINE(buffer_base64_decode_ext) {
    if (IBuffer* buffer = buffer_arg(args, 0))
        buffer->Base64Decode(arg_string(args, 1), arg_int32(args, 2), -1);
}

BUFFER_BUILTIN_DEFINE(buffer_sizeof) {
    // Strings and unknown codes answer 0, as they have no fixed width.
    value_set_real(&result, buffer_type_width(arg_int32(args, 0)));
}

BUFFER_BUILTIN_DEFINE(buffer_get_address) {
    value_set_undefined(&result);
    result.kind = VALUE_PTR;
    IBuffer* buffer = buffer_get(arg_int32(args, 0));
    if (buffer == nullptr) return ShowRuntimeError("buffer_get_address: Illegal Buffer Index", false);
    // The address holds until the block is replaced by a resize or a growing write, or until the
    // buffer is deleted.
    result.ptr = buffer->m_data;
}

void register_buffer_functions(const BuiltinContext& builtins) {
    // For the functions defined here, the first number equals the count of arguments the body
    // indexes. The bodies do not test argc, so the two must be changed together.
    static constexpr BuiltinEntry kEntries[] = {
        {"buffer_create", buffer_create, 3, 1},
        {"buffer_delete", buffer_delete, 1, 1},
        {"buffer_write", buffer_write, 3, 1},
        {"buffer_read", buffer_read, 2, 1},
        {"buffer_poke", buffer_poke, 4, 1},
        {"buffer_peek", buffer_peek, 3, 1},
        {"buffer_seek", buffer_seek, 3, 1},
        {"buffer_save", buffer_save, 2, 1},
        {"buffer_save_ext", buffer_save_ext, 4, 1},
        {"buffer_load", buffer_load, 1, 1},
        {"buffer_load_ext", buffer_load_ext, 3, 1},
        {"buffer_load_partial", buffer_load_partial, 5, 1},
        {"buffer_save_async", buffer_save_async, 4, 1},
        {"buffer_load_async", buffer_load_async, 4, 1},
        {"buffer_async_group_begin", buffer_async_group_begin, 1, 1},
        {"buffer_async_group_end", buffer_async_group_end, 0, 1},
        {"buffer_async_group_option", buffer_async_group_option, 2, 1},
        {"buffer_copy", buffer_copy, 5, 1},
        {"buffer_exists", buffer_exists, 1, 1},
        {"buffer_get_type", buffer_get_type, 1, 1},
        {"buffer_get_alignment", buffer_get_alignment, 1, 1},
        {"buffer_fill", buffer_fill, 5, 1},
        {"buffer_get_size", buffer_get_size, 1, 1},
        {"buffer_tell", buffer_tell, 1, 1},
        {"buffer_resize", buffer_resize, 2, 1},
        {"buffer_md5", buffer_md5, 3, 1},
        {"buffer_sha1", buffer_sha1, 3, 1},
        {"buffer_base64_encode", buffer_base64_encode, 3, 1},
        {"buffer_base64_decode", buffer_base64_decode, 1, 1},
        {"buffer_base64_decode_ext", buffer_base64_decode_ext, 3, 1},
        {"buffer_sizeof", buffer_sizeof, 1, 1},
        {"buffer_get_address", buffer_get_address, 1, 1},
    };
    add_builtins(builtins, kEntries);
}
