// The ring of medals that scatter when the ship is lost.

#include "game/common/game_code.h"

GAME_EVENT(medcirclefx_obj, Create, 0) {
    script(pvl_Script_fxtra_scr, 3, 0);
}

GAME_EVENT(medcirclefx_obj, Draw, 0) {
    script(pvl_Script_fxtra_scr, 3, 1);
}
