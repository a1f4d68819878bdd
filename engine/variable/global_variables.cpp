/*
 * Keeps script globals in the numbered slots of one global object and, beside it, a vector of
 * declaration flags. An id becomes a slot number by subtracting VARIABLE_ID_BASE. Saving writes
 * the slot count, the slots, the flag count and the flags; loading reads the same sequence into
 * temporaries and puts them in place once the whole block has been read.
 */
#include "engine/variable/global_variables.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/buffer/ibuffer.h"
#include "engine/buffer/value_serialise.h"
#include "engine/code/error_channel.h"
#include "engine/code/global_object.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"
#include "engine/object/script_object.h"
#include "engine/variable/variable_state.h"

namespace {
bool read_i32(IBuffer* buffer, int32_t* out) {
    ScriptValue v;
    // Numbers come out of the buffer as reals; a double holds every 32-bit integer exactly, so the
    // trip through one loses nothing.
    if (buffer->Read(BUFFER_S32, &v) != 0 || v.kind_of() != VALUE_REAL) return false;
    *out = int32_t(v.real);
    return true;
}

void write_i32(IBuffer* buffer, int32_t n) {
    ScriptValue v{double(n)};
    buffer->Write(BUFFER_S32, &v);
}
}  // namespace

void global_object_create() {
    global_object_free();
    (new VQObjectBase(Variable_GlobalCount(), VALUE_UNSET))->become_global_object();
}

void global_object_free() {
    // The object runtime's full mode gives the global object a property list.
    if (g_hot.code.global_object() != nullptr) delete g_hot.code.global_object()->variables();
    delete g_hot.code.global_object();
    // The other functions test this pointer for null, so it must not go on pointing at the deleted
    // object.
    code_set_global_object(nullptr);
}

void global_variable_set(int32_t id, int32_t array_index, const ScriptValue* value) {
    if (g_hot.code.global_object() == nullptr) return;
    ScriptValue* slot = g_hot.code.global_object()->get_slot(id - VARIABLE_ID_BASE);
    if (slot == nullptr) return;
    // Kind and flags are taken before the write, which can change both: a slot set for the first
    // time gets all the attributes, a later write keeps those it had.
    const bool was_unset = slot->kind_of() == VALUE_UNSET;
    const uint32_t flags = slot->flags;
    value_set_indexed(slot, value, array_index);
    slot->flags = was_unset ? SLOT_FLAGS_ALL : flags;
}

bool global_variable_get(int32_t id, int32_t array_index, ScriptValue* result) {
    if (g_hot.code.global_object() == nullptr) return false;
    ScriptValue* slot = g_hot.code.global_object()->get_slot(id - VARIABLE_ID_BASE);
    return slot != nullptr && value_get_indexed(result, slot, array_index);
}

bool global_flag_get(int32_t id) {
    // An id below VARIABLE_ID_BASE gives a negative slot and reads as false, as does any id once
    // the flags are freed. After a reset, slot 9999 is the last with a flag.
    const int32_t slot = id - VARIABLE_ID_BASE;
    return slot >= 0 && size_t(slot) < g_variable.global_flags.size() &&
           g_variable.global_flags[size_t(slot)] != 0;
}

void global_flags_reset() {
    g_variable.global_flags.assign(10000, 0);
}

void global_flags_free() {
    g_variable.global_flags.clear();
}

void globals_save(IBuffer* buffer) {
    const int32_t count = g_hot.code.global_object() != nullptr ? g_hot.code.global_object()->slot_count : 0;
    write_i32(buffer, count);
    for (int32_t i = 0; i < count; ++i) value_serialise(g_hot.code.global_object()->get_slot(i), buffer);
    write_i32(buffer, int32_t(g_variable.global_flags.size()));
    for (uint8_t flag : g_variable.global_flags) write_i32(buffer, flag);
}

bool globals_read(IBuffer* buffer, std::vector<ScriptValue>* values, std::vector<uint8_t>* flags) {
    const int32_t current =
        g_hot.code.global_object() != nullptr ? g_hot.code.global_object()->slot_count : 0;
    int32_t count = 0;
    if (!read_i32(buffer, &count)) return false;
    // This also bounds the allocation below, since a count that passes equals the current slot
    // count.
    if (count != current) {
        ShowRuntimeError("Save game format has changed", false);
        return false;
    }
    values->assign(static_cast<size_t>(count), ScriptValue{});
    for (ScriptValue& v : *values)
        if (!value_deserialise(&v, buffer)) return false;
    // The count is checked before the vector is sized, so a broken one cannot ask for a huge
    // allocation: with 40 bytes left, at most 10 flags are accepted.
    int32_t flag_count = 0;
    // Each flag is a word of what is left.
    if (!read_i32(buffer, &flag_count) || flag_count < 0 ||
        flag_count > (buffer->m_size - buffer->m_position) / 4)
        return false;
    flags->assign(static_cast<size_t>(flag_count), 0);
    for (uint8_t& f : *flags) {
        int32_t n = 0;
        if (!read_i32(buffer, &n)) return false;
        f = n != 0;
    }
    return true;
}

void globals_apply(std::vector<ScriptValue>* values, std::vector<uint8_t>* flags) {
    // Five values against three slots fill three; with no global object no value is placed, but
    // the flags are still replaced.
    const size_t count =
        std::min(values->size(),
                 size_t(g_hot.code.global_object() != nullptr ? g_hot.code.global_object()->slot_count : 0));
    for (size_t i = 0; i < count; ++i)
        *g_hot.code.global_object()->get_slot(int(i)) = std::move((*values)[i]);
    g_variable.global_flags = std::move(*flags);
}

bool globals_load(IBuffer* buffer) {
    // Everything is read first so that a short or broken block leaves the game as it was.
    std::vector<ScriptValue> values;
    std::vector<uint8_t> flags;
    if (!globals_read(buffer, &values, &flags)) return false;
    globals_apply(&values, &flags);
    return true;
}
