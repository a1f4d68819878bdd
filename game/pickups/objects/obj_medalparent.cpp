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
            instance_exists(obj_player) ? instance_nearest(x(self), y(self), obj_player) : ScriptValue(-1);
        if (self[var::p] != -1) {
            direction(self) = point_direction(x(self), y(self), x(on(self[var::p])), y(on(self[var::p])));
            speed(self) += 1;
        }
    }
    if (y(self) < global[var::yview] - 32) speed(self) = 0 - speed(self);
}

GAME_EVENT(obj_medalparent, Collision, 114) {
    self[var::attract] = 1;
}

// The piercing shots of the five ships.
GAME_EVENT(obj_medalparent, Collision, 135) {
    event_user(15);
}
GAME_EVENT(obj_medalparent, Collision, 139) {
    event_user(15);
}
GAME_EVENT(obj_medalparent, Collision, 142) {
    event_user(15);
}
GAME_EVENT(obj_medalparent, Collision, 145) {
    event_user(15);
}
GAME_EVENT(obj_medalparent, Collision, 148) {
    event_user(15);
}
