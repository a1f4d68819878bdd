// The music fade: lowers the main stream's volume a little every step, then stops the stream and
// removes itself. A fade takes about 1 / fade_amount steps whatever the music setting is.

#include "game/common/game_code.h"

GAME_EVENT(obj_fade, Create, 0) {
    self[var::fade] = global[var::music_volume] / 100.0;
}

GAME_EVENT(obj_fade, Step, 0) {
    if (self[var::fade] > 0 && script(pvl_Script_AStreamIsPlaying, global[var::music]) > 0.5) {
        self[var::fade] -= global[var::music_volume] / 100.0 * self[var::fade_amount];
        script(pvl_Script_AStreamSetVolume, global[var::music], call(builtin_fn::max, 0, self[var::fade]));
    } else {
        self[var::fade] = 0;
        script(pvl_Script_AStreamStop, global[var::music]);
    }
    if (instance_exists(obj_ctrl_gameover) || instance_exists(obj_ctrl_clear) || self[var::fade] <= 0)
        instance_destroy();
}
