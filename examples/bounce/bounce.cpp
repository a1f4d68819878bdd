// A ball that crosses the room and bounces off its sides; the game ends at the third bounce.
#include "engine/interpreter/compiled_code.h"
#include "game_variables.h"

using namespace code;

GAME_EVENT(obj_ball, Create, 0) {
    self[builtin_var::hspeed] = 2;
    self[var::bounces] = 0;
}

GAME_EVENT(obj_ball, Step, 0) {
    if (self[builtin_var::x] < 8 || self[builtin_var::x] > 152) {
        self[builtin_var::hspeed] *= -1;
        self[var::bounces] += 1;
        call(builtin_fn::show_debug_message, "bounce " + call(builtin_fn::string, self[var::bounces]));
    }
    if (self[var::bounces] == 3) call(builtin_fn::game_end);
}

GAME_EVENT(obj_ball, Draw, 0) {
    call(builtin_fn::draw_circle, self[builtin_var::x], self[builtin_var::y], 8, false);
}
