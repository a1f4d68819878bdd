/*
 * Turns engine state into the little-endian layouts the debugger reads, appending to a reply
 * buffer. Numbers pass through put; strings and values are built on the number writers, and the
 * larger records on those. Fixed fields carry no names, so the order of the calls is the format. A
 * part whose flag is off still writes a 0 or kDebugMissing, which keeps later fields in step. Code
 * addresses pair a routine's table index with an offset, and debug_code_at reverses
 * debug_code_address. Output text gathers in g_debug.output until debug_write_output_text sends
 * and empties it.
 */
#include "engine/debug/debugger_writers.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/code/code_object.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/value_conversions.h"
#include "engine/code/variable_names.h"
#include "engine/debug/debug_state.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/room/room.h"
#include "engine/script_object/js_forin.h"
#include "engine/script_object/js_object.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/ds_tables.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"

namespace {

// Shifting the value instead of copying its memory gives the same bytes on a host of either byte
// order: 0x01020304 in 4 bytes goes out as 04 03 02 01. The local array limits bytes to 8.
void put(IBuffer* buffer, uint64_t value, int bytes) {
    uint8_t le[8];
    for (int i = 0; i < bytes; ++i) le[i] = uint8_t(value >> (8 * i));
    buffer->buffer_write_bytes(le, bytes, 1);
}

// A counted list: a placeholder count now, the real count once the entries are written.
class counted_list {
public:
    explicit counted_list(IBuffer* buffer) : buffer_(buffer), at_(buffer->m_position) {
        debug_write_u32(buffer, 0);
    }
    // Patching in the destructor covers early returns too: a writer that leaves at once because
    // its flag is off has written a valid count of 0.
    ~counted_list() { debug_patch_u32(buffer_, at_, count_); }
    counted_list(const counted_list&) = delete;
    counted_list& operator=(const counted_list&) = delete;
    void add() { ++count_; }

private:
    IBuffer* buffer_;
    int32_t at_;
    uint32_t count_ = 0;
};

void write_entry(IBuffer* buffer, int32_t key, const ScriptValue* value) {
    debug_write_s32(buffer, key);
    debug_write_value(buffer, value);
}

// Undefined is a different kind from unset, so a variable holding undefined is still listed.
bool is_set(const ScriptValue* value) {
    return value != nullptr && value->kind != VALUE_UNSET;
}

}  // namespace

void debug_write_u32(IBuffer* buffer, uint32_t value) {
    put(buffer, value, 4);
}

void debug_write_s32(IBuffer* buffer, int32_t value) {
    put(buffer, uint32_t(value), 4);
}

void debug_write_u16(IBuffer* buffer, uint16_t value) {
    put(buffer, value, 2);
}

void debug_write_f32(IBuffer* buffer, float value) {
    uint32_t bits;
    // Copies the bit pattern, where a cast would convert the number: 1.0 goes out as 0x3F800000.
    std::memcpy(&bits, &value, 4);
    put(buffer, bits, 4);
}

void debug_write_f64(IBuffer* buffer, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    put(buffer, bits, 8);
}

void buffer_write_u64(IBuffer* buffer, uint32_t low, uint32_t high) {
    // high is widened before the shift, as shifting a 32-bit value by 32 is undefined. A low of 1
    // and a high of 2 give 0x0000000200000001.
    put(buffer, uint64_t(high) << 32 | low, 8);
}

void debug_write_u64(IBuffer* buffer, uint64_t value) {
    put(buffer, value, 8);
}

// Writes into the stored bytes directly, so m_position stays where the next append goes. An offset
// whose four bytes do not fit is ignored, and the sum is taken in 64 bits so that it cannot wrap.
void debug_patch_u32(IBuffer* buffer, int32_t offset, uint32_t value) {
    if (offset < 0 || int64_t(offset) + 4 > buffer->m_size) return;
    for (int i = 0; i < 4; ++i) buffer->m_data[offset + i] = uint8_t(value >> (8 * i));
}

void debug_write_string(IBuffer* buffer, const char* text) {
    if (text == nullptr) text = "<null>";
    const size_t length = std::strlen(text);
    // The length includes the ending zero: "abc" is sent as 4 and four bytes, an empty text as 1
    // and a single zero.
    debug_write_u32(buffer, uint32_t(length + 1));
    buffer->buffer_write_bytes(text, int32_t(length + 1), 1);
}

// The value must not be null. The payload's size depends on the kind, 8 bytes for a real, 4 for an
// int32 and none for kinds that reach default, so a reader must know the kinds to find the next
// field.
void debug_write_value(IBuffer* buffer, const ScriptValue* value) {
    debug_write_u32(buffer, value->kind);
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            debug_write_f64(buffer, value->real);
            break;
        case VALUE_STRING:
            debug_write_string(buffer, value->text != nullptr ? value->text->text : nullptr);
            break;
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_OBJECT:
            // The pointer itself goes out as a number; what it points to is not followed.
            debug_write_u64(buffer, uint64_t(reinterpret_cast<uintptr_t>(value->ptr)));
            break;
        case VALUE_INT32:
            debug_write_s32(buffer, value->i32);
            break;
        case VALUE_INT64:
            debug_write_u64(buffer, uint64_t(value->i64));
            break;
        default:
            break;
    }
}

// The high half is the routine's index in the bytecode table, the low half the offset: offset 0x10
// in the routine at index 3 is 0x0000000300000010. The table is searched from the start on each
// call, and a buffer it does not hold gives 0.
uint64_t debug_code_address(const VMBuffer* buffer, uint32_t offset) {
    const int32_t count = bytecode_routine_count();
    for (int32_t i = 0; i < count; ++i)
        if (bytecode_routine(i) == buffer) return uint64_t(uint32_t(i)) << 32 | offset;
    return 0;
}

// Refuses an address whose routine index is past the table, whose routine is null, or whose offset
// is past the code or has no instruction. The two outputs are written only on success, so a caller
// must not read them after false.
bool debug_code_at(uint64_t address, VMBuffer** buffer, uint32_t* offset) {
    const uint64_t index = address >> 32;
    if (index >= uint64_t(bytecode_routine_count())) return false;
    VMBuffer* routine = bytecode_routine(int32_t(index));
    if (routine == nullptr) return false;
    routine->prepare();
    const uint32_t at = uint32_t(address);
    if (at >= routine->size() || routine->instruction_at(at) < 0) return false;
    *buffer = routine;
    *offset = at;
    return true;
}

// Writes total and count and returns the count for the caller's loop. A negative start asks for
// everything and becomes 0 here, since callers add it to their index. If everything is more than
// kDebugRangeItems, the count is 0, and the total tells a reader what to ask for in parts.
int32_t debug_write_range(IBuffer* buffer, int32_t total, int32_t* start) {
    int32_t count;
    if (*start < 0) {
        *start = 0;
        count = total <= kDebugRangeItems ? total : 0;
    } else {
        // From start 7 of 10 items 3 are left, subject to the kDebugRangeItems cap; from start 12
        // the result is -2 and the count becomes 0.
        const int64_t left = int64_t(total) - *start;
        count = int32_t(left < 0 ? 0 : left > kDebugRangeItems ? kDebugRangeItems : left);
    }
    debug_write_u32(buffer, uint32_t(total));
    debug_write_u32(buffer, uint32_t(count));
    return count;
}

void debug_write_ds_list(IBuffer* buffer, int32_t index, int32_t start) {
    const CDS_List* list = ds_list_get(index);
    // A missing list is answered with one word where the total would be, and no count after it.
    if (list == nullptr) return debug_write_u32(buffer, kDebugMissing);
    const int32_t count = debug_write_range(buffer, list->size(), &start);
    for (int32_t i = 0; i < count; ++i) debug_write_value(buffer, list->at(start + i));
}

void debug_write_ds_map(IBuffer* buffer, int32_t index, int32_t start) {
    // Held until the function returns, covering the size, the walk and the values read through the
    // nodes.
    DsLock lock;
    const CDS_Map* map = ds_map_get(index);
    if (map == nullptr) return debug_write_u32(buffer, kDebugMissing);
    const int32_t count = debug_write_range(buffer, map->size(), &start);
    const DsMapNode* node = map->first();
    // A later part costs a walk over the nodes before it, and parts fit together only if the map
    // is unchanged between requests.
    for (int32_t i = 0; i < start && node != nullptr; ++i) node = map->next(node);
    for (int32_t i = 0; i < count; ++i) {
        // The count came from the map's own size, so a short walk only happens to a damaged map:
        // undefined pairs keep the reply's shape.
        static const ScriptValue missing;
        debug_write_value(buffer, node != nullptr ? &node->key : &missing);
        debug_write_value(buffer, node != nullptr ? &node->value : &missing);
        if (node != nullptr) node = map->next(node);
    }
}

void debug_write_ds_stack(IBuffer* buffer, int32_t index, int32_t start) {
    const CDS_Stack* stack = ds_stack_get(index);
    if (stack == nullptr) return debug_write_u32(buffer, kDebugMissing);
    const int32_t count = debug_write_range(buffer, stack->size(), &start);
    // Reads back from the last value: with 5 values and start 1, the first one sent is at index 3.
    for (int32_t i = 0; i < count; ++i)
        debug_write_value(buffer, &stack->values()[stack->size() - 1 - start - i]);
}

void debug_write_ds_queue(IBuffer* buffer, int32_t index, int32_t start) {
    const CDS_Queue* queue = ds_queue_get(index);
    if (queue == nullptr) return debug_write_u32(buffer, kDebugMissing);
    const int32_t count = debug_write_range(buffer, queue->size(), &start);
    // Positions count from the head, not from the start of the storage: head 4 and start 1 read
    // index 5 first.
    for (int32_t i = 0; i < count; ++i)
        debug_write_value(buffer, &queue->values()[queue->head_index() + start + i]);
}

void debug_write_ds_priority(IBuffer* buffer, int32_t index, int32_t start) {
    const CDS_Priority* priority = ds_priority_get(index);
    if (priority == nullptr) return debug_write_u32(buffer, kDebugMissing);
    const int32_t count = debug_write_range(buffer, priority->size(), &start);
    for (int32_t i = 0; i < count; ++i) {
        // Value and priority share an index. Entries go in stored order, unsorted, and the
        // priority is converted to a double.
        debug_write_value(buffer, &priority->values()[start + i]);
        debug_write_f64(buffer, value_to_real(&priority->priorities()[start + i]));
    }
}

// Parts are whole columns. A negative start asks for the full grid, sent if it has at most
// kDebugGridCells cells; a start inside the width sends that one column; a start past it sends
// none. Width and height go out in all three cases, so a reader can then ask column by column.
void debug_write_ds_grid(IBuffer* buffer, int32_t index, int32_t start_column) {
    const CDS_Grid* grid = ds_grid_get(index);
    if (grid == nullptr) return debug_write_u32(buffer, kDebugMissing);
    const int32_t width = grid->width(), height = grid->height();
    int32_t first = start_column, columns = 0;
    if (start_column < 0) {
        first = 0;
        // Multiplied in 64 bits, because 70000 by 70000 cells would overflow an int32_t.
        columns = int64_t(width) * height <= kDebugGridCells ? width : 0;
    } else if (start_column < width) {
        columns = 1;
    }
    debug_write_u32(buffer, uint32_t(width));
    debug_write_u32(buffer, uint32_t(height));
    debug_write_u32(buffer, uint32_t(columns));
    for (int32_t x = first; x < first + columns; ++x)
        for (int32_t y = 0; y < height; ++y) debug_write_value(buffer, grid->cell(x, y));
}

void debug_write_ds_counts(IBuffer* buffer) {
    // No names go with these six numbers, so their order is the format.
    for (int32_t count :
         {ds_slot_count(ds_type_list), ds_slot_count(ds_type_stack), ds_slot_count(ds_type_map),
          ds_slot_count(ds_type_queue), ds_slot_count(ds_type_priority), ds_slot_count(ds_type_grid)})
        debug_write_u32(buffer, uint32_t(count));
}

void debug_write_slots(IBuffer* buffer, const VQObjectBase* object, bool flag, int32_t key_base) {
    counted_list list(buffer);
    if (!flag || object == nullptr) return;
    const int32_t count = object->id_count();
    object->for_each_slot([&](int32_t id, const ScriptValue& value) {
        // Slots at or past id_count are dropped along with unset ones, so the keys sent can have
        // gaps.
        if (id >= count || !is_set(&value)) return;
        write_entry(buffer, key_base + id, &value);
        list.add();
    });
}

void debug_write_instance_variables(IBuffer* buffer, const CInstance* instance, bool flag, int32_t key_base) {
    debug_write_slots(buffer, instance, flag, key_base);
}

void debug_write_globals(IBuffer* buffer, bool flag) {
    counted_list list(buffer);
    if (!flag || g_hot.code.global_object() == nullptr) return;
    const int32_t count = Variable_GlobalCount();
    // Bounded by both the count of globals and the slots allocated, since the slots are read
    // straight from the array and the two numbers can differ.
    for (int32_t i = 0; i < count && i < g_hot.code.global_object()->slot_capacity; ++i) {
        const ScriptValue* value = &g_hot.code.global_object()->slots[i];
        if (!is_set(value)) continue;
        write_entry(buffer, i, value);
        list.add();
    }
}

void debug_write_object_members(IBuffer* buffer, VQObjectBase* object, bool flag) {
    counted_list list(buffer);
    if (!flag || object == nullptr) return;
    ForInIterator it;
    JS_ForInIteratorInit(&it, object, 0);
    it.include_internal = true;
    ScriptValue name;
    while (JS_ForInIteratorNext(&it, &name)) {
        const char* text = value_get_text(&name);
        ScriptValue value;
        JS_GetOwnProperty(object, &value, text != nullptr ? text : "");
        // Unset becomes undefined, so the member's name is followed by an ordinary value.
        if (value.kind_of() == VALUE_UNSET) value_set_undefined(&value);
        debug_write_string(buffer, text);
        debug_write_value(buffer, &value);
        list.add();
    }
    // The early return comes before the iterator is set up; a new exit after that point would have
    // to release it too.
    JS_ForInIteratorRelease(&it);
}

void debug_write_instance_list(IBuffer* buffer, bool flag) {
    counted_list list(buffer);
    if (!flag || Run_Room == nullptr) return;
    for (const CInstance* i : Run_Room->active) {
        debug_write_u32(buffer, uint32_t(i->id));
        debug_write_u32(buffer, uint32_t(i->object_index));
        list.add();
    }
}

void debug_write_render_state(IBuffer* buffer, bool flag) {
    if (!flag) return debug_write_u32(buffer, 0);
    // Counts the words that follow: the render states from 1 up and the three after the loop. 38
    // fits a kRenderStateCount of 36 (35 + 3), so adding a state or a word means changing this
    // number.
    debug_write_u32(buffer, 38);
    for (int i = 1; i < kRenderStateCount; ++i)
        debug_write_u32(buffer, RenderStateCache::get_render_state(i));
    debug_write_u32(buffer, draw_colour_argb());
    debug_write_u32(buffer, draw_alpha_byte());
    debug_write_u32(buffer, transforms_mode_3d() ? 1 : 0);
}

namespace {

// The physics variables of the record, in order, with whether each goes as a u32.
struct PhysicsField {
    const char* name;
    bool whole;
};
// The order here is the layout. Each of the 18 entries takes 4 bytes, so the block is 72 bytes
// with or without a physics object.
constexpr PhysicsField kPhysicsFields[] = {{"phy_active", true},
                                           {"phy_fixed_rotation", true},
                                           {"phy_angular_velocity", false},
                                           {"phy_linear_velocity_x", false},
                                           {"phy_linear_velocity_y", false},
                                           {"phy_speed_x", false},
                                           {"phy_speed_y", false},
                                           {"phy_position_x", false},
                                           {"phy_position_y", false},
                                           {"phy_rotation", false},
                                           {"phy_bullet", true},
                                           {"phy_com_x", false},
                                           {"phy_com_y", false},
                                           {"phy_dynamic", true},
                                           {"phy_kinematic", true},
                                           {"phy_inertia", false},
                                           {"phy_mass", false},
                                           {"phy_sleeping", true}};

void write_physics(IBuffer* buffer, CInstance* instance) {
    for (const PhysicsField& field : kPhysicsFields) {
        double value = 0;
        if (instance->physics_object() != nullptr) {
            const int32_t id = builtin_variable_find(field.name);
            ScriptValue v;
            if (id >= 0 && variable_get(instance, id, ARRAY_INDEX_NONE, &v)) value = value_to_real(&v);
            // Infinity and NaN become 0, because converting them to an integer is undefined.
            if (!std::isfinite(value)) value = 0;
        }
        if (field.whole)
            debug_write_u32(buffer, uint32_t(int64_t(value)));
        else
            debug_write_f32(buffer, float(value));
    }
}

}  // namespace

// Appends one instance as a run of untagged fields, so adding or moving one shifts what a reader
// sees in the rest. u keeps the low 32 bits: an index of -1 goes as 0xFFFFFFFF. The variables come
// last, and their number varies.
void debug_write_instance(IBuffer* buffer, CInstance* in) {
    const auto u = [buffer](int64_t v) { debug_write_u32(buffer, uint32_t(v)); };
    const auto f = [buffer](double v) { debug_write_f32(buffer, float(v)); };
    u(in->id);
    u(in->object_index);
    for (float v : std::initializer_list<float>{in->x(), in->y(), in->direction(), in->friction(),
                                                in->gravity(), in->gravity_direction(), in->hspeed(),
                                                in->vspeed(), in->speed(), in->xprevious(), in->yprevious()})
        f(v);
    u(in->sprite_index());
    f(in->image_alpha());
    f(in->image_angle());
    u(in->image_blend());
    f(in->image_index());
    u(in->get_image_number());
    for (float v : std::initializer_list<float>{in->image_speed(), in->image_xscale(), in->image_yscale()})
        f(v);
    for (int i = 0; i < kInstanceAlarms; ++i) u(in->get_alarm(i));
    u(in->path_index());
    f(in->path_position());
    f(in->path_positionprevious());
    u(in->path_endaction());
    for (float v : {in->path_scale(), in->path_speed(), in->path_orientation(), in->xstart(), in->ystart()})
        f(v);
    u(in->persistent ? 1 : 0);
    f(in->depth());
    u(in->visible() ? 1 : 0);
    debug_write_s32(buffer, in->mask_index());
    u(in->solid ? 1 : 0);
    // Has to come before the four box fields are read.
    instance_refresh_bbox(in);
    for (int32_t v : {in->bbox_top, in->bbox_bottom, in->bbox_left, in->bbox_right})
        debug_write_s32(buffer, v);
    const CSprite* sprite = Sprite_Get(in->sprite_index());
    const double xs = in->image_xscale(), ys = in->image_yscale();
    // Size and origin are scaled: a width of 32 at an image_xscale of -2 goes as -64. Without a
    // sprite, four zeros hold the place.
    f(sprite != nullptr ? sprite->width * xs : 0.0);
    f(sprite != nullptr ? sprite->height * ys : 0.0);
    f(sprite != nullptr ? sprite->xorigin * xs : 0.0);
    f(sprite != nullptr ? sprite->yorigin * ys : 0.0);
    write_physics(buffer, in);
    u(in->timeline_index());
    u(in->timeline_running() ? 1 : 0);
    f(in->timeline_speed());
    f(in->timeline_position());
    u(in->timeline_loop() ? 1 : 0);
    debug_write_instance_variables(buffer, in, true, kDebugInstanceKeyBase);
}

namespace {

void write_locals(IBuffer* buffer, const VmFrameView& frame, bool flag) {
    counted_list list(buffer);
    if (!flag) return;
    for (int32_t i = 0; i < frame.local_count; ++i) {
        if (!is_set(&frame.locals[i])) continue;
        // The key is built from the slot number, so skipping unset locals does not renumber the
        // others.
        write_entry(buffer, kDebugLocalKeyBase + i, &frame.locals[i]);
        list.add();
    }
}

uint32_t id_of(const CInstance* instance) {
    return instance != nullptr ? uint32_t(instance->id) : 0;
}

}  // namespace

// With the flag off or no textures, a single 0 is the whole answer; the surface id and the list
// follow only a positive count.
void debug_write_texture_and_surface_ids(IBuffer* buffer, bool flag) {
    if (!flag) return debug_write_u32(buffer, 0);
    const int32_t textures = GR_Texture_Count();
    debug_write_s32(buffer, textures);
    if (textures <= 0) return;
    debug_write_s32(buffer, application_surface_id());
    counted_list list(buffer);
    for (int id : surface_ids()) {
        debug_write_u32(buffer, uint32_t(id));
        list.add();
    }
}

// id names a texture or, when texture is false, a surface whose texture is looked up. A missing
// device texture, a failed read and an image too big for room are all answered with -1 alone.
void debug_write_texture_image(IBuffer* buffer, int32_t id, bool texture, int64_t room) {
    const int32_t texture_id = texture ? id : surface_get_texture_direct(id);
    DeviceTexture* device = GR_Texture_GetDevice(texture_id);
    const int64_t bytes = device != nullptr ? int64_t(device->width) * device->height * 4 : 0;
    // The 20 is the five words ahead of the pixels: a 256 by 256 image is 262144 bytes and needs a
    // room of 262164.
    uint32_t* pixels = bytes > 0 && 20 + bytes <= room
                           ? device_texture_read_pixels(device, 0, 0, device->width, device->height)
                           : nullptr;
    if (pixels == nullptr) return debug_write_s32(buffer, -1);
    debug_write_s32(buffer, texture_id);
    debug_write_s32(buffer, texture ? -1 : id);
    debug_write_u32(buffer, uint32_t(device->width));
    debug_write_u32(buffer, uint32_t(device->height));
    debug_write_u32(buffer, uint32_t(bytes));
    for (int64_t i = 0; i < bytes / 4; ++i) put(buffer, pixels[i], 4);
    // The pixel block belongs to this function after the read, so it is freed once copied into the
    // reply.
    MemFree(pixels);
}

void debug_write_call_records(IBuffer* buffer, const VmFrameView* frames, int32_t count, bool flag) {
    // kDebugMissing and not 0, since 0 is a possible argument count.
    if (!flag) return debug_write_u32(buffer, kDebugMissing);
    const int32_t argument_count = count > 0 ? frames[0].argument_count : 0;
    debug_write_u32(buffer, uint32_t(argument_count));
    for (int32_t i = 0; i < argument_count; ++i) debug_write_value(buffer, &frames[0].arguments[i]);
    // The frames that called out, innermost first, each at the offset it resumes from.
    counted_list list(buffer);
    // Starts at 1 because frame 0's arguments went out above: 3 frames give 2 entries.
    for (int32_t n = 1; n < count; ++n) {
        const VmFrameView& frame = frames[n];
        debug_write_u64(buffer, debug_code_address(frame.buffer, 0));
        debug_write_u32(buffer, frame.next);
        debug_write_u32(buffer, id_of(frame.self));
        debug_write_u32(buffer, id_of(frame.other));
        debug_write_u32(buffer, uint32_t(frame.argument_count));
        for (int32_t i = 0; i < frame.argument_count; ++i) debug_write_value(buffer, &frame.arguments[i]);
        write_locals(buffer, frame, true);
        list.add();
    }
}

// Reports the innermost frame. Flag 16 asks for its locals, 32 for its self instance and 64 for
// the call records, so flags of 48 give locals and instance, then kDebugMissing for the calls.
void debug_write_frame(IBuffer* buffer, uint32_t flags, bool at_breakpoint) {
    std::vector<VmFrameView> frames(static_cast<size_t>(kVmMaxDepth));
    const int32_t count = vm_frames(frames.data(), kVmMaxDepth);
    // With no frame to report, eight bytes of 0xFF are the whole answer.
    if (count == 0) return debug_write_u64(buffer, ~uint64_t(0));
    const VmFrameView& frame = frames[0];
    debug_write_u64(buffer, debug_code_address(frame.buffer, 0));
    // At a breakpoint the place reported is the current instruction, otherwise the one the frame
    // continues with.
    debug_write_u32(buffer, at_breakpoint ? frame.current : frame.next);
    debug_write_u32(buffer, id_of(frame.self));
    debug_write_u32(buffer, id_of(frame.other));
    write_locals(buffer, frame, (flags & 16u) != 0);
    if ((flags & 32u) != 0 && frame.self != nullptr) {
        debug_write_u32(buffer, 1);
        debug_write_instance(buffer, frame.self);
    } else {
        debug_write_u32(buffer, 0);
    }
    debug_write_call_records(buffer, frames.data(), count, (flags & 64u) != 0);
}

void debug_output_append(const char* text) {
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    // A text that would push the total past 32766 is dropped whole, not cut: with 32760 held, 6
    // more fit and 7 do not. A shorter text can still get in later.
    if (g_debug.output.size() + length > 32766) return;
    g_debug.output.insert(g_debug.output.end(), text, text + length);
}

void debug_write_output_text(IBuffer* buffer) {
    // The texts are stored without ending zeros, so one is added for debug_write_string. It also
    // makes an empty store a valid, empty text.
    g_debug.output.push_back('\0');
    debug_write_string(buffer, g_debug.output.data());
    g_debug.output.clear();
}

// Discards the gathered text and the pending message without sending either.
void debug_output_reset() {
    g_debug.output.clear();
    debug_pending_message_clear();
}

void debug_write_pending_message(IBuffer* buffer) {
    // The message has to be written before the call below clears it.
    debug_write_string(buffer, debug_pending_message());
    debug_pending_message_clear();
}
