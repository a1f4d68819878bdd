// A short text that rises slowly and fades out; it moves in its Draw event.

#include "game/common/game_code.h"

GAME_EVENT(obj_popup, Create, 0) {
    self[var::timeout] = 60;
}

GAME_EVENT(obj_popup, Draw, 0) {
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 1, 16777215);
    call(builtin_fn::draw_set_alpha, self[builtin_var::image_alpha]);
    call(builtin_fn::draw_text, self[builtin_var::x], self[builtin_var::y],
         call(builtin_fn::string, self[var::msg]));
    self[var::timeout] -= 1;
    self[builtin_var::y] -= 0.2;
    if (self[var::timeout] <= 0) self[builtin_var::image_alpha] -= 0.05;
    if (self[builtin_var::image_alpha] <= 0) call(builtin_fn::instance_destroy);
}
