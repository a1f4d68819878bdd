// The base of coins and medals: homing once attracted, the magnet ring's pull and the piercing
// shots that turn a coin into a medal.

#include "game/common/game_code.h"

static_assert(obj_player == 104 && obj_medalmagnet == 114);
static_assert(obj_makotowave == 135 && obj_axelshot3 == 139 && obj_bigstar == 142 && obj_weaklance == 145 &&
              obj_ameliashot2 == 148);

GAME_EVENT(obj_medalparent, Create, 0) {
    self[var::attract] = 0;
}

GAME_EVENT(obj_medalparent, Step, 0) {
    if (self[var::attract] == 1) {
        self[var::p] =
            game::truth(call(builtin_fn::instance_exists, obj_player))
                ? call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_player)
                : ScriptValue(-1);
        if (self[var::p] != -1) {
            self[builtin_var::direction] =
                call(builtin_fn::point_direction, self[builtin_var::x], self[builtin_var::y],
                     on(self[var::p])[builtin_var::x], on(self[var::p])[builtin_var::y]);
            self[builtin_var::speed] += 1;
        }
    }
    if (self[builtin_var::y] < global[var::yview] - 32)
        self[builtin_var::speed] = 0 - self[builtin_var::speed];
}

GAME_EVENT(obj_medalparent, Collision, 114) {
    self[var::attract] = 1;
}

// The piercing shots of the five ships.
GAME_EVENT(obj_medalparent, Collision, 135) {
    call(builtin_fn::event_user, 15);
}
GAME_EVENT(obj_medalparent, Collision, 139) {
    call(builtin_fn::event_user, 15);
}
GAME_EVENT(obj_medalparent, Collision, 142) {
    call(builtin_fn::event_user, 15);
}
GAME_EVENT(obj_medalparent, Collision, 145) {
    call(builtin_fn::event_user, 15);
}
GAME_EVENT(obj_medalparent, Collision, 148) {
    call(builtin_fn::event_user, 15);
}
