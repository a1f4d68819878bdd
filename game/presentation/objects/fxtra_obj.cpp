// The growing flash of a collected medal or coin.

#include "game/common/game_code.h"

GAME_EVENT(fxtra_obj, Create, 0) {
    script(pvl_Script_fxtra_scr, 1);
}

GAME_EVENT(fxtra_obj, Draw, 0) {
    script(pvl_Script_fxtra_scr, 2);
}
