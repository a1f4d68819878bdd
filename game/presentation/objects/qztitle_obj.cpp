// One role of the title animation: the logo or the bricks.

#include "game/common/game_code.h"

GAME_EVENT(qztitle_obj, Create, 0) {
    script(pvl_Script_qztitle_scr, 0);
}

GAME_EVENT(qztitle_obj, Draw, 0) {
    script(pvl_Script_qztitle_scr, 1);
}
