// Built-in variables that belong to no instance: the running script's arguments, the room's
// instance list, the application surface and the views' surfaces and cameras, the asynchronous
// maps, the frame time, display and build facts, and the constant-like values.

#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/surface.h"
#include "engine/io/async_request.h"
#include "engine/object/instance.h"
#include "engine/room/room.h"
#include "engine/room/room_draw.h"
#include "engine/script/script_table.h"
#include "engine/variable/builtin_variable_families.h"
#include "engine/variable/variable_access.h"

namespace {
namespace global_variables {

using I = CInstance;
using V = ScriptValue;

bool give(V* result, double x) {
    value_set_real(result, x);
    return true;
}

// ---- arguments ----

bool get_argument_count(I*, int32_t, V* r) {
    value_release(r);
    return give(r, double(script_current_arguments().count));
}

bool get_argument(I*, int32_t index, V* r) {
    value_set_undefined(r);
    const CurrentArguments& arguments = script_current_arguments();
    if (index < 0 || index >= arguments.count || arguments.values == nullptr) {
        ShowRuntimeError("illegal access of argument, argument is not provided to script", true);
        return true;
    }
    value_assign(r, &arguments.values[index]);
    return true;
}

// The argument slot k of the running script, or null when the call has fewer arguments (a write
// there would land outside the call's argument array).
ScriptValue* argument_slot(int32_t k) {
    const CurrentArguments& arguments = script_current_arguments();
    return k < arguments.count && arguments.values != nullptr ? &arguments.values[k] : nullptr;
}

bool set_argument(I*, int32_t index, V* v) {
    if (ScriptValue* slot = argument_slot(index >= 0 && index < 16 ? index : 0))
        value_set_indexed(slot, v, ARRAY_INDEX_NONE);
    return true;
}

template <int N>
bool get_argument_n(I*, int32_t index, V* r) {
    value_set_undefined(r);
    if (ScriptValue* slot = argument_slot(N)) value_get_indexed(r, slot, index);
    return true;
}

template <int N>
bool set_argument_n(I*, int32_t index, V* v) {
    if (ScriptValue* slot = argument_slot(N)) value_set_indexed(slot, v, index);
    return true;
}

// ---- build facts and constant-like values ----

bool get_debug_mode(I*, int32_t, V* r) {
    value_release(r);
    // The header's first word as read (its block may be gone since).
    const GameHeaderValues& h = GameHeader();
    const bool debug = h.header != nullptr && (h.debugger_off & 1) == 0;
    return give(r, debug ? 1.0 : 0.0);
}

bool get_pointer_invalid(I*, int32_t, V* r) {
    value_release(r);
    r->i64 = -1;
    r->kind = VALUE_PTR;
    return true;
}

bool get_pointer_null(I*, int32_t, V* r) {
    value_release(r);
    r->i64 = 0;
    r->kind = VALUE_PTR;
    return true;
}

bool get_undefined(I*, int32_t, V* r) {
    value_set_undefined(r);
    return true;
}

bool get_webgl_enabled(I*, int32_t, V* r) {
    return give(r, 1.0);
}

bool get_display_aa(I*, int32_t, V* r) {
    double sum = 0;
    for (uint32_t samples : {2u, 4u, 8u, 16u})
        if ((display_supported_antialiasing() & (1u << samples)) != 0) sum += samples;
    return give(r, sum);
}

bool get_delta_time(I*, int32_t, V* r) {
    return give(r, double(frame_step_counters().delta_time));
}

// ---- instances of the room ----

bool get_instance_count(I*, int32_t, V* r) {
    return give(r, Run_Room != nullptr ? double(Run_Room->active.count()) : 0.0);
}

bool get_instance_id(I*, int32_t index, V* r) {
    const int32_t count = Run_Room != nullptr ? Run_Room->active.count() : 0;
    if (index < 0 || index >= count) return give(r, double(TARGET_NOONE));
    CInstance* i = Run_Room->active.first();
    for (int32_t k = 0; k < index && i != nullptr; ++k) i = InstanceList::next(i);
    return give(r, i != nullptr ? double(i->id) : double(TARGET_NOONE));
}

// ---- surfaces, cameras and asynchronous maps ----

bool get_application_surface(I*, int32_t, V* r) {
    application_surface_named();
    const int32_t id = application_surface_id();
    return give(r, id == kApplicationSurfaceNone ? -1.0 : double(id));
}

CRoomView* room_view(int32_t index) {
    if (Run_Room == nullptr || Run_Room->view_state.size() < 8) return nullptr;
    return &Run_Room->view_state[size_t(builtin_slot_index(index))];
}

bool get_view_surface_id(I*, int32_t index, V* r) {
    const CRoomView* v = room_view(index);
    return give(r, v != nullptr ? double(v->surface_id) : -1.0);
}

bool set_view_surface_id(I*, int32_t index, V* v) {
    if (CRoomView* view = room_view(index)) view->surface_id = surface_from_code(builtin_value_int(v));
    return true;
}

bool get_view_camera(I*, int32_t index, V* r) {
    const CRoomView* v = room_view(index);
    return give(r, v != nullptr ? double(v->camera) : -1.0);
}

bool set_view_camera(I*, int32_t index, V* v) {
    if (CRoomView* view = room_view(index)) view->camera = builtin_value_int(v);
    return true;
}

bool get_async_load(I*, int32_t, V* r) {
    return give(r, double(async_load_get()));
}

bool get_event_data(I*, int32_t, V* r) {
    return give(r, double(event_data_map()));
}

#define ARG(n) \
    { "argument" #n, get_argument_n<n>, set_argument_n<n> }
const BuiltinVariableDef kDefs[] = {
    BUILTIN_VARIABLE_RW(argument),
    ARG(0),
    ARG(1),
    ARG(2),
    ARG(3),
    ARG(4),
    ARG(5),
    ARG(6),
    ARG(7),
    ARG(8),
    ARG(9),
    ARG(10),
    ARG(11),
    ARG(12),
    ARG(13),
    ARG(14),
    ARG(15),
    BUILTIN_VARIABLE_RO(argument_count),
    BUILTIN_VARIABLE_RO(debug_mode),
    BUILTIN_VARIABLE_RO(pointer_invalid),
    BUILTIN_VARIABLE_RO(pointer_null),
    BUILTIN_VARIABLE_RO(undefined),
    BUILTIN_VARIABLE_RO(instance_count),
    BUILTIN_VARIABLE_RO(instance_id),
    BUILTIN_VARIABLE_RO(application_surface),
    BUILTIN_VARIABLE_RW(view_surface_id),
    BUILTIN_VARIABLE_RW(view_camera),
    BUILTIN_VARIABLE_RO(async_load),
    BUILTIN_VARIABLE_RO(event_data),
    BUILTIN_VARIABLE_RO(display_aa),
    BUILTIN_VARIABLE_RO(delta_time),
    BUILTIN_VARIABLE_RO(webgl_enabled),
};
#undef ARG

}  // namespace global_variables
}  // namespace

std::span<const BuiltinVariableDef> global_variable_defs() {
    return global_variables::kDefs;
}
