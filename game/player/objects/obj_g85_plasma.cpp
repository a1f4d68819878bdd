// G85's plasma shot; it leaves no mark.

#include "game/player/player_shots.h"

static_assert(obj_en_parent == 0);

GAME_EVENT(obj_g85_plasma, Create, 0) {
    player_shots::create_synced(self);
}

GAME_EVENT(obj_g85_plasma, Alarm, 0) {
    player_shots::view_check(self);
}

GAME_EVENT(obj_g85_plasma, Collision, 0) {
    player_shots::hit_enemy(self, other, false);
}
