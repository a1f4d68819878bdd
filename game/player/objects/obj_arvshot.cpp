// Arv's shot; it does not animate.

#include "game/player/player_shots.h"

// Sends its view check, enemy hits and end mark to the shared shot code; the first check comes 10
// steps after creation.
static_assert(obj_en_parent == 0);

GAME_EVENT(obj_arvshot, Create, 0) {
    image_speed(self) = 0;
    alarm(self)[0] = 10;
}

GAME_EVENT(obj_arvshot, Alarm, 0) {
    player_shots::view_check(self);
}

GAME_EVENT(obj_arvshot, Collision, 0) {
    player_shots::hit_enemy(self, other, false);
}

GAME_EVENT(obj_arvshot, Destroy, 0) {
    player_shots::leave_mark(self);
}
