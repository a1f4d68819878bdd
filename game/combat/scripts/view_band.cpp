// Where an instance stands against the band around the view: the view itself and half a view
// more to the right and below.

#include "game/common/game_code.h"

// 1 while the caller lies strictly inside the band, else 0.
GAME_SCRIPT(scr_isonscreen) {
    const ScriptValue half_w = self[builtin_var::sprite_width] / 2;
    const ScriptValue half_h = self[builtin_var::sprite_height] / 2;
    const ScriptValue x = self[builtin_var::x];
    const ScriptValue y = self[builtin_var::y];
    const bool inside = x > global[var::xview] - half_w && x < global[var::xview] + 360 + half_w &&
                        y > global[var::yview] - half_h && y < global[var::yview] + 480 + half_h;
    return inside ? 1 : 0;
}

// 1 when the caller lies outside the band; the vertical tests use the width as well.
GAME_SCRIPT(scr_checkborders) {
    const ScriptValue half_w = self[builtin_var::sprite_width] / 2;
    const ScriptValue x = self[builtin_var::x];
    const ScriptValue y = self[builtin_var::y];
    const bool outside = x < global[var::xview] - half_w || x > global[var::xview] + 360 + half_w ||
                         y < global[var::yview] - half_w || y > global[var::yview] + 480 + half_w;
    return outside ? 1 : 0;
}
