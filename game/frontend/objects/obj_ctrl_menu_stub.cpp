// Placeholder for the title menu, built elsewhere: only its call for the title theme.

#include "game/common/game_code.h"

GAME_EVENT(obj_ctrl_menu, Create, 0) {
    WITH(obj_ctrl_music) call(builtin_fn::event_user, 14);
}
