// The scenery battleship: stands in the room until the view has passed 80 pixels beyond it, then
// accelerates up and away for good.

#include "game/combat/view_band.h"
#include "game/common/game_code.h"

GAME_EVENT(obj_battleshipfake, Create, 0) {
    self[var::go] = 0;
}

GAME_EVENT(obj_battleshipfake, Step, 0) {
    if (script(pvl_Script_scr_isonscreen_inline) == 1 && y(self) > global[var::yview] + 80) self[var::go] = 1;
    if (self[var::go] == 1) vspeed(self) -= 0.1;
}
