// The boot object: the only instance of the first room; its create event boots the game.

#include "game/common/game_code.h"

GAME_EVENT(obj_init, Create, 0) {
    script(pvl_Script_scr_main_init);
}
