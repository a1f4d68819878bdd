// An engine user's first game: a ship moved by the arrows, a beep on Space, its count drawn as text,
// and a second room past the right edge of the first.
#include "engine/interpreter/compiled_code.h"
#include "game_variables.h"

using namespace code;
using namespace res;

GAME_EVENT(obj_ship, Create, 0) {
    self[var::step_size] = 2;
    self[var::beeps] = 0;
    self[var::idle] = 0;
}

GAME_EVENT(obj_ship, Step, 0) {
    if (call(builtin_fn::keyboard_check, vk_left)) self[builtin_var::x] += -self[var::step_size];
    if (call(builtin_fn::keyboard_check, vk_right)) self[builtin_var::x] += self[var::step_size];
    if (call(builtin_fn::keyboard_check, vk_up)) self[builtin_var::y] -= self[var::step_size];
    if (call(builtin_fn::keyboard_check, vk_down)) self[builtin_var::y] += self[var::step_size];
    if (!call(builtin_fn::keyboard_check, vk_anykey)) self[var::idle] += 1;
    // Past the first room's right edge, into the second.
    if (self[builtin_var::x] > 150 && self[builtin_var::room] == rm_first) {
        call(builtin_fn::show_debug_message, "to the second room");
        call(builtin_fn::room_goto_next);
    }
}

GAME_EVENT(obj_ship, KeyPress, vk_space) {
    call(builtin_fn::audio_play_sound, snd_beep, 1, false);
    self[var::beeps] += 1;
    call(builtin_fn::show_debug_message, "beep " + call(builtin_fn::string, self[var::beeps]));
}

GAME_EVENT(obj_ship, Draw, 0) {
    call(builtin_fn::draw_sprite, self[builtin_var::sprite_index], 0, self[builtin_var::x],
         self[builtin_var::y]);
    call(builtin_fn::draw_set_colour, c_white);
    call(builtin_fn::draw_text, 4, 4, "beeps: " + call(builtin_fn::string, self[var::beeps]));
}
