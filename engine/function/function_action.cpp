/*
 * Gives scripts the action built-ins: a routine reads its arguments by index, applies the shared
 * relative switch where it supports one, and hands the work to the instance, room, sound or
 * drawing code. The switch outlives a call: action_set_relative sets it and later actions read it
 * until it is set again, so what a call does depends on what ran before it. Tests built on
 * result_bool leave 0 or 1 in result, and many routines that act on self return early when there
 * is none. register_action_functions clears the switch, then binds names and argument counts to
 * the routines.
 */
#include "engine/function/function_action.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/background/background.h"
#include "engine/background/background_table.h"
#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/base/random_generator.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_call.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/user_message.h"
#include "engine/code/value_compare.h"
#include "engine/code/value_text.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_values.h"
#include "engine/event/step_hooks.h"
#include "engine/font/graphics_text.h"
#include "engine/font/highscore_draw.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/draw_shapes.h"
#include "engine/graphics/hash_newlines.h"
#include "engine/graphics/window_control.h"
#include "engine/io/clock.h"
#include "engine/io/dialogs.h"
#include "engine/io/highscore_table.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/motion/motion_planning.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object_table.h"
#include "engine/particle/particle_builtins.h"
#include "engine/room/instance_create.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/room/run_command.h"
#include "engine/run/game_save.h"
#include "engine/script/script_table.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/cd_audio.h"
#include "engine/sound/sound_legacy.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/support_file.h"

namespace {

// Turns an x argument into a room position. With the switch on, 16 for an instance at x 100 gives
// 116; without a self there is nothing to offset from, so the argument is taken as absolute.
float rel_x(CInstance* self, float x) {
    return action_relative() && self != nullptr ? x + self->x() : x;
}
float rel_y(CInstance* self, float y) {
    return action_relative() && self != nullptr ? y + self->y() : y;
}
// The same switch for plain quantities such as speeds: the amount is added to the current value or
// replaces it. Callers pass the value read just before they set it.
float rel_amount(float current, float amount) {
    return action_relative() ? current + amount : amount;
}

// Stores a truth value as the real 1 or 0. Being void, it can also be returned directly from a
// routine, which the early exits below use to set an answer and leave in one statement.
void result_bool(ScriptValue& result, bool value) {
    result_set_real(result, value ? 1 : 0);
}

// Compares by the option: 1 less, 2 greater, anything else equal.
bool compare_option(double value, double against, int32_t option) {
    if (option == 1) return value < against;
    if (option == 2) return value > against;
    // Exact equality on doubles, with no tolerance, unlike action_if_variable, which compares with
    // the epsilon.
    return value == against;
}

// Draws one text with the two trailing size arguments left at -1. The local copy gives text_draw a
// writable buffer, so the caller's const string cannot be altered.
void draw_text_line(float x, float y, const std::string& text) {
    std::string copy = text;
    text_draw(x, y, copy.data(), -1, -1);
}

}  // namespace

// Gives the text of any value: strings are taken as they are, other kinds go through
// value_to_text. The hash conversion is optional because titles and messages want it while
// action_draw_variable shows a value unchanged.
std::string action_text(const ScriptValue& value, bool hash_newlines) {
    std::string text;
    if (value.kind_of() == VALUE_STRING) {
        const char* t = value_get_text(&value);
        // A string value may carry a null text pointer, which counts as empty; building a
        // std::string from null would be undefined.
        text = t != nullptr ? t : "";
    } else {
        // The 64 bytes are a starting size. value_to_text receives the addresses of cursor, start
        // and capacity, so it can move to a larger block while it writes.
        int capacity = 64;
        auto* start =
            static_cast<char*>(MemAlloc(size_t(capacity), "Files/Function/Function_Action", 0, true));
        char* cursor = start;
        value_to_text(&cursor, &start, &capacity, &value);
        *cursor = '\0';
        text = start;
        // Frees through start, not through a saved first pointer, since start names the current
        // block after any growth. The text has been copied out by now.
        MemFree(start);
    }
    if (hash_newlines) {
        // The conversion works in place on a zero-ended buffer, so it runs on a separate copy.
        std::string buffer = text;
        buffer.push_back('\0');
        convert_hash_newlines(buffer.data());
        // Reading back through c_str stops at the first zero, which drops the extra terminator and
        // anything left behind if the conversion shortened the text.
        text = buffer.c_str();
    }
    return text;
}

// Maps a 1-based option to a fixed palette: 1 gives 0x000000, 2 gives 0x808080 and 16 gives
// 0xFFFF00. Options outside 1 to 16, including 0, fall back to black, so the table is not read out
// of bounds.
uint32_t action_back_colour(int32_t option) {
    static const uint32_t kPalette[] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000,
                                        0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF, 0x00FF00,
                                        0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
    return option >= 1 && option <= 16 ? kPalette[option - 1] : 0x000000;
}

// Picks the two end colours of a health bar. Options 0 and 1 are two-colour ramps; the others give
// one flat colour by setting both ends alike.
void action_bar_colours(int32_t option, uint32_t* min_colour, uint32_t* max_colour) {
    if (option == 0) {
        *min_colour = 0x0000FF;
        *max_colour = 0x00FF00;
    } else if (option == 1) {
        *min_colour = 0x000000;
        *max_colour = 0xFFFFFF;
    } else {
        // 2 black, then the palette from grey on.
        *min_colour = *max_colour = option >= 3 && option <= 17 ? action_back_colour(option - 1) : 0x000000;
    }
}

// Starts motion in a direction drawn at random from a pattern of nine characters, where '1' marks
// an allowed choice. The pattern is checked before self, so a bad one is reported even when there
// is no instance to move.
void action_move_direct(CInstance* self, const char* directions, float speed) {
    if (directions == nullptr || std::strlen(directions) != 9) {
        builtin_error("Wrong argument to action_move().");
        return;
    }
    // A pattern without any '1' leaves the instance alone. It must be ruled out here, because the
    // drawing loop below ends only on a '1'.
    if (self == nullptr || std::strchr(directions, '1') == nullptr) return;
    // The pattern runs in rows of three from the bottom up: positions 0 to 2 are down-left, down
    // and down-right, 3 to 5 are left, centre and right, 6 to 8 the upper row. So "000001000"
    // marks position 5, direction 0.
    static const float kDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
    self->set_speed(rel_amount(self->speed(), speed));
    int32_t position;
    // Draws until a marked position comes up, which gives the marked ones equal chances:
    // "100000100" ends on 0 (225) or 6 (135). The number of random draws varies from call to call.
    do {
        position = int32_t(Random_Int(9));
    } while (directions[position] != '1');
    // The centre means stop. It overrides the speed set above, even a relative one.
    if (position == 4) {
        self->set_direction(0);
        self->set_speed(0);
    } else {
        self->set_direction(kDirections[position]);
    }
}

// Creates an instance that already moves when its creation events run. Returns null, after an
// error, for an unknown object, and null without an error when no room is running.
CInstance* action_create_object_motion_direct(int32_t object, float x, float y, float speed,
                                              float direction) {
    if (!Object_IsValid(object)) {
        builtin_error("Creating instance for non-existing object: %d", object);
        return nullptr;
    }
    if (Run_Room == nullptr) return nullptr;
    CInstance* instance = Run_Room->create_instance(x, y, object);
    // Speed and direction go in before the events, so that event code can read or replace them.
    // Setting them afterwards would overwrite what the create event chose.
    instance->set_speed(speed);
    instance->set_direction(direction);
    // The pre-create event must come before the create event; the created flag goes up once both
    // have run.
    perform_event_gated(instance, instance, object, EV_PRECREATE, 0);
    perform_event_gated(instance, instance, object, EV_CREATE, 0);
    instance->created = true;
    return instance;
}

// Validates the object before create_instance, so an unknown index yields an error and null.
// Unlike the motion variant, it leaves running the creation events to that helper.
CInstance* action_create_object_direct(int32_t object, float x, float y) {
    if (!Object_IsValid(object)) {
        builtin_error("Creating instance for non-existing object: %d", object);
        return nullptr;
    }
    return create_instance(object, x, y);
}

// Flag and code.

BUILTIN_ROUTINE(action_nothing) {}

// Changes the switch for all later actions, not just the next one; code that turns it on has to
// turn it off again.
BUILTIN_ROUTINE(action_set_relative) {
    action_set_relative_direct(arg_bool(args, 0));
}

// Hands the argument through unchanged, so the caller tests the value itself rather than a 0 or 1.
BUILTIN_ROUTINE(action_if) {
    value_assign(&result, &args[0]);
}

// Runs the script named by argument 0 with arguments 1 to 5. The script gets an array of its own
// instead of a pointer into args.
BUILTIN_ROUTINE(action_execute_script) {
    ScriptValue copies[5];
    // Bounded by argc as well as by 5, so missing arguments are not read. Their slots stay
    // default-constructed, yet the script is still told that it has five.
    for (int i = 0; i < 5 && i + 1 < argc; ++i) value_assign(&copies[i], &args[i + 1]);
    Script_Run(arg_int32(args, 0), self, other, 5, &result, copies);
}

// Runs the same event on the parent of the object whose event is now running. It starts from the
// current event's object, not from the object of self, so an event already running for a parent
// moves on to that parent's own parent. Without a parent nothing happens.
BUILTIN_ROUTINE(action_inherited) {
    const CObject* object = Object_Get(g_hot.code.current_event().object);
    if (object == nullptr || object->parent == nullptr) return;
    perform_event_gated(self, other, object->parent->index, g_hot.code.current_event().type,
                        g_hot.code.current_event().number);
}

// Compares two values of any kind within the epsilon. Options are 1 less, 2 greater, 3 less or
// equal, 4 greater or equal; anything else tests equality. This is a wider set than compare_option
// knows.
BUILTIN_ROUTINE(action_if_variable) {
    const int c = value_compare(&args[0], &args[1], g_hot.code.comparison_epsilon());
    const int32_t option = arg_int32(args, 2);
    bool outcome;
    switch (option) {
        case 1:
            outcome = c < 0;
            break;
        case 2:
            outcome = c > 0;
            break;
        case 3:
            outcome = c <= 0;
            break;
        case 4:
            outcome = c >= 0;
            break;
        default:
            outcome = c == 0;
            break;
    }
    result_bool(result, outcome);
}

// Motion of self.

BUILTIN_ROUTINE(action_move) {
    // Read into a local first because C++ leaves the evaluation order of call arguments open. The
    // same pattern recurs below wherever a call takes several script arguments.
    const float speed = arg_float(args, 1);
    action_move_direct(self, arg_string(args, 0), speed);
}

// Relative mode adds the new motion to the present one through add_motion, instead of summing the
// directions and speeds one by one.
BUILTIN_ROUTINE(action_set_motion) {
    if (self == nullptr) return;
    const float direction = arg_float(args, 0), speed = arg_float(args, 1);
    if (action_relative()) {
        self->add_motion(direction, speed);
    } else {
        self->set_direction(direction);
        self->set_speed(speed);
    }
}

// Relative mode adds to the present horizontal speed: 3 with an argument of -5 sets -2.
BUILTIN_ROUTINE(action_set_hspeed) {
    if (self != nullptr) self->set_hspeed(rel_amount(self->hspeed(), arg_float(args, 0)));
}

BUILTIN_ROUTINE(action_set_vspeed) {
    if (self != nullptr) self->set_vspeed(rel_amount(self->vspeed(), arg_float(args, 0)));
}

BUILTIN_ROUTINE(action_set_friction) {
    if (self != nullptr) self->set_friction(rel_amount(self->friction(), arg_float(args, 0)));
}

// Here direction and amount are each added separately, unlike action_set_motion. Gravity 0.5 at
// 270 with a relative 0.25 at 90 passes 360 and 0.75 to the setters.
BUILTIN_ROUTINE(action_set_gravity) {
    if (self == nullptr) return;
    const float direction = arg_float(args, 0), amount = arg_float(args, 1);
    self->set_gravity_direction(rel_amount(self->gravity_direction(), direction));
    self->set_gravity(rel_amount(self->gravity(), amount));
}

// Places the instance without a collision check. With the switch on the arguments are a
// displacement from where it stands.
BUILTIN_ROUTINE(action_move_to) {
    if (self == nullptr) return;
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    self->set_position(x, y);
}

// Goes back to the stored start position; the switch has no effect.
BUILTIN_ROUTINE(action_move_start) {
    if (self != nullptr) self->set_position(self->xstart(), self->ystart());
}

// Jumps to a random free spot in the room, optionally on a grid, and leaves the instance where it
// is when no spot is found.
BUILTIN_ROUTINE(action_move_random) {
    if (self == nullptr || Run_Room == nullptr) return;
    const int32_t hsnap = arg_int32(args, 0), vsnap = arg_int32(args, 1);
    // Without a sprite or mask there is no box to keep inside, so the origin may land anywhere in
    // the room.
    int32_t x_low = 0, x_high = Run_Room->width, y_low = 0, y_high = Run_Room->height;
    if (Sprite_IsValid(self->sprite_index()) || Sprite_IsValid(self->mask_index())) {
        // The box edges are read directly below, so they must first be brought up to date with the
        // present position and sprite.
        instance_refresh_bbox(self);
        // Limits the origin so that the whole box stays in the room. For x 100, a box from 84 to
        // 115 and a room 640 wide, x_low is 16 and x_high is 625.
        x_low = int32_t(std::lround(self->x() - float(self->bbox_left)));
        x_high = int32_t(std::lround(float(Run_Room->width) + self->x() - float(self->bbox_right)));
        y_low = int32_t(std::lround(self->y() - float(self->bbox_top)));
        y_high = int32_t(std::lround(float(Run_Room->height) + self->y() - float(self->bbox_bottom)));
    }
    // An empty range (the box fills the room exactly) draws nothing rather than dividing by zero.
    const auto draw = [](int32_t range) { return range != 0 ? int32_t(Random_Int(range)) : 0; };
    // Bounded so that a crowded room cannot hang the game: after 99 blocked spots the routine
    // gives up.
    for (int attempt = 0; attempt < 99; ++attempt) {
        int32_t x = x_low + draw(x_high - x_low);
        // Snapping rounds down to a grid line: 70 with a step of 32 gives 64. A step of 0 or less
        // turns it off, which also avoids the division.
        if (hsnap > 0) x = int32_t(std::floor(double(x) / hsnap)) * hsnap;
        int32_t y = y_low + draw(y_high - y_low);
        if (vsnap > 0) y = int32_t(std::floor(double(y) / vsnap)) * vsnap;
        // Tested after snapping, so that the spot checked is exactly the spot taken.
        if (place_free_at(self, float(x), float(y))) {
            self->set_position(float(x), float(y));
            return;
        }
    }
}

BUILTIN_ROUTINE(action_snap) {
    if (self != nullptr) instance_move_snap(self, arg_float(args, 0), arg_float(args, 1));
}

// Option 0 sets the first wrap flag, 1 the second and 2 both. Any other option sets neither.
BUILTIN_ROUTINE(action_wrap) {
    if (self == nullptr) return;
    const int32_t option = arg_int32(args, 0);
    instance_move_wrap(self, option == 0 || option == 2, option == 1 || option == 2);
}

// Flips one speed component and leaves the other, so an instance moving at (3, 2) goes on at (-3,
// 2).
BUILTIN_ROUTINE(action_reverse_xdir) {
    if (self != nullptr) self->set_hspeed(-self->hspeed());
}

BUILTIN_ROUTINE(action_reverse_ydir) {
    if (self != nullptr) self->set_vspeed(-self->vspeed());
}

// The direction and distance are taken as given, whatever the relative switch says.
BUILTIN_ROUTINE(action_move_contact) {
    if (self == nullptr) return;
    const float direction = arg_float(args, 0), distance = arg_float(args, 1);
    move_contact_direction(self, direction, distance, arg_bool(args, 2));
}

BUILTIN_ROUTINE(action_bounce) {
    if (self == nullptr) return;
    const bool precise = arg_bool(args, 0);
    move_bounce_instance(self, precise, arg_bool(args, 1));
}

// The switch applies to the target point but not to the speed. A relative (0, -10) therefore aims
// at a point 10 above the instance.
BUILTIN_ROUTINE(action_move_point) {
    if (self == nullptr) return;
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    instance_move_towards_point(self, x, y, arg_float(args, 2));
}

// Takes one step towards a target that may be given as an offset. TARGET_ALL is passed as the set
// of instances to consider, and argument 3 goes through as the last flag.
BUILTIN_ROUTINE(action_linear_step) {
    if (self == nullptr) return;
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    const float step = arg_float(args, 2);
    motion_linear_step(self, x, y, step, TARGET_ALL, arg_bool(args, 3));
}

BUILTIN_ROUTINE(action_potential_step) {
    if (self == nullptr) return;
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    const float step = arg_float(args, 2);
    // This flag is true only above zero, whereas action_linear_step reads its own through
    // arg_bool.
    motion_potential_step(self, x, y, step, TARGET_ALL, arg_real(args, 3) > 0);
}

// Paths and time lines.

BUILTIN_ROUTINE(action_path) {
    if (self == nullptr) return;
    const int32_t path = arg_int32(args, 0);
    const float speed = arg_float(args, 1);
    const int32_t end_action = arg_int32(args, 2);
    const bool absolute = arg_int32(args, 3) != 0;
    // The script's flag means absolute while path_start receives its opposite, hence the negation:
    // argument 3 of 0 passes true.
    self->path_start(path, speed, 1.0f, 0.0f, !absolute, end_action);
}

// An index of -1 means no path; it takes the instance off its path where it stands.
BUILTIN_ROUTINE(action_path_end) {
    if (self != nullptr) self->set_path_index(-1);
}

// Relative mode moves along from the present path position: 0.25 with an argument of 0.5 sets
// 0.75.
BUILTIN_ROUTINE(action_path_position) {
    if (self != nullptr) self->set_path_position(rel_amount(self->path_position(), arg_float(args, 0)));
}

BUILTIN_ROUTINE(action_path_speed) {
    if (self != nullptr) self->set_path_speed(rel_amount(self->path_speed(), arg_float(args, 0)));
}

// Assigns a time line and starts it at once. The position is absolute;
// action_set_timeline_position is the one that honours the switch.
BUILTIN_ROUTINE(action_set_timeline) {
    if (self == nullptr) return;
    self->set_timeline_index(arg_int32(args, 0));
    self->set_timeline_position(arg_float(args, 1));
    self->set_timeline_running(true);
}

// Like action_set_timeline, but the script also chooses running and looping.
BUILTIN_ROUTINE(action_timeline_set) {
    if (self == nullptr) return;
    self->set_timeline_index(arg_int32(args, 0));
    self->set_timeline_position(arg_float(args, 1));
    // The two options read in opposite ways: 0 means run here, while 1 means loop on the next
    // line.
    self->set_timeline_running(arg_int32(args, 2) == 0);
    self->set_timeline_loop(arg_int32(args, 3) == 1);
}

BUILTIN_ROUTINE(action_set_timeline_position) {
    if (self != nullptr)
        self->set_timeline_position(rel_amount(self->timeline_position(), arg_float(args, 0)));
}

BUILTIN_ROUTINE(action_set_timeline_speed) {
    if (self != nullptr) self->set_timeline_speed(rel_amount(self->timeline_speed(), arg_float(args, 0)));
}

BUILTIN_ROUTINE(action_timeline_start) {
    if (self != nullptr) self->set_timeline_running(true);
}

// Keeps the position, so action_timeline_start resumes from there; action_timeline_stop also goes
// back to 0.
BUILTIN_ROUTINE(action_timeline_pause) {
    if (self != nullptr) self->set_timeline_running(false);
}

BUILTIN_ROUTINE(action_timeline_stop) {
    if (self == nullptr) return;
    self->set_timeline_running(false);
    self->set_timeline_position(0);
}

// Sets an alarm in steps. A number outside the instance's alarms is ignored without an error,
// before any access to the alarm.
BUILTIN_ROUTINE(action_set_alarm) {
    if (self == nullptr) return;
    int32_t steps = arg_int32(args, 0);
    const int32_t alarm = arg_int32(args, 1);
    if (alarm < 0 || alarm >= kInstanceAlarms) return;
    // Adds only to an alarm that is not negative. At 10 a relative 5 gives 15, but an alarm at -1
    // is simply set to 5; adding there would lose a step and give 4.
    if (action_relative() && self->get_alarm(alarm) >= 0) steps += self->get_alarm(alarm);
    self->set_alarm(alarm, steps);
}

// Instances and sprites.

BUILTIN_ROUTINE(action_create_object) {
    const int32_t object = arg_int32(args, 0);
    // Relative mode places the new instance at an offset from self, for instance a shot that
    // leaves its shooter.
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    action_create_object_direct(object, x, y);
}

BUILTIN_ROUTINE(action_create_object_motion) {
    const int32_t object = arg_int32(args, 0);
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    // Speed and direction are taken as absolute even when the position is relative.
    const float speed = arg_float(args, 3), direction = arg_float(args, 4);
    action_create_object_motion_direct(object, x, y, speed, direction);
}

// Creates one of up to four objects. Slots holding an invalid index act as blanks, and an object
// entered in two slots is twice as likely as one entered once.
BUILTIN_ROUTINE(action_create_object_random) {
    int32_t objects[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        objects[i] = arg_int32(args, i);
        any = any || Object_IsValid(objects[i]);
    }
    const float x = rel_x(self, arg_float(args, 4)), y = rel_y(self, arg_float(args, 5));
    // Leaves before the loop when all four are invalid, since the loop could then not end.
    if (!any) return;
    int32_t chosen;
    // Draws slots again until a valid one comes up. With two valid slots each gets half the
    // chances, not a quarter.
    do {
        chosen = objects[Random_Int(4)];
    } while (!Object_IsValid(chosen));
    create_instance(chosen, x, y);
}

// Changes the object of self in place; the second argument goes on as a flag to
// change_instance_object.
BUILTIN_ROUTINE(action_change_object) {
    if (self == nullptr) return;
    const int32_t object = arg_int32(args, 0);
    change_instance_object(self, object, arg_bool(args, 1));
}

BUILTIN_ROUTINE(action_kill_object) {
    destroy_instance(self);
}

// Destroys by point rather than by identity, so self may be among those hit. Without a self the
// point is absolute.
BUILTIN_ROUTINE(action_kill_position) {
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    destroy_instances_at_point(x, y);
}

BUILTIN_ROUTINE(action_set_sprite) {
    if (self == nullptr) return;
    const int32_t sprite = arg_int32(args, 0);
    const float scale = arg_float(args, 1);
    set_instance_sprite(self, sprite);
    // A scale of 0 or less keeps the present scales. A positive one sets both axes alike, which
    // also clears any mirroring held as a negative scale.
    if (scale > 0) {
        self->set_image_xscale(scale);
        self->set_image_yscale(scale);
    }
}

BUILTIN_ROUTINE(action_sprite_set) {
    if (self == nullptr) return;
    const int32_t sprite = arg_int32(args, 0);
    const float frame = arg_float(args, 1), speed = arg_float(args, 2);
    set_instance_sprite(self, sprite);
    // A negative frame keeps the present image index, so a script can change the sprite without
    // restarting its animation. The speed is replaced in either case.
    if (frame >= 0) self->image_index() = frame;
    self->image_speed() = speed;
}

BUILTIN_ROUTINE(action_sprite_transform) {
    if (self == nullptr) return;
    float xscale = arg_float(args, 0), yscale = arg_float(args, 1);
    const float angle = arg_float(args, 2);
    const int32_t mirror = arg_int32(args, 3);
    // Mirroring is a negative scale: 1 flips x, 2 flips y and 3 both. With scales of 2 and 1,
    // mirror 3 sets -2 and -1; a scale already negative turns positive.
    if (mirror == 1 || mirror == 3) xscale = -xscale;
    if (mirror == 2 || mirror == 3) yscale = -yscale;
    self->set_image_xscale(xscale);
    self->set_image_yscale(yscale);
    self->set_image_angle(angle);
}

BUILTIN_ROUTINE(action_sprite_color) {
    if (self == nullptr) return;
    // Blend and alpha replace the old values; the relative switch plays no part.
    self->set_image_blend(uint32_t(arg_int32(args, 0)));
    self->set_image_alpha(arg_float(args, 1));
}

// Sound, CD audio and rooms.

BUILTIN_ROUTINE(action_sound) {
    const int32_t sound = arg_int32(args, 0);
    const bool loop = arg_bool(args, 1);
    // The stop and test routines below branch on the same setting, so the three have to stay in
    // step.
    if (Audio_State().new_audio) {
        audio_play_sound_direct(sound, 1, loop);
        return;
    }
    CLegacySound* legacy = Sound_Get(sound);
    if (legacy == nullptr) {
        builtin_error("Trying to play non-existing sound.");
        return;
    }
    // Playing fetches the slot through legacy_sound_get_slot, while stopping and testing read the
    // slot field directly.
    sound_slot_play(legacy->file_name.c_str(), legacy_sound_get_slot(legacy), loop);
}

BUILTIN_ROUTINE(action_end_sound) {
    const int32_t sound = arg_int32(args, 0);
    if (Audio_State().new_audio) {
        audio_stop_sound_direct(sound);
        return;
    }
    CLegacySound* legacy = Sound_Get(sound);
    if (legacy == nullptr) {
        builtin_error("Trying to stop non-existing sound.");
        return;
    }
    sound_slot_stop(legacy->file_name.c_str(), legacy->slot);
}

BUILTIN_ROUTINE(action_if_sound) {
    const int32_t sound = arg_int32(args, 0);
    if (Audio_State().new_audio) {
        result_bool(result, audio_is_playing_direct(sound));
        return;
    }
    CLegacySound* legacy = Sound_Get(sound);
    // An unknown sound counts as not playing and raises no error, unlike in the play and stop
    // routines. The null test must stay first, as it guards the field reads.
    result_bool(result, legacy != nullptr && sound_slot_is_playing(legacy->file_name.c_str(), legacy->slot));
}

BUILTIN_ROUTINE(action_cd_play) {
    const int32_t first = arg_int32(args, 0);
    cd_play_direct(first, arg_int32(args, 1));
}

BUILTIN_ROUTINE(action_cd_stop) {
    cd_stop_direct();
}

BUILTIN_ROUTINE(action_cd_pause) {
    cd_pause_direct();
}

BUILTIN_ROUTINE(action_cd_resume) {
    cd_resume_direct();
}

BUILTIN_ROUTINE(action_cd_present) {
    result_bool(result, cd_present_direct());
}

BUILTIN_ROUTINE(action_cd_playing) {
    result_bool(result, cd_playing_direct());
}

// The room actions put in a request instead of changing the room on the spot, so the rest of the
// calling event still runs.
BUILTIN_ROUTINE(action_another_room) {
    request_room_goto(arg_int32(args, 0));
}

BUILTIN_ROUTINE(action_previous_room) {
    request_room_previous();
}

BUILTIN_ROUTINE(action_next_room) {
    request_room_next();
}

BUILTIN_ROUTINE(action_current_room) {
    request_room_restart();
}

BUILTIN_ROUTINE(action_if_previous_room) {
    // Compares with the first room in the room order, not with index 0, as the order need not
    // follow the indices.
    result_bool(result, room_current_index() != Room_OrderFirst());
}

BUILTIN_ROUTINE(action_if_next_room) {
    result_bool(result, room_current_index() != Room_OrderLast());
}

// Ending and restarting the game are likewise requests.
BUILTIN_ROUTINE(action_end_game) {
    request_game_end();
}

BUILTIN_ROUTINE(action_restart_game) {
    request_game_restart();
}

BUILTIN_ROUTINE(action_save_game) {
    game_save_file(arg_string(args, 0));
}

BUILTIN_ROUTINE(action_load_game) {
    game_load_file(arg_string(args, 0));
}

// Tests on the room and input.

BUILTIN_ROUTINE(action_if_empty) {
    if (self == nullptr) return result_bool(result, false);
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    const bool against_all = arg_real(args, 2) != 0;
    result_bool(result, against_all ? place_empty_at(self, x, y) : place_free_at(self, x, y));
}

// The negation of action_if_empty, with one exception: without a self both answer false. A change
// to the test in one has to be made in the other.
BUILTIN_ROUTINE(action_if_collision) {
    if (self == nullptr) return result_bool(result, false);
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    const bool against_all = arg_real(args, 2) != 0;
    result_bool(result, !(against_all ? place_empty_at(self, x, y) : place_free_at(self, x, y)));
}

// Asks whether self, if moved to the position, would meet the given object; self itself does not
// move.
BUILTIN_ROUTINE(action_if_object) {
    if (self == nullptr) return result_bool(result, false);
    const int32_t object = arg_int32(args, 0);
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    result_bool(result, place_meeting_at(self, object, x, y));
}

BUILTIN_ROUTINE(action_if_number) {
    const int32_t count = count_instances(arg_int32(args, 0));
    const int32_t number = arg_int32(args, 1);
    // Uses the options of compare_option: with 3 instances, number 5 and option 1 the answer is
    // true.
    result_bool(result, compare_option(count, number, arg_int32(args, 2)));
}

// Shows a yes or no question and returns the answer. The text is built first and held in a local,
// so its c_str stays valid during the dialog.
BUILTIN_ROUTINE(action_if_question) {
    const std::string text = action_text(args[0], true);
    result_bool(result, show_question_direct("", text.c_str()));
    // Clears the input state once the dialog has closed, so keys and buttons from before it do not
    // linger in the game.
    IO_ClearState();
}

// A chance of about one in the given number of sides. At 1 side or fewer it always succeeds and
// uses up no random number.
BUILTIN_ROUTINE(action_if_dice) {
    const double sides = arg_real(args, 0);
    if (sides <= 1) return result_bool(result, true);
    // Scaling by 1000 lets fractional sides count: 2.5 draws from a range of 2500.
    result_bool(result, Random_Int(int32_t(std::lround(1000 * sides))) <= 1000);
}

BUILTIN_ROUTINE(action_if_mouse) {
    const int32_t button = arg_int32(args, 0);
    // Buttons 1 to 3 count when held or just released, so the release step still answers true. Any
    // other option asks whether no button is current.
    if (button >= 1 && button <= 3) {
        result_bool(result, IO_MouseButtonDown(button, 0) || IO_MouseButtonReleased(button, 0));
    } else {
        result_bool(result, IO_MouseCurrentButton(0) == 0);
    }
}

// True when both coordinates of self lie on the grid.
BUILTIN_ROUTINE(action_if_aligned) {
    if (self == nullptr) return result_bool(result, false);
    const double hsnap = arg_real(args, 0), vsnap = arg_real(args, 1);
    const auto aligned = [](double coordinate, double snap) {
        // Measures the distance to the nearest grid line with a small tolerance: 63.9995 with a
        // step of 32 is 0.0005 from 64 and passes. A step of 0 or less always passes, and testing
        // it first avoids the division.
        return snap <= 0 || std::fabs(coordinate - std::nearbyint(coordinate / snap) * snap) < 0.001;
    };
    result_bool(result, aligned(self->x(), hsnap) && aligned(self->y(), vsnap));
}

// Score, lives, health and highscores.

BUILTIN_ROUTINE(action_set_score) {
    const int32_t value = arg_int32(args, 0);
    // The score is written straight into the game values, whereas lives and health go through
    // game_set_lives and game_set_health. Keep those two on their setters so that whatever the
    // setters do besides storing still happens.
    game_values().score = action_relative() ? game_values().score + value : value;
}

BUILTIN_ROUTINE(action_if_score) {
    // Read as a real, so a whole score can be compared with a fraction: 10 is greater than 9.5.
    const double value = arg_real(args, 0);
    result_bool(result, compare_option(game_values().score, value, arg_int32(args, 1)));
}

BUILTIN_ROUTINE(action_draw_score) {
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    // The number follows the caption with nothing in between, so the script has to supply any
    // space itself: "Score: " with 120 draws "Score: 120".
    draw_text_line(x, y, action_text(args[2], true) + std::to_string(game_values().score));
}

BUILTIN_ROUTINE(action_set_life) {
    const int32_t value = arg_int32(args, 0);
    game_set_lives(action_relative() ? game_values().lives + value : value);
}

BUILTIN_ROUTINE(action_if_life) {
    const double value = arg_real(args, 0);
    result_bool(result, compare_option(game_values().lives, value, arg_int32(args, 1)));
}

BUILTIN_ROUTINE(action_draw_life) {
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    draw_text_line(x, y, action_text(args[2], true) + std::to_string(game_values().lives));
}

// Draws one sprite per life in a row to the right, each shifted by the sprite's width. At x 10
// with a width of 16, three lives stand at 10, 26 and 42. Zero or negative lives draw nothing, and
// neither does an unknown sprite.
BUILTIN_ROUTINE(action_draw_life_images) {
    const float x = rel_x(self, arg_float(args, 0)), y = rel_y(self, arg_float(args, 1));
    const CSprite* sprite = Sprite_Get(arg_int32(args, 2));
    if (sprite == nullptr) return;
    for (int32_t i = 0; i < game_values().lives; ++i)
        SpriteDraw(*sprite, 0, x + float(i * sprite->width), y, 1, 1, 0, 0xFFFFFF, 1);
}

// Health is handled as a real, so relative changes may be fractions: 50 with -0.5 passes 49.5 on.
BUILTIN_ROUTINE(action_set_health) {
    const double value = arg_real(args, 0);
    game_set_health(action_relative() ? game_values().health + value : value);
}

BUILTIN_ROUTINE(action_if_health) {
    const double value = arg_real(args, 0);
    result_bool(result, compare_option(game_values().health, value, arg_int32(args, 1)));
}

// Draws health as a bar between two corners, both of which follow the switch, so the bar as a
// whole moves with self.
BUILTIN_ROUTINE(action_draw_health) {
    const float x1 = rel_x(self, arg_float(args, 0)), y1 = rel_y(self, arg_float(args, 1));
    const float x2 = rel_x(self, arg_float(args, 2)), y2 = rel_y(self, arg_float(args, 3));
    const int32_t back = arg_int32(args, 4);
    uint32_t min_colour, max_colour;
    action_bar_colours(arg_int32(args, 5), &min_colour, &max_colour);
    // Only the two ramps have a middle colour of their own. For flat bars min_colour equals
    // max_colour, so using it here keeps the bar in one colour.
    const uint32_t mid_colour = arg_int32(args, 5) == 0   ? 0x00FFFFu
                                : arg_int32(args, 5) == 1 ? 0x808080u
                                                          : min_colour;
    // Back option 0 passes false for back != 0, which leaves the background out; the black that
    // action_back_colour gives for 0 is then just a filler.
    draw_healthbar_direct(x1, y1, x2, y2, float(game_values().health), action_back_colour(back), min_colour,
                          mid_colour, max_colour, 0, back != 0, true);
}

// Draws the table in a 200 by 200 box centred in the room: for 640 by 480 it spans 220, 140 to
// 420, 340. The eleven registered arguments are accepted but not read.
BUILTIN_ROUTINE(action_highscore_show) {
    const float cx = Run_Room != nullptr ? float(Run_Room->width) / 2 : 0;
    const float cy = Run_Room != nullptr ? float(Run_Room->height) / 2 : 0;
    draw_highscore_direct(cx - 100, cy - 100, cx + 100, cy + 100);
}

BUILTIN_ROUTINE(action_highscore_clear) {
    highscore_clear();
}

// Sets the caption for score, lives and health from three pairs of arguments, each a show flag
// followed by a text.
BUILTIN_ROUTINE(action_set_caption) {
    GameValues& g = game_values();
    // A string shares its text with the caption; any other kind leaves the caption without text.
    const auto text = [&args](int i) { return args[i].kind_of() == VALUE_STRING ? args[i].text : nullptr; };
    g.show_score = arg_bool(args, 0);
    game_caption_hold(&g.caption_score, text(1));
    g.show_lives = arg_bool(args, 2);
    game_caption_hold(&g.caption_lives, text(3));
    g.show_health = arg_bool(args, 4);
    game_caption_hold(&g.caption_health, text(5));
}

// Messages, resources and the window.

BUILTIN_ROUTINE(action_message) {
    ShowMessageBox(action_text(args[0], true).c_str());
    IO_ClearState();
}

BUILTIN_ROUTINE(action_show_info) {
    IO_ClearState();
}

BUILTIN_ROUTINE(action_show_video) {
    // No video playback here: the stand-in plays nothing and reports success.
    IO_ClearState();
}

// Reports a missing address and a failed launch with the same error. The null test comes first, so
// File_ShellExecute is not called without an address.
BUILTIN_ROUTINE(action_webpage) {
    const char* address = arg_string(args, 0);
    if (address == nullptr || !File_ShellExecute(address, nullptr, nullptr))
        builtin_error("Failed to open the webpage.");
}

// Reloads an existing sprite from a file. Both the resource and the file are checked before
// anything is replaced, so a wrong name leaves the old sprite in use.
BUILTIN_ROUTINE(action_replace_sprite) {
    const int32_t index = arg_int32(args, 0);
    const char* file = arg_string(args, 1);
    const CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        builtin_error("Trying to replace non-existing resource.");
        return;
    }
    if (file == nullptr || !File_IsPlainFile(file)) {
        builtin_error("File does not exist.");
        return;
    }
    // Argument 2 comes from the script; the collision, transparency, smoothing, preload and origin
    // settings carry over from the sprite being replaced.
    sprite_replace_direct(index, file, arg_int32(args, 2), sprite->precise, sprite->transparent,
                          sprite->smooth, sprite->preload, sprite->xorigin, sprite->yorigin);
}

BUILTIN_ROUTINE(action_replace_background) {
    const int32_t index = arg_int32(args, 0);
    const char* file = arg_string(args, 1);
    // The index is validated before the lookup, so an invalid one ends in the error below.
    const CBackground* background = Background_IsValid(index) ? Background_Get(index) : nullptr;
    if (background == nullptr) {
        builtin_error("Trying to replace non-existing resource.");
        return;
    }
    if (file == nullptr || !File_IsPlainFile(file)) {
        builtin_error("File does not exist.");
        return;
    }
    background_replace_direct(index, file, background->get_transparent(), background->get_smooth(),
                              background->get_preload());
}

BUILTIN_ROUTINE(action_replace_sound) {
    const int32_t sound = arg_int32(args, 0);
    const char* file = arg_string(args, 1);
    CLegacySound* legacy = Sound_Get(sound);
    // Both checks have to pass: the sound must exist, and its legacy record is needed for the kind
    // and preload settings passed on below.
    if (!sound_exists_direct(sound) || legacy == nullptr) {
        builtin_error("Trying to replace non-existing resource.");
        return;
    }
    if (file == nullptr || !File_IsPlainFile(file)) {
        builtin_error("File does not exist.");
        return;
    }
    sound_replace_direct(sound, file, legacy->kind, legacy->preload);
}

BUILTIN_ROUTINE(action_set_cursor) {
    const int32_t sprite = arg_int32(args, 0);
    const bool show = arg_real(args, 1) > 0;
    // The sprite is stored even when the window cursor is hidden; the second argument decides
    // between window cursor 0 and -1.
    game_values().cursor_sprite = sprite;
    window_set_cursor_direct(show ? 0 : -1);
}

// Option 1 selects a window and 2 full screen. Any other option toggles, based on the present
// state of the window.
BUILTIN_ROUTINE(action_fullscreen) {
    const int32_t option = arg_int32(args, 0);
    if (option == 1)
        window_set_fullscreen_direct(false);
    else if (option == 2)
        window_set_fullscreen_direct(true);
    else
        window_set_fullscreen_direct(!window_get_fullscreen_direct());
}

BUILTIN_ROUTINE(action_snapshot) {
    save_screen_png(arg_string(args, 0));
}

// Halts the game for a number of milliseconds, optionally showing the current picture first.
BUILTIN_ROUTINE(action_sleep) {
    const double milliseconds = arg_real(args, 0);
    if (arg_bool(args, 1)) {
        // The draw hook may be unset, in which case the frame is ended without a redraw.
        if (frame_step_hooks().draw_room != nullptr) frame_step_hooks().draw_room();
        // Ending the frame presents what was drawn before the pause, and starting a new one at
        // once gives later drawing in this step an open frame. The two calls belong together and
        // must both precede the sleep.
        End_Frame(true);
        Start_Frame();
    }
    // Rounds to whole microseconds, so 1.5 milliseconds becomes 1500.
    sleep_microseconds(int64_t(std::llround(milliseconds * 1000)));
}

// Drawing.

BUILTIN_ROUTINE(action_draw_sprite) {
    const CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    int32_t frame = arg_int32(args, 3);
    if (sprite == nullptr) {
        builtin_error("Trying to draw a non-existing sprite.");
        return;
    }
    // A negative frame means the present image of self, cut to a whole number: 2.7 draws frame 2.
    // Without a self it falls back to frame 0.
    if (frame < 0) frame = self != nullptr ? int32_t(self->image_index()) : 0;
    SpriteDraw(*sprite, frame, x, y, 1, 1, 0, 0xFFFFFF, 1);
}

BUILTIN_ROUTINE(action_draw_background) {
    CBackground* background = Background_Get(arg_int32(args, 0));
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    // One flag drives tiling on both axes. The room's size is passed as the area, or zero by zero
    // when no room is running.
    const bool tiled = arg_real(args, 3) > 0;
    if (background == nullptr) {
        builtin_error("Trying to draw a non-existing background.");
        return;
    }
    const float width = Run_Room != nullptr ? float(Run_Room->width) : 0;
    const float height = Run_Room != nullptr ? float(Run_Room->height) : 0;
    background->draw_tiled_ext(x, y, 1, 1, tiled, tiled, 0, 0, width, height, 0xFFFFFF, 1);
}

// The text is argument 0 here and the position follows it, while action_draw_score and
// action_draw_life take their text last.
BUILTIN_ROUTINE(action_draw_text) {
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    draw_text_line(x, y, action_text(args[0], true));
}

BUILTIN_ROUTINE(action_draw_text_transformed) {
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    const float xscale = arg_float(args, 3), yscale = arg_float(args, 4), angle = arg_float(args, 5);
    // Not const, because data() must give a writable buffer to the drawing call.
    std::string text = action_text(args[0], true);
    text_draw_transformed(x, y, text.data(), -1, -1, xscale, yscale, angle);
}

// Draws a value as plain text; a hash sign in it stays a hash sign, since the newline conversion
// is off.
BUILTIN_ROUTINE(action_draw_variable) {
    const float x = rel_x(self, arg_float(args, 1)), y = rel_y(self, arg_float(args, 2));
    draw_text_line(x, y, action_text(args[0], false));
}

namespace {

// Two corners in room coordinates, with no order implied between them.
struct Box {
    float x1, y1, x2, y2;
};
// Reads arguments 0 to 3 as two corners, each offset by self in relative mode, so a shape keeps
// its size while it moves. A braced list is evaluated left to right, which keeps the arguments
// read in order.
Box rel_box(CInstance* self, ScriptValue* args) {
    return {rel_x(self, arg_float(args, 0)), rel_y(self, arg_float(args, 1)), rel_x(self, arg_float(args, 2)),
            rel_y(self, arg_float(args, 3))};
}

}  // namespace

BUILTIN_ROUTINE(action_draw_rectangle) {
    const Box b = rel_box(self, args);
    // Only a value above zero counts as true here, while action_draw_ellipse reads its flag
    // through arg_bool.
    draw_rectangle_direct(b.x1, b.y1, b.x2, b.y2, arg_real(args, 4) > 0);
}

BUILTIN_ROUTINE(action_draw_gradient_hor) {
    const Box b = rel_box(self, args);
    const uint32_t c1 = uint32_t(arg_int32(args, 4)), c2 = uint32_t(arg_int32(args, 5));
    // The colour order makes this gradient horizontal: the first and fourth corners share c1, the
    // second and third c2. The vertical version pairs the first two corners and the last two.
    draw_rectangle_colour_direct(b.x1, b.y1, b.x2, b.y2, c1, c2, c2, c1, false);
}

BUILTIN_ROUTINE(action_draw_gradient_vert) {
    const Box b = rel_box(self, args);
    const uint32_t c1 = uint32_t(arg_int32(args, 4)), c2 = uint32_t(arg_int32(args, 5));
    draw_rectangle_colour_direct(b.x1, b.y1, b.x2, b.y2, c1, c1, c2, c2, false);
}

BUILTIN_ROUTINE(action_draw_ellipse) {
    const Box b = rel_box(self, args);
    draw_ellipse_direct(b.x1, b.y1, b.x2, b.y2, arg_bool(args, 4));
}

BUILTIN_ROUTINE(action_draw_ellipse_gradient) {
    const Box b = rel_box(self, args);
    // Both colours are plain numbers from the script, reinterpreted as unsigned.
    draw_ellipse_colour_direct(b.x1, b.y1, b.x2, b.y2, uint32_t(arg_int32(args, 4)),
                               uint32_t(arg_int32(args, 5)), false);
}

BUILTIN_ROUTINE(action_draw_line) {
    const Box b = rel_box(self, args);
    draw_line_direct(b.x1, b.y1, b.x2, b.y2);
}

// Corner 1 is the start and corner 2 the end passed to the arrow call; argument 4 is not affected
// by the switch.
BUILTIN_ROUTINE(action_draw_arrow) {
    const Box b = rel_box(self, args);
    draw_arrow_direct(b.x1, b.y1, b.x2, b.y2, arg_float(args, 4));
}

// Changes the drawing colour for whatever is drawn afterwards, not for a single call.
BUILTIN_ROUTINE(action_color) {
    draw_set_colour_direct(uint32_t(arg_int32(args, 0)));
}

// Sets font and horizontal alignment together, and both stay in force for later text.
BUILTIN_ROUTINE(action_font) {
    text_set_font(arg_int32(args, 0));
    text_set_halign(arg_int32(args, 1));
}

// Binds the names to the routines. The switch is cleared first, so actions start out absolute.
void register_action_functions(const BuiltinContext& builtins) {
    action_set_relative_direct(false);
    // The number in each entry is the argument count and has to cover the highest index its
    // routine reads: action_set_caption reads 0 to 5 and is entered with 6. Names bound to
    // F_action_nothing are accepted and do nothing, and the color and colour spellings share one
    // routine.
    static constexpr BuiltinEntry kEntries[] = {
        {"action_path_old", F_action_nothing, 3},
        {"action_draw_font", F_action_nothing, 1},
        {"action_draw_font_old", F_action_nothing, 6},
        {"action_fill_color", F_action_nothing, 1},
        {"action_fill_colour", F_action_nothing, 1},
        {"action_line_color", F_action_nothing, 1},
        {"action_line_colour", F_action_nothing, 1},
        {"action_highscore", F_action_nothing, 0},
        {"action_set_relative", F_action_set_relative, 1},
        {"action_if", F_action_if, 1},
        {"action_execute_script", F_action_execute_script, 6},
        {"action_inherited", F_action_inherited, 0},
        {"action_if_variable", F_action_if_variable, 3},
        {"action_move", F_action_move, 2},
        {"action_set_motion", F_action_set_motion, 2},
        {"action_set_hspeed", F_action_set_hspeed, 1},
        {"action_set_vspeed", F_action_set_vspeed, 1},
        {"action_set_friction", F_action_set_friction, 1},
        {"action_set_gravity", F_action_set_gravity, 2},
        {"action_move_to", F_action_move_to, 2},
        {"action_move_start", F_action_move_start, 0},
        {"action_move_random", F_action_move_random, 2},
        {"action_snap", F_action_snap, 2},
        {"action_wrap", F_action_wrap, 1},
        {"action_reverse_xdir", F_action_reverse_xdir, 0},
        {"action_reverse_ydir", F_action_reverse_ydir, 0},
        {"action_move_contact", F_action_move_contact, 3},
        {"action_bounce", F_action_bounce, 2},
        {"action_move_point", F_action_move_point, 3},
        {"action_linear_step", F_action_linear_step, 4},
        {"action_potential_step", F_action_potential_step, 4},
        {"action_path", F_action_path, 4},
        {"action_path_end", F_action_path_end, 0},
        {"action_path_position", F_action_path_position, 1},
        {"action_path_speed", F_action_path_speed, 1},
        {"action_set_timeline", F_action_set_timeline, 2},
        {"action_timeline_set", F_action_timeline_set, 4},
        {"action_set_timeline_position", F_action_set_timeline_position, 1},
        {"action_set_timeline_speed", F_action_set_timeline_speed, 1},
        {"action_timeline_start", F_action_timeline_start, 0},
        {"action_timeline_pause", F_action_timeline_pause, 0},
        {"action_timeline_stop", F_action_timeline_stop, 0},
        {"action_set_alarm", F_action_set_alarm, 2},
        {"action_create_object", F_action_create_object, 3},
        {"action_create_object_motion", F_action_create_object_motion, 5},
        {"action_create_object_random", F_action_create_object_random, 6},
        {"action_change_object", F_action_change_object, 2},
        {"action_kill_object", F_action_kill_object, 0},
        {"action_kill_position", F_action_kill_position, 2},
        {"action_set_sprite", F_action_set_sprite, 2},
        {"action_sprite_set", F_action_sprite_set, 3},
        {"action_sprite_transform", F_action_sprite_transform, 4},
        {"action_sprite_color", F_action_sprite_color, 2},
        {"action_sprite_colour", F_action_sprite_color, 2},
        {"action_sound", F_action_sound, 2},
        {"action_end_sound", F_action_end_sound, 1},
        {"action_if_sound", F_action_if_sound, 1},
        {"action_cd_play", F_action_cd_play, 2},
        {"action_cd_stop", F_action_cd_stop, 0},
        {"action_cd_pause", F_action_cd_pause, 0},
        {"action_cd_resume", F_action_cd_resume, 0},
        {"action_cd_present", F_action_cd_present, 0},
        {"action_cd_playing", F_action_cd_playing, 0},
        {"action_another_room", F_action_another_room, 1},
        {"action_previous_room", F_action_previous_room, 0},
        {"action_next_room", F_action_next_room, 0},
        {"action_current_room", F_action_current_room, 0},
        {"action_if_previous_room", F_action_if_previous_room, 0},
        {"action_if_next_room", F_action_if_next_room, 0},
        {"action_end_game", F_action_end_game, 0},
        {"action_restart_game", F_action_restart_game, 0},
        {"action_save_game", F_action_save_game, 1},
        {"action_load_game", F_action_load_game, 1},
        {"action_if_empty", F_action_if_empty, 3},
        {"action_if_collision", F_action_if_collision, 3},
        {"action_if_object", F_action_if_object, 3},
        {"action_if_number", F_action_if_number, 3},
        {"action_if_question", F_action_if_question, 1},
        {"action_if_dice", F_action_if_dice, 1},
        {"action_if_mouse", F_action_if_mouse, 1},
        {"action_if_aligned", F_action_if_aligned, 2},
        {"action_set_score", F_action_set_score, 1},
        {"action_if_score", F_action_if_score, 2},
        {"action_draw_score", F_action_draw_score, 3},
        {"action_set_life", F_action_set_life, 1},
        {"action_if_life", F_action_if_life, 2},
        {"action_draw_life", F_action_draw_life, 3},
        {"action_draw_life_images", F_action_draw_life_images, 3},
        {"action_set_health", F_action_set_health, 1},
        {"action_if_health", F_action_if_health, 2},
        {"action_draw_health", F_action_draw_health, 6},
        {"action_highscore_show", F_action_highscore_show, 11},
        {"action_highscore_clear", F_action_highscore_clear, 0},
        {"action_set_caption", F_action_set_caption, 6},
        {"action_message", F_action_message, 1},
        {"action_show_info", F_action_show_info, 0},
        {"action_show_video", F_action_show_video, 3},
        {"action_webpage", F_action_webpage, 1},
        {"action_replace_sprite", F_action_replace_sprite, 3},
        {"action_replace_sound", F_action_replace_sound, 2},
        {"action_replace_background", F_action_replace_background, 2},
        {"action_set_cursor", F_action_set_cursor, 2},
        {"action_fullscreen", F_action_fullscreen, 1},
        {"action_snapshot", F_action_snapshot, 1},
        {"action_sleep", F_action_sleep, 2},
        {"action_draw_sprite", F_action_draw_sprite, 4},
        {"action_draw_background", F_action_draw_background, 4},
        {"action_draw_text", F_action_draw_text, 3},
        {"action_draw_text_transformed", F_action_draw_text_transformed, 6},
        {"action_draw_variable", F_action_draw_variable, 3},
        {"action_draw_rectangle", F_action_draw_rectangle, 5},
        {"action_draw_gradient_hor", F_action_draw_gradient_hor, 6},
        {"action_draw_gradient_vert", F_action_draw_gradient_vert, 6},
        {"action_draw_ellipse", F_action_draw_ellipse, 5},
        {"action_draw_ellipse_gradient", F_action_draw_ellipse_gradient, 6},
        {"action_draw_line", F_action_draw_line, 4},
        {"action_draw_arrow", F_action_draw_arrow, 5},
        {"action_color", F_action_color, 1},
        {"action_colour", F_action_color, 1},
        {"action_font", F_action_font, 2},
    };
    add_builtins(builtins, kEntries);
    // The particle actions are kept elsewhere and join after this table, so the registration order
    // stays fixed.
    register_particle_action_functions(builtins);
}
