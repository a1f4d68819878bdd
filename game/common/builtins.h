/*
 * Lets game code call the engine's built-in functions and reach its built-in variables as plain
 * C++. Each function wrapper joins a builtin_fn entry to the caller's source location in a
 * code::Fn and hands it to code::call with its arguments in order. The variable accessors go
 * through the detail helpers, which index an instance with the record and location and return a
 * code::Var to read or assign. The location is a defaulted last parameter, evaluated where the
 * wrapper is called, so callers leave it out.
 */
#pragma once
// The built-ins the game calls most, by name and with their arguments, and the built-in variables
// of an instance and of the game as accessors: `instance_create(x(self), y(self) - 8, obj_coin)`,
// `direction(self) += 2`, `speed(on(id)) = 0`, `lives() -= 1`. Each records the caller's line in
// the running routine's call-stack record first, so a runtime error in it names the game's own
// line.
//
// Results that the game compares or computes with stay script values (the comparisons keep the
// engine's epsilon); only the yes-or-no answers are plain booleans.

#include <cstdint>
#include <source_location>

#include "engine/code/value_conversions.h"
#include "engine/interpreter/compiled_code.h"
#include "generated/game_variables.h"

namespace game::detail {
using Where = std::source_location;
using Value = const ScriptValue&;

// The location has no default here on purpose of the result: the accessor must pass its own on, or
// the recorded line would be one in this header.
inline code::Var variable(code::Inst who, BuiltinVariableRecord record, const Where& where) {
    return who[code::VarAt(record, where)];
}
// Takes what on(...) yields, so another instance's variable is reached like self's. The Var is
// returned by value yet callers assign through it, so it stands for the variable and is not a copy
// of its content.
inline code::Var variable(code::Target who, BuiltinVariableRecord record, const Where& where) {
    return who[code::VarAt(record, where)];
}
// The game's built-in variables read the same from any instance: the running routine's self.
inline code::Var game_variable(BuiltinVariableRecord record, const Where& where) {
    // The current frame is dereferenced without a test, so these variables can be used only while
    // a routine is running.
    return code::Inst(code::Frame::current()->self)[code::VarAt(record, where)];
}
}  // namespace game::detail

namespace game::builtins {

// ---- Instances and events ----

inline ScriptValue instance_create(detail::Value x, detail::Value y, detail::Value object,
                                   detail::Where where = detail::Where::current()) {
    // The result identifies the new instance; wreck::shed_coin stores it and passes it to on() to
    // set the coin's scale.
    return code::call(code::Fn(builtin_fn::instance_create, where), x, y, object);
}
inline bool instance_exists(detail::Value target, detail::Where where = detail::Where::current()) {
    // The target may be an object kind as well as one instance: the camera asks for obj_player
    // this way before reading its position.
    return bool(code::call(code::Fn(builtin_fn::instance_exists, where), target));
}
// Destroys self (the with-block's instance inside one).
inline void instance_destroy(detail::Where where = detail::Where::current()) {
    // Control comes back to the caller, so statements after the call still run unless the routine
    // returns.
    code::call(code::Fn(builtin_fn::instance_destroy, where));
}
inline ScriptValue instance_number(detail::Value object, detail::Where where = detail::Where::current()) {
    return code::call(code::Fn(builtin_fn::instance_number, where), object);
}
inline ScriptValue instance_nearest(detail::Value x, detail::Value y, detail::Value object,
                                    detail::Where where = detail::Where::current()) {
    // When nothing matches, the engine answers noone (-4), so test the result with instance_exists
    // before reaching into it with on().
    return code::call(code::Fn(builtin_fn::instance_nearest, where), x, y, object);
}
inline void instance_change(detail::Value object, detail::Value perform_events,
                            detail::Where where = detail::Where::current()) {
    // The instance keeps its id; perform_events decides whether the old kind's Destroy and the new
    // kind's Create events run.
    code::call(code::Fn(builtin_fn::instance_change, where), object, perform_events);
}
inline void instance_activate_object(detail::Value object, detail::Where where = detail::Where::current()) {
    code::call(code::Fn(builtin_fn::instance_activate_object, where), object);
}
inline void instance_deactivate_object(detail::Value object, detail::Where where = detail::Where::current()) {
    // Deactivated instances run no events and are not found by instance_exists or WITH until they
    // are activated again.
    code::call(code::Fn(builtin_fn::instance_deactivate_object, where), object);
}
inline void instance_activate_region(detail::Value left, detail::Value top, detail::Value width,
                                     detail::Value height, detail::Value inside,
                                     detail::Where where = detail::Where::current()) {
    // The region is given by corner and size, unlike draw_rectangle, which takes two corners. A
    // true inside picks the instances within it, false those outside.
    code::call(code::Fn(builtin_fn::instance_activate_region, where), left, top, width, height, inside);
}
inline void event_user(detail::Value number, detail::Where where = detail::Where::current()) {
    // User event n is event number 10 + n of the Other kind: event_user(0) runs the camera's Other
    // 10, and event_user(15) a wreck's Other 25. It runs at once, so what it sets can be used by
    // the next statement.
    code::call(code::Fn(builtin_fn::event_user, where), number);
}
inline void event_inherited(detail::Where where = detail::Where::current()) {
    // Runs the parent object's version of the current event on the same instance. wreck::create
    // calls it first so that its own assignments win over the parent's.
    code::call(code::Fn(builtin_fn::event_inherited, where));
}

// ---- Chance ----

inline ScriptValue choose(detail::Value a, detail::Value b, detail::Where where = detail::Where::current()) {
    // There is one overload per argument count because the engine picks among exactly the values
    // it is sent; a filler value could be drawn too.
    return code::call(code::Fn(builtin_fn::choose, where), a, b);
}
inline ScriptValue choose(detail::Value a, detail::Value b, detail::Value c,
                          detail::Where where = detail::Where::current()) {
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c);
}
inline ScriptValue choose(detail::Value a, detail::Value b, detail::Value c, detail::Value d,
                          detail::Where where = detail::Where::current()) {
    // Draws share one random sequence, so their order matters. C++ leaves the order of evaluating
    // arguments open, which is why wreck::step stores its spread and puff speed in locals, one
    // after the other, before using them in a call.
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c, d);
}
inline ScriptValue choose(detail::Value a, detail::Value b, detail::Value c, detail::Value d, detail::Value e,
                          detail::Where where = detail::Where::current()) {
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c, d, e);
}
inline ScriptValue choose(detail::Value a, detail::Value b, detail::Value c, detail::Value d, detail::Value e,
                          detail::Value f, detail::Where where = detail::Where::current()) {
    // Six values is the largest overload; a longer list needs another one.
    return code::call(code::Fn(builtin_fn::choose, where), a, b, c, d, e, f);
}
inline ScriptValue random(detail::Value upto, detail::Where where = detail::Where::current()) {
    // Gives a real number from 0 up to, but not including, upto.
    return code::call(code::Fn(builtin_fn::random, where), upto);
}
inline ScriptValue irandom(detail::Value upto, detail::Where where = detail::Where::current()) {
    // Whole numbers with the upper end included: irandom(3) has four outcomes, 0 to 3.
    return code::call(code::Fn(builtin_fn::irandom, where), upto);
}
inline ScriptValue random_range(detail::Value low, detail::Value high,
                                detail::Where where = detail::Where::current()) {
    return code::call(code::Fn(builtin_fn::random_range, where), low, high);
}
inline ScriptValue irandom_range(detail::Value low, detail::Value high,
                                 detail::Where where = detail::Where::current()) {
    // Both ends are included, so irandom_range(-10, 10) has 21 outcomes.
    return code::call(code::Fn(builtin_fn::irandom_range, where), low, high);
}

// ---- Geometry and motion ----

inline ScriptValue point_direction(detail::Value x1, detail::Value y1, detail::Value x2, detail::Value y2,
                                   detail::Where where = detail::Where::current()) {
    // Degrees run counterclockwise from 0 at the right, and y grows downwards: from (0, 0) to (0,
    // 5) is 270, the straight-down heading that wreck::create sets.
    return code::call(code::Fn(builtin_fn::point_direction, where), x1, y1, x2, y2);
}
inline ScriptValue point_distance(detail::Value x1, detail::Value y1, detail::Value x2, detail::Value y2,
                                  detail::Where where = detail::Where::current()) {
    return code::call(code::Fn(builtin_fn::point_distance, where), x1, y1, x2, y2);
}
inline ScriptValue distance_to_object(detail::Value object, detail::Where where = detail::Where::current()) {
    // Measured from self's bounding box to that of the nearest instance, not between origins, so
    // it can be smaller than point_distance between the same two.
    return code::call(code::Fn(builtin_fn::distance_to_object, where), object);
}
// The parameter named direction hides the accessor of that name inside this function.
inline ScriptValue lengthdir_x(detail::Value length, detail::Value direction,
                               detail::Where where = detail::Where::current()) {
    return code::call(code::Fn(builtin_fn::lengthdir_x, where), length, direction);
}
inline ScriptValue lengthdir_y(detail::Value length, detail::Value direction,
                               detail::Where where = detail::Where::current()) {
    // The sign already suits a y axis that grows downwards: length 10 at direction 90 gives -10,
    // so the result is added to y as it is.
    return code::call(code::Fn(builtin_fn::lengthdir_y, where), length, direction);
}
inline void mp_linear_step(detail::Value x, detail::Value y, detail::Value step, detail::Value check_all,
                           detail::Where where = detail::Where::current()) {
    // Moves self towards the point by at most step. The engine's answer, whether the point was
    // reached, is dropped, so a caller has to compare positions itself.
    code::call(code::Fn(builtin_fn::mp_linear_step, where), x, y, step, check_all);
}

// ---- Drawing ----

inline void draw_self(detail::Where where = detail::Where::current()) {
    // An object with a Draw event loses its default drawing, so such an event calls this to still
    // show its own sprite.
    code::call(code::Fn(builtin_fn::draw_self, where));
}
inline void draw_sprite(detail::Value sprite, detail::Value frame, detail::Value x, detail::Value y,
                        detail::Where where = detail::Where::current()) {
    // A frame of -1 stands for self's current image_index.
    code::call(code::Fn(builtin_fn::draw_sprite, where), sprite, frame, x, y);
}
inline void draw_sprite_ext(detail::Value sprite, detail::Value frame, detail::Value x, detail::Value y,
                            detail::Value xscale, detail::Value yscale, detail::Value angle,
                            detail::Value colour, detail::Value alpha,
                            detail::Where where = detail::Where::current()) {
    // The colour is blended with the sprite, so white leaves it unchanged; the angle is in degrees
    // counterclockwise.
    code::call(code::Fn(builtin_fn::draw_sprite_ext, where), sprite, frame, x, y, xscale, yscale, angle,
               colour, alpha);
}
inline void draw_set_alpha(detail::Value alpha, detail::Where where = detail::Where::current()) {
    // Drawing settings outlive the event that makes them and affect whatever draws next, so the
    // music controller puts alpha back to 1 after its caption.
    code::call(code::Fn(builtin_fn::draw_set_alpha, where), alpha);
}
inline void draw_set_colour(detail::Value colour, detail::Where where = detail::Where::current()) {
    code::call(code::Fn(builtin_fn::draw_set_colour, where), colour);
}
inline void draw_set_halign(detail::Value align, detail::Where where = detail::Where::current()) {
    // Alignment 0 is left: the x given to draw_text is then the text's left edge.
    code::call(code::Fn(builtin_fn::draw_set_halign, where), align);
}
inline void draw_set_font(detail::Value font, detail::Where where = detail::Where::current()) {
    code::call(code::Fn(builtin_fn::draw_set_font, where), font);
}
inline void draw_set_blend_mode(detail::Value mode, detail::Where where = detail::Where::current()) {
    // The mode stays in force for later drawing too, until it is set back to normal.
    code::call(code::Fn(builtin_fn::draw_set_blend_mode, where), mode);
}
inline void draw_text(detail::Value x, detail::Value y, detail::Value text,
                      detail::Where where = detail::Where::current()) {
    // Font, colour, alpha and alignment come from the settings above, so they must be set first.
    code::call(code::Fn(builtin_fn::draw_text, where), x, y, text);
}
inline void draw_rectangle(detail::Value x1, detail::Value y1, detail::Value x2, detail::Value y2,
                           detail::Value outline, detail::Where where = detail::Where::current()) {
    // A true outline draws just the border; false fills the rectangle.
    code::call(code::Fn(builtin_fn::draw_rectangle, where), x1, y1, x2, y2, outline);
}

// ---- Sprites ----

inline ScriptValue sprite_get_number(detail::Value sprite, detail::Where where = detail::Where::current()) {
    // Frames count from 0, so the last one is this number minus 1.
    return code::call(code::Fn(builtin_fn::sprite_get_number, where), sprite);
}

// ---- Surfaces ----

inline bool surface_exists(detail::Value surface, detail::Where where = detail::Where::current()) {
    // Surfaces live in video memory and can be lost between frames, so ask again before each use
    // instead of remembering the answer.
    return bool(code::call(code::Fn(builtin_fn::surface_exists, where), surface));
}

// ---- Text ----

inline ScriptValue string(detail::Value value, detail::Where where = detail::Where::current()) {
    // Text and numbers do not join with + in the engine, so convert first, as the music caption
    // does. A fraction is written with two decimals: 2.5 gives "2.50".
    return code::call(code::Fn(builtin_fn::string, where), value);
}
inline ScriptValue real(detail::Value text, detail::Where where = detail::Where::current()) {
    // The result is still a script value; game::real_of is the one that gives a C++ double.
    return code::call(code::Fn(builtin_fn::real, where), text);
}
inline ScriptValue string_length(detail::Value text, detail::Where where = detail::Where::current()) {
    return code::call(code::Fn(builtin_fn::string_length, where), text);
}
// The character at a position counted from 1.
inline ScriptValue string_char_at(detail::Value text, detail::Value position,
                                  detail::Where where = detail::Where::current()) {
    // A walk over a text runs from 1 to string_length inclusive: in "abc" position 1 is "a" and
    // position 3 is "c".
    return code::call(code::Fn(builtin_fn::string_char_at, where), text, position);
}

// ---- Messages ----

inline void show_message(detail::Value text, detail::Where where = detail::Where::current()) {
    // The game stands still until the player closes the box, whereas show_debug_message lets it
    // run on.
    code::call(code::Fn(builtin_fn::show_message, where), text);
}
inline void show_debug_message(detail::Value text, detail::Where where = detail::Where::current()) {
    code::call(code::Fn(builtin_fn::show_debug_message, where), text);
}

// ---- Files ----

inline bool file_exists(detail::Value name, detail::Where where = detail::Where::current()) {
    return bool(code::call(code::Fn(builtin_fn::file_exists, where), name));
}
inline void file_text_close(detail::Value file, detail::Where where = detail::Where::current()) {
    code::call(code::Fn(builtin_fn::file_text_close, where), file);
}
// Of the open INI file.
inline ScriptValue ini_read_string(detail::Value section, detail::Value key, detail::Value fallback,
                                   detail::Where where = detail::Where::current()) {
    // The fallback is returned when the section or key is absent. A number in the file arrives as
    // text and needs real() before arithmetic.
    return code::call(code::Fn(builtin_fn::ini_read_string, where), section, key, fallback);
}

// ---- Built-in variables of the game: room(), lives() += 1, view_xview(0) ----

inline code::Var room(detail::Where where = detail::Where::current()) {
    // During Room End this is still the room being left, which the music controller relies on to
    // choose the tracks to free.
    return detail::game_variable(builtin_var::room, where);
}
inline code::Var lives(detail::Where where = detail::Where::current()) {
    return detail::game_variable(builtin_var::lives, where);
}
inline code::Var application_surface(detail::Where where = detail::Where::current()) {
    // Holds a surface id, so surface_exists applies to it as to other surfaces.
    return detail::game_variable(builtin_var::application_surface, where);
}
inline code::Var program_directory(detail::Where where = detail::Where::current()) {
    // Has no separator at its end; the screenshot key adds one before the file name.
    return detail::game_variable(builtin_var::program_directory, where);
}
// A view's corner in the room.
inline code::Var view_xview(int32_t view, detail::Where where = detail::Where::current()) {
    // The location travels with the base variable, and [view] then selects one element, counted
    // from 0.
    return detail::game_variable(builtin_var::view_xview, where)[view];
}
inline code::Var view_yview(int32_t view, detail::Where where = detail::Where::current()) {
    return detail::game_variable(builtin_var::view_yview, where)[view];
}

// ---- Built-in variables of an instance: x(self), direction(other), speed(on(id)) ----

#define GAME_BUILTIN_VARIABLE(name)                                                           \
    inline code::Var name(code::Inst who, detail::Where where = detail::Where::current()) {   \
        return detail::variable(who, builtin_var::name, where);                               \
    }                                                                                         \
    inline code::Var name(code::Target who, detail::Where where = detail::Where::current()) { \
        return detail::variable(who, builtin_var::name, where);                               \
    }
// Each line defines two overloads, for an Inst and for a Target, and needs a builtin_var record of
// the same name. The location is still that of the code using the accessor, not of this list. For
// array variables such as alarm, the caller adds the index to the returned Var.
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
