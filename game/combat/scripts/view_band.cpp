// Where an instance stands against the band around the view: the view itself and half a view
// more to the right and below.

#include "game/common/game_code.h"

// 1 while the caller lies strictly inside the band, else 0.
GAME_SCRIPT(scr_isonscreen) {
    const ScriptValue half_w = sprite_width(self) / 2;
    const ScriptValue half_h = sprite_height(self) / 2;
    const ScriptValue at_x = x(self);
    const ScriptValue at_y = y(self);
    const bool inside = at_x > global[var::xview] - half_w && at_x < global[var::xview] + 360 + half_w &&
                        at_y > global[var::yview] - half_h && at_y < global[var::yview] + 480 + half_h;
    return inside ? 1 : 0;
}

// 1 when the caller lies outside the band; the vertical tests use the width as well.
GAME_SCRIPT(scr_checkborders) {
    const ScriptValue half_w = sprite_width(self) / 2;
    const ScriptValue at_x = x(self);
    const ScriptValue at_y = y(self);
    const bool outside = at_x < global[var::xview] - half_w || at_x > global[var::xview] + 360 + half_w ||
                         at_y < global[var::yview] - half_w || at_y > global[var::yview] + 480 + half_w;
    return outside ? 1 : 0;
}
