// Clearing every enemy bullet from the field: into cancel sparks or into coins. The change keeps
// each bullet's position and motion and runs the new object's events.

#include "game/common/game_code.h"

GAME_SCRIPT(scr_clearbullets) {
    WITH(obj_bullettarget) {
        instance_change(obj_bulletcancel, 1);
    }
    return 0;
}

GAME_SCRIPT(scr_clearbullets2) {
    WITH(obj_bullettarget) {
        instance_change(obj_coin, 1);
    }
    return 0;
}
