// Where an instance stands against the band around the view: the view itself and half a view
// more to the right and below.

#include "game/common/game_code.h"

// 1 while the caller lies strictly inside the band, else 0.
GAME_SCRIPT(scr_isonscreen) {
    const ScriptValue half_w = sprite_width(self) / 2;
    const ScriptValue half_h = sprite_height(self) / 2;
    const ScriptValue at_x = x(self);
    const ScriptValue at_y = y(self);
    // Each view coordinate read once, where the test first reads it.
    const ScriptValue view_x = global[var::xview];
    if (!(at_x > view_x - half_w && at_x < view_x + 360 + half_w)) return 0;
    const ScriptValue view_y = global[var::yview];
    return at_y > view_y - half_h && at_y < view_y + 480 + half_h ? 1 : 0;
}

// 1 when the caller lies outside the band; the vertical tests use the width as well.
GAME_SCRIPT(scr_checkborders) {
    const ScriptValue half_w = sprite_width(self) / 2;
    const ScriptValue at_x = x(self);
    const ScriptValue at_y = y(self);
    const ScriptValue view_x = global[var::xview];
    if (at_x < view_x - half_w || at_x > view_x + 360 + half_w) return 1;
    const ScriptValue view_y = global[var::yview];
    return at_y < view_y - half_w || at_y > view_y + 480 + half_w ? 1 : 0;
}
