// The bench game's code: a player sweeping across the bottom of the room, and bullets that fall
// through the room and count their hits on the player.
#include "bullet_game_variables.h"
#include "engine/code/compiled_code.h"

using namespace code;

GAME_EVENT(obj_player, Create, 0) {
    global[var::hits] = 0;
}

GAME_EVENT(obj_player, Step, 0) {
    self[builtin_var::x] += 2;
    if (self[builtin_var::x] > 230) self[builtin_var::x] = 10;
}

GAME_EVENT(obj_bullet, Step, 0) {
    self[builtin_var::y] += 1;
    if (self[builtin_var::y] > 320) self[builtin_var::y] -= 320;
}

GAME_EVENT(obj_bullet, Collision, 0) {
    global[var::hits] += 1;
}

GAME_EVENT(obj_bullet_motion, Collision, 0) {
    global[var::hits] += 1;
}
