// The explosion generator an enemy leaves where it died.

#include "game/common/game_code.h"

GAME_EVENT(boom_gen_obj, Create, 0) {
    script(pvl_Script_boom_gen_scr, 0);
}

GAME_EVENT(boom_gen_obj, Step, 0) {
    script(pvl_Script_boom_gen_scr, 1);
}
