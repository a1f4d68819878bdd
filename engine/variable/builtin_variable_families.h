#pragma once
// The families of built-in variables: each lists its routines by name, and the registration adds
// them to the table in its fixed order. Also the value conversions the setters share.

#include <cstdint>
#include <span>

#include "engine/code/value_conversions.h"
#include "engine/object/instance_geometry.h"
#include "engine/variable/builtin_variables.h"

struct BuiltinVariableDef {
    const char* name;
    BuiltinGetter getter;
    BuiltinSetter setter;  // null: read-only
};

// Table rows of a family: a getter get_<name>, and a setter set_<name> or none (read-only).
#define BUILTIN_VARIABLE_RW(name) \
    { #name, get_##name, set_##name }
#define BUILTIN_VARIABLE_RO(name) \
    { #name, get_##name, nullptr }

// Position, motion, identity, sprite and image state, alarms, paths, time lines and layer.
std::span<const BuiltinVariableDef> instance_variable_defs();
// The phy_* variables.
std::span<const BuiltinVariableDef> physics_variable_defs();
// Arguments, instance list, surfaces and views' surfaces and cameras, asynchronous maps, frame
// time, display and build facts, constant-like values, and the text setters.
std::span<const BuiltinVariableDef> global_variable_defs();
// The room with its backgrounds and views.
std::span<const BuiltinVariableDef> room_variable_defs();
// Game values, paths, input, time, events and errors.
std::span<const BuiltinVariableDef> game_variable_defs();
// The six read-only platform variables.
std::span<const BuiltinVariableDef> os_variable_defs();

// The written value as a real: a real directly, any other kind through value_to_real.
inline double builtin_value_real(ScriptValue* value) {
    return value->kind_of() == VALUE_REAL ? value->real : value_to_real(value);
}

// The written value rounded without narrowing (int setters of the room and game variables).
inline int32_t builtin_value_int(ScriptValue* value) {
    return round_to_int32(builtin_value_real(value));
}

// Narrowed to float32, then rounded (the instance fields' rounded setters).
inline int32_t builtin_value_rounded_f32(ScriptValue* value) {
    return rounded_f32(builtin_value_real(value));
}

// Rounded, then true when above 0.5.
inline bool builtin_value_bool(ScriptValue* value) {
    return builtin_value_int(value) > 0;
}

// Room and view slots: an index outside 0..7 (the no-index marker included) addresses slot 0.
inline int32_t builtin_slot_index(int32_t index) {
    return index >= 0 && index < 8 ? index : 0;
}
