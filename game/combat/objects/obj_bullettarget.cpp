// The base of every enemy bullet: it checks every 10 steps whether it has left the band around
// the view, and dies on walls. The bullet objects' hit on the ship is the hitbox's event.

#include "game/combat/view_band.h"
#include "game/common/game_code.h"

static_assert(obj_en_wall == 3);

GAME_EVENT(obj_bullettarget, Create, 0) {
    alarm(self)[0] = 10;
}

GAME_EVENT(obj_bullettarget, Alarm, 0) {
    if (script(pvl_Script_scr_isonscreen_inline) == 0)
        instance_destroy();
    else
        alarm(self)[0] = 10;
}

GAME_EVENT(obj_bullettarget, Collision, 3) {
    instance_destroy();
}
