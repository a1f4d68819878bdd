// A short text that rises slowly and fades out; it moves in its Draw event.

#include "game/common/game_code.h"

GAME_EVENT(obj_popup, Create, 0) {
    self[var::timeout] = 60;
}

GAME_EVENT(obj_popup, Draw, 0) {
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 1, 16777215);
    draw_set_alpha(image_alpha(self));
    draw_text(x(self), y(self), string(self[var::msg]));
    self[var::timeout] -= 1;
    y(self) -= 0.2;
    if (self[var::timeout] <= 0) image_alpha(self) -= 0.05;
    if (image_alpha(self) <= 0) instance_destroy();
}
