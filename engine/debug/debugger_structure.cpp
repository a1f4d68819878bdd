/*
 * Serialises the loaded game into one buffer as a fixed run of tagged sections. The public
 * function writes three header words and then calls one helper per section, and each helper walks
 * one of the engine's tables. Where entries can be skipped, the count first goes out as 0 and is
 * patched after the loop, so that it matches what was written. Code is named by its index and an
 * address that debug_code_at can turn back into a place. No section carries its byte length, so a
 * reader has to parse one fully to reach the next.
 */
#include "engine/debug/debugger_structure.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/buffer/ibuffer.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/code/code_object.h"
#include "engine/code/function_table.h"
#include "engine/code/variable_names.h"
#include "engine/debug/debugger_writers.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_table.h"
#include "engine/script/script_table.h"
#include "engine/timeline/timeline.h"
#include "engine/timeline/timeline_table.h"
#include "engine/variable/builtin_variables.h"

namespace {

// The tags go out low byte first like the other words, so kCode, 0x434F4445, lands in the buffer
// as 45 44 4F 43.
constexpr uint32_t kVersion = 0x5645525F, kCode = 0x434F4445, kObjects = 0x4F424A5F, kScripts = 0x53435254,
                   kNames = 0x46554E43, kCreationCode = 0x43434F44, kTimeLines = 0x544D4C4E;

uint64_t address_of(const CCode* code) {
    return code != nullptr ? debug_code_address(code->code, 0) : 0;
}

// A count written now and patched once the entries are known.
int32_t placeholder(IBuffer* buffer) {
    // Kept as an offset, not a pointer, so it still fits if the buffer's storage moves while
    // entries are appended.
    const int32_t at = buffer->m_position;
    debug_write_u32(buffer, 0);
    return at;
}

void write_code(IBuffer* buffer) {
    debug_write_u32(buffer, kCode);
    const int32_t at = placeholder(buffer);
    uint32_t count = 0;
    for (const CCode* c = code_list_head(); c != nullptr; c = c->next, ++count) {
        debug_write_u32(buffer, uint32_t(c->index));
        debug_write_string(buffer, c->name);
        const uint32_t size = c->code != nullptr ? c->code->size() : 0;
        debug_write_u32(buffer, size);
        if (size > 0) buffer->buffer_write_bytes(c->code->bytes.data(), int32_t(size), 1);
        static const uint8_t kZeros[4] = {};
        // The size written above leaves out this padding, so a reader has to round it up to a
        // multiple of four: 6 bytes of code are followed by 2 zeros, 8 bytes by none.
        if (size % 4 != 0) buffer->buffer_write_bytes(kZeros, int32_t(4 - size % 4), 1);
    }
    debug_patch_u32(buffer, at, count);
}

void write_object_structure(IBuffer* buffer) {
    debug_write_u32(buffer, kObjects);
    const int32_t at = placeholder(buffer);
    uint32_t count = 0;
    for (int32_t i = 0; i < Object_Count(); ++i) {
        const CObject* o = Object_Get(i);
        // Empty slots are skipped, so an entry's place in the list can differ from its object
        // index; the index is therefore written with it.
        if (o == nullptr) continue;
        ++count;
        debug_write_u32(buffer, uint32_t(o->index));
        // Three flags share one word: a solid, persistent, invisible object gives 1 + 4 = 5.
        debug_write_u32(buffer, (o->solid ? 1u : 0u) | (o->visible ? 2u : 0u) | (o->persistent ? 4u : 0u));
        for (int32_t v : {o->sprite, o->mask, o->depth, o->parent_index})
            debug_write_u32(buffer, uint32_t(v));
        debug_write_string(buffer, o->name.c_str());
        // A list without handlers still writes a count of 0, because its number in event_table is
        // not written and a reader has to know it from the position.
        for (const std::vector<CEvent*>& handlers : o->event_table) {
            uint32_t with_code = 0;
            // This test has to match the one that skips entries below, since the count is written
            // up front and not patched.
            for (const CEvent* e : handlers) with_code += e != nullptr && e->code != nullptr ? 1 : 0;
            debug_write_u32(buffer, with_code);
            for (size_t subtype = 0; subtype < handlers.size(); ++subtype) {
                const CEvent* e = handlers[subtype];
                if (e == nullptr || e->code == nullptr) continue;
                debug_write_u32(buffer, uint32_t(subtype));
                debug_write_u32(buffer, uint32_t(e->code->index));
                debug_write_u64(buffer, address_of(e->code));
                debug_write_string(buffer, e->code->name);
            }
        }
    }
    debug_patch_u32(buffer, at, count);
}

void write_scripts(IBuffer* buffer) {
    debug_write_u32(buffer, kScripts);
    const int32_t at = placeholder(buffer);
    uint32_t count = 0;
    for (int32_t i = 0; i < Script_Count(); ++i) {
        const CScript* s = Script_Get(i);
        if (s == nullptr) continue;
        ++count;
        const CCode* code = s->get_code();
        const int32_t index = code != nullptr ? code->index : -1;
        debug_write_u32(buffer, uint32_t(index));
        // A script without code writes index 0xFFFFFFFF and no address, so its name follows
        // directly.
        if (index >= 0) debug_write_u64(buffer, address_of(code));
        debug_write_string(buffer, s->name.c_str());
    }
    debug_patch_u32(buffer, at, count);
}

void write_names(IBuffer* buffer) {
    debug_write_u32(buffer, kNames);
    debug_write_u32(buffer, uint32_t(Function_Count()));
    for (int32_t i = 0; i < Function_Count(); ++i) {
        const RFunction* f = Function_Entry(i);
        // A null entry keeps its place with a substitute text; dropping it would shift the numbers
        // of the functions after it.
        debug_write_string(buffer, f != nullptr ? f->name : nullptr);
    }
    debug_write_u32(buffer, uint32_t(builtin_variable_count()));
    for (int32_t i = 0; i < builtin_variable_count(); ++i)
        debug_write_string(buffer, builtin_variable_name(i));
    // key_base keeps the two kinds of variable apart in one key space: global 3 has key 3, as in
    // debug_write_globals, and instance variable 3 has key 100003.
    const struct {
        int32_t count, scope, key_base;
    } tables[] = {{Variable_GlobalCount(), SCOPE_GLOBAL, 0},
                  {Variable_InstanceCount(), SCOPE_INSTANCE, 100000}};
    for (const auto& t : tables) {
        debug_write_u32(buffer, uint32_t(t.count));
        for (int32_t i = 0; i < t.count; ++i) {
            debug_write_s32(buffer, t.key_base + i);
            debug_write_string(buffer, Variable_GetName(nullptr, t.scope, VARIABLE_ID_BASE + i));
        }
    }
    const int32_t records = Variable_LocalsRecordCount();
    debug_write_u32(buffer, uint32_t(records));
    std::vector<std::string> names;
    for (int32_t r = 0; r < records; ++r) {
        // This call also fills names, so the size below has to be read after it.
        debug_write_string(buffer, Variable_LocalsRecord(r, &names));
        debug_write_u32(buffer, uint32_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            // Numbering starts again at 200000 in each record, so a local's key identifies it only
            // together with its record.
            debug_write_s32(buffer, 200000 + int32_t(i));
            debug_write_string(buffer, names[i].c_str());
        }
    }
    // The string table goes without an address.
    debug_write_u64(buffer, 0);
    debug_write_u32(buffer, uint32_t(bytecode_string_count()));
    for (int32_t i = 0; i < bytecode_string_count(); ++i) {
        const std::string* s = bytecode_string(i);
        debug_write_string(buffer, s != nullptr ? s->c_str() : nullptr);
    }
}

void write_creation_code(IBuffer* buffer) {
    debug_write_u32(buffer, kCreationCode);
    const int32_t at = placeholder(buffer);
    uint32_t count = 0;
    for (int32_t i = 0; i < Room_Count(); ++i) {
        const CRoom* room = Room_Get(i);
        if (room == nullptr) continue;
        ++count;
        debug_write_string(buffer, room->name.c_str());
        // Without creation code, a lone kDebugMissing takes the place of both index and address.
        if (const CCode* c = room->creation_code.get()) {
            debug_write_u32(buffer, uint32_t(c->index));
            debug_write_u64(buffer, address_of(c));
        } else {
            debug_write_u32(buffer, kDebugMissing);
        }
        const int32_t instances_at = placeholder(buffer);
        uint32_t instances = 0;
        for (const RoomInstanceRecord& record : room->instances) {
            const CCode* c = record.code_entry >= 0 ? code_get(record.code_entry) : nullptr;
            // Instances without usable code are left out; the instance id in the entry tells a
            // reader which one the code belongs to.
            if (c == nullptr || c->index < 0) continue;
            ++instances;
            debug_write_u32(buffer, uint32_t(c->index));
            debug_write_u64(buffer, address_of(c));
            // Creation-code names come from a debug side file, which this engine has none of.
            debug_write_string(buffer, nullptr);
            debug_write_u32(buffer, uint32_t(record.id));
        }
        debug_patch_u32(buffer, instances_at, instances);
    }
    debug_patch_u32(buffer, at, count);
}

void write_time_lines(IBuffer* buffer) {
    debug_write_u32(buffer, kTimeLines);
    const int32_t at = placeholder(buffer);
    uint32_t count = 0;
    for (int32_t i = 0; i < TimeLine_Count(); ++i) {
        const CTimeLine* line = TimeLine_Get(i);
        if (line == nullptr) continue;
        ++count;
        debug_write_string(buffer, TimeLine_GetName(i));
        debug_write_u32(buffer, uint32_t(line->get_moment_count()));
        for (int32_t m = 0; m < line->get_moment_count(); ++m) {
            const uintptr_t entry = line->event_at(m);
            const CCode* code = nullptr;
            // The event reading is tried first; a nonzero entry that is not an event is taken as a
            // script.
            if (const CEvent* e = CTimeLine::entry_event(entry)) {
                code = e->code;
            } else if (entry != 0) {
                const CScript* s = Script_Get(CTimeLine::entry_script(entry));
                code = s != nullptr ? s->get_code() : nullptr;
            }
            debug_write_u32(buffer, uint32_t(line->step_at(m)));
            debug_write_u32(buffer, code != nullptr ? uint32_t(code->index) : kDebugMissing);
            // Unlike a room without creation code, a moment without code still writes an address,
            // as 0, so a moment takes 16 bytes either way: step, index and address.
            debug_write_u64(buffer, address_of(code));
        }
    }
    debug_patch_u32(buffer, at, count);
}

}  // namespace

void debug_write_game_structure(IBuffer* buffer) {
    debug_write_u32(buffer, kVersion);
    debug_write_u32(buffer, 4);
    debug_write_u32(buffer, 0);
    write_code(buffer);
    write_object_structure(buffer);
    write_scripts(buffer);
    write_names(buffer);
    write_creation_code(buffer);
    write_time_lines(buffer);
}
