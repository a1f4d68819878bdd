// Built-in variables of the current room: its properties, its eight backgrounds and eight views.
// Without a current room the getters read 0 and the setters change nothing.

#include "engine/background/background.h"
#include "engine/background/background_table.h"
#include "engine/base/frame_timer.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/graphics/window_views.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/room/room_views.h"
#include "engine/room/run_command.h"
#include "engine/variable/builtin_variable_families.h"

namespace {
namespace room_variables {

using I = CInstance;
using V = ScriptValue;

// All getters but the caption's store their number through this and return true, so a missing room
// shows up as the value 0 and not as a failed access.
bool give(V* result, double x) {
    value_set_real(result, x);
    return true;
}

// ---- the room ----

bool get_room(I*, int32_t, V* r) {
    return give(r, double(room_current_index()));
}
bool set_room(I*, int32_t, V* v) {
    // The index is rounded and handed on as a request. Run_Room is not touched here, so code after
    // the write must not assume that the current room has changed.
    request_room_goto(builtin_value_int(v));
    return true;
}
bool get_room_first(I*, int32_t, V* r) {
    return give(r, double(Room_OrderFirst()));
}
bool get_room_last(I*, int32_t, V* r) {
    return give(r, double(Room_OrderLast()));
}

// A room property: read 0 without a room; the setter converts with `convert`.
#define ROOM_FIELD(name, field, convert)                                                  \
    bool get_##name(I*, int32_t, V* r) {                                                  \
        return give(r, Run_Room != nullptr ? double(Run_Room->field) : 0.0);              \
    }                                                                                     \
    bool set_##name(I*, int32_t, V* v) {                                                  \
        if (Run_Room != nullptr) Run_Room->field = decltype(Run_Room->field)(convert(v)); \
        return true;                                                                      \
    }
// Each line makes a getter and a setter whose stored type is that of the field, through decltype.
// Numbers are rounded, so writing 639.6 to room_width stores 640. Flags are rounded first and true
// when above 0, so 0.4 and -1 are both false.
ROOM_FIELD(room_width, width, builtin_value_int)
ROOM_FIELD(room_height, height, builtin_value_int)
ROOM_FIELD(room_persistent, persistent, builtin_value_bool)
ROOM_FIELD(background_color, colour, builtin_value_int)
ROOM_FIELD(background_showcolor, show_colour, builtin_value_bool)
#undef ROOM_FIELD

bool get_room_caption(I*, int32_t, V* r) {
    // Without a room the text is empty rather than 0.
    text_set(r, Run_Room != nullptr ? Run_Room->caption.c_str() : "");
    return true;
}
bool set_room_caption(I*, int32_t, V* v) {
    // A write without a room counts as done, like the other room properties, and the value is not
    // converted at all.
    if (Run_Room == nullptr) return true;
    const char* text = value_get_text(v);
    // A value that yields no text clears the caption. The test must stay, because a std::string
    // cannot be assigned from a null pointer.
    Run_Room->caption = text != nullptr ? text : "";
    return true;
}

bool get_room_speed(I*, int32_t, V* r) {
    // In layer mode the speed belongs to the frame timer and not to the room, so it can be read
    // without a current room. The setter makes the same choice, and the two must stay in step for
    // a written speed to read back.
    if (GameHeader().layer_mode) return give(r, Timer_GetFps());
    return give(r, Run_Room != nullptr ? double(Run_Room->speed) : 0.0);
}
bool set_room_speed(I*, int32_t, V* v) {
    const double speed = builtin_value_real(v);
    // Checked before anything is stored, and even without a room, so a refused value leaves the
    // old speed in force. Writing 0 or -5 reports the error and returns false, the only failure an
    // accessor in this family can return.
    if (round_to_int32(speed) < 1) {
        ShowRuntimeError("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    // The timer is given the speed with its fraction, while a room gets it truncated: 59.9 stored
    // in the room reads back as 59.
    if (GameHeader().layer_mode)
        Timer_SetFps(speed);
    else if (Run_Room != nullptr)
        Run_Room->speed = real_truncate_int32(speed);
    return true;
}

// ---- backgrounds ----

CRoomBackground* background(int32_t index) {
    // The slot index below can be as high as 7, so a room with fewer than 8 slots is treated like
    // no room at all.
    if (Run_Room == nullptr || Run_Room->background_state.size() < 8) return nullptr;
    // An index outside 0 to 7 falls back to slot 0, so background_x[9] and background_x without an
    // index both reach the first background. The pointer leads into the room's own storage: use it
    // within the access and do not keep it.
    return &Run_Room->background_state[size_t(builtin_slot_index(index))];
}

// For fields held as float32. Fractions survive, but only to that precision, so 0.1 reads back as
// about 0.10000000149.
float to_float(V* v) {
    return float(builtin_value_real(v));
}

// The slot argument is the name of a lookup function taking an index, background or view, and is
// called anew on each access. When it returns null the getter reads 0 and the setter drops the
// value but still returns true. The function must be declared before the macro is used, not before
// it is defined.
#define SLOT_FIELD(name, slot, field, convert)                                \
    bool get_##name(I*, int32_t index, V* r) {                                \
        const auto* s = slot(index);                                          \
        return give(r, s != nullptr ? double(s->field) : 0.0);                \
    }                                                                         \
    bool set_##name(I*, int32_t index, V* v) {                                \
        if (auto* s = slot(index)) s->field = decltype(s->field)(convert(v)); \
        return true;                                                          \
    }
// The converter decides what is kept of a written number: 10.6 stays fractional in background_x
// but becomes 11 in background_index. The index is stored without a lookup, so the size getters
// below have to check it.
SLOT_FIELD(background_visible, background, visible, builtin_value_bool)
SLOT_FIELD(background_foreground, background, foreground, builtin_value_bool)
SLOT_FIELD(background_index, background, index, builtin_value_int)
SLOT_FIELD(background_x, background, x, to_float)
SLOT_FIELD(background_y, background, y, to_float)
SLOT_FIELD(background_htiled, background, htiled, builtin_value_bool)
SLOT_FIELD(background_vtiled, background, vtiled, builtin_value_bool)
SLOT_FIELD(background_xscale, background, xscale, to_float)
SLOT_FIELD(background_yscale, background, yscale, to_float)
SLOT_FIELD(background_hspeed, background, hspeed, to_float)
SLOT_FIELD(background_vspeed, background, vspeed, to_float)
SLOT_FIELD(background_blend, background, blend, builtin_value_int)
SLOT_FIELD(background_alpha, background, alpha, to_float)

// The size of the slot's background, 0 when its index holds none.
bool get_background_width(I*, int32_t index, V* r) {
    const CRoomBackground* s = background(index);
    // The order matters: the slot must exist before its index is read, and the index must be valid
    // before the background is fetched. The size is the background's own, without the slot's
    // xscale or yscale.
    const CBackground* b = s != nullptr && Background_IsValid(s->index) ? Background_Get(s->index) : nullptr;
    return give(r, b != nullptr ? double(b->get_width()) : 0.0);
}
bool get_background_height(I*, int32_t index, V* r) {
    const CRoomBackground* s = background(index);
    const CBackground* b = s != nullptr && Background_IsValid(s->index) ? Background_Get(s->index) : nullptr;
    return give(r, b != nullptr ? double(b->get_height()) : 0.0);
}

// ---- views ----

CRoomView* view(int32_t index) {
    // The same rules as for the background slots: fewer than 8 views count as none, and an index
    // out of range means view 0.
    if (Run_Room == nullptr || Run_Room->view_state.size() < 8) return nullptr;
    return &Run_Room->view_state[size_t(builtin_slot_index(index))];
}

// The view's rectangle in the room is float, while its port is whole numbers: 10.6 stays
// fractional in view_xview and becomes 11 in view_xport. The view speeds are rounded as well,
// unlike the background speeds above.
SLOT_FIELD(view_visible, view, visible, builtin_value_bool)
SLOT_FIELD(view_xview, view, xview, to_float)
SLOT_FIELD(view_yview, view, yview, to_float)
SLOT_FIELD(view_wview, view, wview, to_float)
SLOT_FIELD(view_hview, view, hview, to_float)
SLOT_FIELD(view_xport, view, xport, builtin_value_int)
SLOT_FIELD(view_yport, view, yport, builtin_value_int)
SLOT_FIELD(view_wport, view, wport, builtin_value_int)
SLOT_FIELD(view_hport, view, hport, builtin_value_int)
SLOT_FIELD(view_angle, view, angle, to_float)
SLOT_FIELD(view_hborder, view, hborder, builtin_value_int)
SLOT_FIELD(view_vborder, view, vborder, builtin_value_int)
SLOT_FIELD(view_hspeed, view, hspeed, builtin_value_int)
SLOT_FIELD(view_vspeed, view, vspeed, builtin_value_int)
SLOT_FIELD(view_object, view, object, builtin_value_int)
#undef SLOT_FIELD

bool get_view_enabled(I*, int32_t, V* r) {
    // Bit 0 of the room's flags. The mask keeps the other bits from making the result true.
    return give(r, Run_Room != nullptr && (Run_Room->flags & 1) != 0 ? 1.0 : 0.0);
}
bool set_view_enabled(I*, int32_t, V* v) {
    if (Run_Room == nullptr) return true;
    // Changes bit 0 alone, because the same word holds other bits: switching off turns flags 5
    // into 4, and switching on turns 4 back into 5.
    if (builtin_value_bool(v))
        Run_Room->flags |= 1u;
    else
        Run_Room->flags &= ~1u;
    return true;
}
bool get_view_current(I*, int32_t, V* r) {
    // Taken from the view code and not from the room, so no slot is looked up.
    return give(r, double(view_current()));
}

// Both spellings, color and colour, share one getter and one setter, so a write through either is
// seen through the other. Those two rows are written out because the macros derive the routine
// names from the variable's name.
const BuiltinVariableDef kDefs[] = {
    BUILTIN_VARIABLE_RW(room),
    BUILTIN_VARIABLE_RO(room_first),
    BUILTIN_VARIABLE_RO(room_last),
    BUILTIN_VARIABLE_RW(room_width),
    BUILTIN_VARIABLE_RW(room_height),
    BUILTIN_VARIABLE_RW(room_caption),
    BUILTIN_VARIABLE_RW(room_speed),
    BUILTIN_VARIABLE_RW(room_persistent),
    BUILTIN_VARIABLE_RW(background_color),
    BUILTIN_VARIABLE_RW(background_showcolor),
    {"background_colour", get_background_color, set_background_color},
    {"background_showcolour", get_background_showcolor, set_background_showcolor},
    BUILTIN_VARIABLE_RW(background_visible),
    BUILTIN_VARIABLE_RW(background_foreground),
    BUILTIN_VARIABLE_RW(background_index),
    BUILTIN_VARIABLE_RW(background_x),
    BUILTIN_VARIABLE_RW(background_y),
    BUILTIN_VARIABLE_RO(background_width),
    BUILTIN_VARIABLE_RO(background_height),
    BUILTIN_VARIABLE_RW(background_htiled),
    BUILTIN_VARIABLE_RW(background_vtiled),
    BUILTIN_VARIABLE_RW(background_xscale),
    BUILTIN_VARIABLE_RW(background_yscale),
    BUILTIN_VARIABLE_RW(background_hspeed),
    BUILTIN_VARIABLE_RW(background_vspeed),
    BUILTIN_VARIABLE_RW(background_blend),
    BUILTIN_VARIABLE_RW(background_alpha),
    BUILTIN_VARIABLE_RW(view_enabled),
    BUILTIN_VARIABLE_RO(view_current),
    BUILTIN_VARIABLE_RW(view_visible),
    BUILTIN_VARIABLE_RW(view_xview),
    BUILTIN_VARIABLE_RW(view_yview),
    BUILTIN_VARIABLE_RW(view_wview),
    BUILTIN_VARIABLE_RW(view_hview),
    BUILTIN_VARIABLE_RW(view_xport),
    BUILTIN_VARIABLE_RW(view_yport),
    BUILTIN_VARIABLE_RW(view_wport),
    BUILTIN_VARIABLE_RW(view_hport),
    BUILTIN_VARIABLE_RW(view_angle),
    BUILTIN_VARIABLE_RW(view_hborder),
    BUILTIN_VARIABLE_RW(view_vborder),
    BUILTIN_VARIABLE_RW(view_hspeed),
    BUILTIN_VARIABLE_RW(view_vspeed),
    BUILTIN_VARIABLE_RW(view_object),
};

}  // namespace room_variables
}  // namespace

// Returns a view of the static table without copying it, so the rows can be used for as long as
// the program runs.
std::span<const BuiltinVariableDef> room_variable_defs() {
    return room_variables::kDefs;
}
