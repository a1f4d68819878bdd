/*
 * Script routines that read and edit room resources. The first argument of most is a room index,
 * which room_arg looks up; with an index that names no room, setters do nothing and getters give
 * -1 or zeros. Edits go to the resource's records and not to the room in play, so they show the
 * next time start_room builds that room, and a persistent room kept in play does not pick them up.
 * register_room_resource_functions ties script names to the routines and offers different view
 * functions in layer mode.
 */
#include "engine/room/room_resource_builtins.h"

#include "engine/background/background_table.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/room/room_table.h"

namespace {

// The same eight slots that CRoom::assign gives a room's background and view state.
constexpr int32_t kRoomSlots = 8;
// The bit of CRoom::flags that room_set_view_enabled sets and clears.
constexpr uint32_t kRoomViewsEnabled = 1;

CRoom* room_arg(ScriptValue* args) {
    return Room_Get(arg_int32(args, 0));
}

bool slot_ok(int32_t slot) {
    return slot >= 0 && slot < kRoomSlots;
}

// The slot's record; rooms made at run time start without records.
RoomViewRecord& view_slot(CRoom* room, int32_t slot) {
    // The list grows to all eight slots at once. Growing can move the records, so a reference from
    // before is no longer valid. The slot must have passed slot_ok, as it is not checked here.
    if (room->views.size() < size_t(kRoomSlots)) room->views.resize(size_t(kRoomSlots));
    return room->views[size_t(slot)];
}

RoomBackgroundRecord& background_slot(CRoom* room, int32_t slot) {
    if (room->backgrounds.size() < size_t(kRoomSlots)) room->backgrounds.resize(size_t(kRoomSlots));
    return room->backgrounds[size_t(slot)];
}

// A copy of a string argument; no text otherwise.
std::string text_or_empty(const ScriptValue& value) {
    const char* text = value.kind_of() == VALUE_STRING ? value_get_text(&value) : nullptr;
    return text != nullptr ? text : "";
}

// Shared by both tile routines, whose arguments 1 to 8 have the same meaning. Gives the id of the
// new tile, or -1. A bad background is reported as an error even if the room is missing too; a
// missing room alone gives -1 without a message.
int32_t add_tile(ScriptValue* args, float xscale, float yscale, uint32_t colour) {
    const int32_t background = arg_int32(args, 1);
    if (!Background_IsValid(background)) {
        builtin_error("Background does not exist.");
        return -1;
    }
    CRoom* room = room_arg(args);
    if (room == nullptr) return -1;
    return room->add_tile_record(background, arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4),
                                 arg_int32(args, 5), arg_float(args, 6), arg_float(args, 7),
                                 arg_int32(args, 8), xscale, yscale, colour);
}

}  // namespace

uint32_t tile_colour_word(float alpha) {
    // Clamping keeps the alpha within one byte. The fraction is cut off: 0.5 gives 127.5, then
    // 127, so the word is 0x7FFFFFFF, and 1 gives 0xFFFFFFFF. The lower three bytes are always
    // white.
    if (alpha < 0) alpha = 0;
    if (alpha > 1) alpha = 1;
    return (uint32_t(int32_t(alpha * 255.0f)) << 24) | 0xFFFFFFu;
}

BUILTIN_ROUTINE(room_exists) {
    result_set_real(result, Room_IsValid(arg_int32(args, 0)) ? 1 : 0);
}

BUILTIN_ROUTINE(room_get_name) {
    result_set_text(result, Room_GetName(arg_int32(args, 0)));
}

BUILTIN_ROUTINE(room_set_width) {
    if (CRoom* room = room_arg(args)) room->width = arg_int32(args, 1);
}

BUILTIN_ROUTINE(room_set_height) {
    if (CRoom* room = room_arg(args)) room->height = arg_int32(args, 1);
}

BUILTIN_ROUTINE(room_set_caption) {
    // An argument that is not a string sets an empty caption.
    if (CRoom* room = room_arg(args)) room->caption = text_or_empty(args[1]);
}

BUILTIN_ROUTINE(room_set_persistent) {
    if (CRoom* room = room_arg(args)) room->persistent = arg_bool(args, 1);
}

BUILTIN_ROUTINE(room_set_code) {
    if (CRoom* room = room_arg(args)) room->code_text = text_or_empty(args[1]);
}

BUILTIN_ROUTINE(room_set_background_colour) {
    if (CRoom* room = room_arg(args)) {
        room->colour = uint32_t(arg_int32(args, 1));
        room->show_colour = arg_bool(args, 2);
    }
}

BUILTIN_ROUTINE(room_set_background) {
    CRoom* room = room_arg(args);
    const int32_t slot = arg_int32(args, 1);
    // A slot outside 0 to 7 is ignored without an error. The test must precede background_slot,
    // which indexes with the slot directly.
    if (room == nullptr || !slot_ok(slot)) return;
    RoomBackgroundRecord& b = background_slot(room, slot);
    b.visible = arg_bool(args, 2);
    b.foreground = arg_bool(args, 3);
    b.background = arg_int32(args, 4);
    b.x = arg_float(args, 5);
    b.y = arg_float(args, 6);
    b.tile_h = arg_bool(args, 7);
    b.tile_v = arg_bool(args, 8);
    b.h_speed = arg_float(args, 9);
    b.v_speed = arg_float(args, 10);
    b.alpha = arg_float(args, 11);
    // Setting a background also undoes any scale its record had; the stretch flag is left as it
    // was.
    b.x_scale = 1.0f;
    b.y_scale = 1.0f;
}

// Replaces the whole view record except its camera. The view area takes fractions, while port,
// borders and speeds are whole numbers.
BUILTIN_ROUTINE(room_set_view) {
    CRoom* room = room_arg(args);
    const int32_t slot = arg_int32(args, 1);
    if (room == nullptr || !slot_ok(slot)) return;
    RoomViewRecord& v = view_slot(room, slot);
    v.visible = arg_bool(args, 2);
    v.x_view = arg_float(args, 3);
    v.y_view = arg_float(args, 4);
    v.w_view = arg_float(args, 5);
    v.h_view = arg_float(args, 6);
    v.x_port = arg_int32(args, 7);
    v.y_port = arg_int32(args, 8);
    v.w_port = arg_int32(args, 9);
    v.h_port = arg_int32(args, 10);
    v.h_border = arg_int32(args, 11);
    v.v_border = arg_int32(args, 12);
    v.h_speed = arg_int32(args, 13);
    v.v_speed = arg_int32(args, 14);
    v.object = arg_int32(args, 15);
}

BUILTIN_ROUTINE(room_set_view_enabled) {
    if (CRoom* room = room_arg(args)) {
        // Changes this one bit and keeps the rest of the flags word as it was loaded.
        if (arg_bool(args, 1))
            room->flags |= kRoomViewsEnabled;
        else
            room->flags &= ~kRoomViewsEnabled;
    }
}

BUILTIN_ROUTINE(room_add) {
    result_set_real(result, room_add_direct());
}

BUILTIN_ROUTINE(room_duplicate) {
    const int32_t index = arg_int32(args, 0);
    // The index is tested first, so an unknown room gives -1 and no copy is made.
    result_set_real(result, Room_IsValid(index) ? room_duplicate_direct(index) : -1);
}

BUILTIN_ROUTINE(room_assign) {
    if (!room_assign_direct(arg_int32(args, 0), arg_int32(args, 1))) builtin_error("Error assigning a room.");
}

BUILTIN_ROUTINE(room_instance_add) {
    CRoom* room = room_arg(args);
    // The result is the id the instance will have once the room is built, or -1 without a room.
    result_set_real(result, room != nullptr ? room->add_instance_record(
                                                  arg_float(args, 1), arg_float(args, 2), arg_int32(args, 3))
                                            : -1);
}

BUILTIN_ROUTINE(room_instance_clear) {
    // The room's clear-instance-records operation does nothing: the records stay.
    room_arg(args);
}

BUILTIN_ROUTINE(room_tile_add) {
    result_set_real(result, add_tile(args, 1.0f, 1.0f, 0xFFFFFFFFu));
}

BUILTIN_ROUTINE(room_tile_add_ext) {
    // The script supplies scale and alpha but no colour, so the tile is white with the given
    // alpha.
    const float xscale = arg_float(args, 9), yscale = arg_float(args, 10);
    result_set_real(result, add_tile(args, xscale, yscale, tile_colour_word(arg_float(args, 11))));
}

BUILTIN_ROUTINE(room_tile_clear) {
    if (CRoom* room = room_arg(args)) room->clear_tile_records();
}

BUILTIN_ROUTINE(room_set_viewport) {
    CRoom* room = room_arg(args);
    const int32_t slot = arg_int32(args, 1);
    if (room == nullptr || !slot_ok(slot)) return;
    // Changes visibility and port only; the view's area, borders, speeds and followed object stay.
    RoomViewRecord& v = view_slot(room, slot);
    v.visible = arg_bool(args, 2);
    v.x_port = arg_int32(args, 3);
    v.y_port = arg_int32(args, 4);
    v.w_port = arg_int32(args, 5);
    v.h_port = arg_int32(args, 6);
}

BUILTIN_ROUTINE(room_get_viewport) {
    CRoom* room = room_arg(args);
    const int32_t slot = arg_int32(args, 1);
    // A missing room or bad slot still yields an array of five values, all 0, so a script can
    // index the result either way.
    double fields[5] = {0, 0, 0, 0, 0};
    if (room != nullptr && slot_ok(slot)) {
        // Even this read can grow the record list, when the room has fewer than eight view
        // records.
        const RoomViewRecord& v = view_slot(room, slot);
        fields[0] = v.visible ? 1 : 0;
        fields[1] = v.x_port;
        fields[2] = v.y_port;
        fields[3] = v.w_port;
        fields[4] = v.h_port;
    }
    value_set_undefined(&result);
    result.array = shared_array_new(&result);
    result.kind = VALUE_ARRAY;
    // Filled from the last index down, so the first store already brings the array to its full
    // length of five.
    for (int32_t i = 4; i >= 0; --i) {
        const ScriptValue item(fields[i]);
        array_set_element(&result, &item, i);
    }
}

BUILTIN_ROUTINE(room_get_camera) {
    CRoom* room = room_arg(args);
    const int32_t slot = arg_int32(args, 1);
    result_set_real(result, room != nullptr && slot_ok(slot) ? view_slot(room, slot).camera : -1);
}

BUILTIN_ROUTINE(room_set_camera) {
    CRoom* room = room_arg(args);
    const int32_t slot = arg_int32(args, 1);
    // The id is stored unchecked. When a room is built, CRoom::assign copies the camera it names,
    // or gives the view -1 if there is none to copy.
    if (room != nullptr && slot_ok(slot)) view_slot(room, slot).camera = arg_int32(args, 2);
}

void register_room_resource_functions(const BuiltinContext& builtins) {
    // The number after the routine is its argument count and must cover the highest argument it
    // reads: room_set_background reads 0 to 11 and is listed with 12. Two spellings of a name can
    // share one routine.
    static constexpr BuiltinEntry kEntries[] = {
        {"room_exists", F_room_exists, 1, 0},
        {"room_get_name", F_room_get_name, 1, 0},
        {"room_name", F_room_get_name, 1, 0},
        {"room_set_width", F_room_set_width, 2, 1},
        {"room_set_height", F_room_set_height, 2, 1},
        {"room_set_caption", F_room_set_caption, 2, 1},
        {"room_set_persistent", F_room_set_persistent, 2, 1},
        {"room_set_code", F_room_set_code, 2, 1},
        {"room_set_background_color", F_room_set_background_colour, 3, 1},
        {"room_set_background_colour", F_room_set_background_colour, 3, 1},
        {"room_set_background", F_room_set_background, 12, 1},
    };
    add_builtins(builtins, kEntries);
    // In layer mode scripts set a view's port and camera separately; otherwise room_set_view sets
    // area, port and following in one call. The names of the other mode are not registered.
    if (builtins.layer_mode) {
        static constexpr BuiltinEntry kEntries2[] = {
            {"room_set_viewport", F_room_set_viewport, 7, 1},
            {"room_get_viewport", F_room_get_viewport, 2, 1},
            {"room_get_camera", F_room_get_camera, 2, 1},
            {"room_set_camera", F_room_set_camera, 3, 1},
        };
        add_builtins(builtins, kEntries2);
    } else {
        builtins.add("room_set_view", F_room_set_view, 16, 1);
    }
    static constexpr BuiltinEntry kEntries3[] = {
        {"room_set_view_enabled", F_room_set_view_enabled, 2, 1},
        {"room_add", F_room_add, 0, 1},
        {"room_duplicate", F_room_duplicate, 1, 1},
        {"room_assign", F_room_assign, 2, 1},
        {"room_instance_add", F_room_instance_add, 4, 1},
        {"room_instance_clear", F_room_instance_clear, 1, 1},
        {"room_tile_add", F_room_tile_add, 9, 1},
        {"room_tile_add_ext", F_room_tile_add_ext, 12, 1},
        {"room_tile_clear", F_room_tile_clear, 1, 1},
    };
    add_builtins(builtins, kEntries3);
}
