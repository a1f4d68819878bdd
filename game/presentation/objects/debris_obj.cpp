// A cloud of debris pieces; they fly and fade in the Draw event.

#include "game/common/game_code.h"

GAME_EVENT(debris_obj, Create, 0) {
    script(pvl_Script_debris_scr, 0);
}

GAME_EVENT(debris_obj, Step, 0) {
    if (script(pvl_Script_scr_checkborders) == 1) instance_destroy();
}

GAME_EVENT(debris_obj, Draw, 0) {
    script(pvl_Script_debris_scr, 1);
}
