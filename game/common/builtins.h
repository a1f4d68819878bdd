#pragma once
// The built-ins the game calls most, by name and with their arguments, and the built-in variables
// of an instance as accessors: `instance_create(x(self), y(self) - 8, obj_coin)`,
// `direction(self) += 2`, `speed(on(id)) = 0`. Each records the caller's line in the running
// routine's call-stack record first, so a runtime error in it names the game's own line.
//
// Results that the game compares or computes with stay script values (the comparisons keep the
// engine's epsilon); only the yes-or-no answers are plain booleans.

#include <cstdint>
#include <source_location>

#include "engine/code/compiled_code.h"
#include "engine/code/value_conversions.h"
#include "generated/game_variables.h"

namespace game::builtins {

using Where = std::source_location;
using Value = const ScriptValue&;

// ---- Instances and events ----

inline ScriptValue instance_create(Value x, Value y, Value object, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::instance_create, where), x, y, object);
}
inline bool instance_exists(Value target, Where where = Where::current()) {
    ScriptValue exists = code::call(code::Fn(builtin_fn::instance_exists, where), target);
    return value_to_bool(&exists);
}
// Destroys self (the with-block's instance inside one).
inline void instance_destroy(Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::instance_destroy, where));
}
inline ScriptValue instance_number(Value object, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::instance_number, where), object);
}
inline ScriptValue instance_nearest(Value x, Value y, Value object, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::instance_nearest, where), x, y, object);
}
inline void instance_change(Value object, Value perform_events, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::instance_change, where), object, perform_events);
}
inline void instance_activate_object(Value object, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::instance_activate_object, where), object);
}
inline void instance_deactivate_object(Value object, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::instance_deactivate_object, where), object);
}
inline void instance_activate_region(Value left, Value top, Value width, Value height, Value inside,
                                     Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::instance_activate_region, where), left, top, width, height, inside);
}
inline void event_user(Value number, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::event_user, where), number);
}
inline void event_inherited(Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::event_inherited, where));
}

// ---- Chance ----

inline ScriptValue choose(Value a, Value b, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::choose, where), a, b);
}
inline ScriptValue choose(Value a, Value b, Value c, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c);
}
inline ScriptValue choose(Value a, Value b, Value c, Value d, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c, d);
}
inline ScriptValue choose(Value a, Value b, Value c, Value d, Value e, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c, d, e);
}
inline ScriptValue choose(Value a, Value b, Value c, Value d, Value e, Value f,
                          Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c, d, e, f);
}
inline ScriptValue random(Value upto, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::random, where), upto);
}
inline ScriptValue irandom(Value upto, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::irandom, where), upto);
}
inline ScriptValue random_range(Value low, Value high, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::random_range, where), low, high);
}
inline ScriptValue irandom_range(Value low, Value high, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::irandom_range, where), low, high);
}

// ---- Geometry and motion ----

inline ScriptValue point_direction(Value x1, Value y1, Value x2, Value y2, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::point_direction, where), x1, y1, x2, y2);
}
inline ScriptValue point_distance(Value x1, Value y1, Value x2, Value y2, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::point_distance, where), x1, y1, x2, y2);
}
inline ScriptValue distance_to_object(Value object, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::distance_to_object, where), object);
}
inline ScriptValue lengthdir_x(Value length, Value direction, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::lengthdir_x, where), length, direction);
}
inline ScriptValue lengthdir_y(Value length, Value direction, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::lengthdir_y, where), length, direction);
}
inline void mp_linear_step(Value x, Value y, Value step, Value check_all, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::mp_linear_step, where), x, y, step, check_all);
}

// ---- Drawing ----

inline void draw_self(Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_self, where));
}
inline void draw_sprite(Value sprite, Value frame, Value x, Value y, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_sprite, where), sprite, frame, x, y);
}
inline void draw_sprite_ext(Value sprite, Value frame, Value x, Value y, Value xscale, Value yscale,
                            Value angle, Value colour, Value alpha, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_sprite_ext, where), sprite, frame, x, y, xscale, yscale, angle,
               colour, alpha);
}
inline void draw_set_alpha(Value alpha, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_set_alpha, where), alpha);
}
inline void draw_set_colour(Value colour, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_set_colour, where), colour);
}
inline void draw_set_halign(Value align, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_set_halign, where), align);
}
inline void draw_set_font(Value font, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_set_font, where), font);
}
inline void draw_set_blend_mode(Value mode, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_set_blend_mode, where), mode);
}
inline void draw_text(Value x, Value y, Value text, Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_text, where), x, y, text);
}
inline void draw_rectangle(Value x1, Value y1, Value x2, Value y2, Value outline,
                           Where where = Where::current()) {
    code::call(code::Fn(builtin_fn::draw_rectangle, where), x1, y1, x2, y2, outline);
}

// ---- Text ----

inline ScriptValue string(Value value, Where where = Where::current()) {
    return code::call(code::Fn(builtin_fn::string, where), value);
}

// ---- Built-in variables of an instance: x(self), direction(other), speed(on(id)) ----

namespace detail {
inline code::Var variable(code::Inst who, int32_t record, const Where& where) {
    if (code::Frame* frame = code::Frame::current()) frame->at(where);
    return who[record];
}
inline code::Var variable(code::Target who, int32_t record, const Where& where) {
    if (code::Frame* frame = code::Frame::current()) frame->at(where);
    return who[record];
}
}  // namespace detail

#define GAME_BUILTIN_VARIABLE(name)                                           \
    inline code::Var name(code::Inst who, Where where = Where::current()) {   \
        return detail::variable(who, builtin_var::name, where);               \
    }                                                                         \
    inline code::Var name(code::Target who, Where where = Where::current()) { \
        return detail::variable(who, builtin_var::name, where);               \
    }
GAME_BUILTIN_VARIABLE(x)
GAME_BUILTIN_VARIABLE(y)
GAME_BUILTIN_VARIABLE(speed)
GAME_BUILTIN_VARIABLE(direction)
GAME_BUILTIN_VARIABLE(hspeed)
GAME_BUILTIN_VARIABLE(vspeed)
GAME_BUILTIN_VARIABLE(image_angle)
GAME_BUILTIN_VARIABLE(image_index)
GAME_BUILTIN_VARIABLE(image_speed)
GAME_BUILTIN_VARIABLE(image_xscale)
GAME_BUILTIN_VARIABLE(image_yscale)
GAME_BUILTIN_VARIABLE(image_alpha)
GAME_BUILTIN_VARIABLE(image_blend)
GAME_BUILTIN_VARIABLE(sprite_index)
GAME_BUILTIN_VARIABLE(sprite_width)
GAME_BUILTIN_VARIABLE(sprite_height)
GAME_BUILTIN_VARIABLE(object_index)
GAME_BUILTIN_VARIABLE(depth)
GAME_BUILTIN_VARIABLE(visible)
GAME_BUILTIN_VARIABLE(alarm)
GAME_BUILTIN_VARIABLE(background_index)
GAME_BUILTIN_VARIABLE(background_visible)
GAME_BUILTIN_VARIABLE(background_alpha)
GAME_BUILTIN_VARIABLE(background_hspeed)
GAME_BUILTIN_VARIABLE(background_vspeed)
GAME_BUILTIN_VARIABLE(background_vtiled)
#undef GAME_BUILTIN_VARIABLE

}  // namespace game::builtins
