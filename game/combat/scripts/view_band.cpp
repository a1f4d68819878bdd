// Where an instance stands against the band around the view: the view itself and half a view
// more to the right and below.

#include "game/combat/view_band.h"

#include "game/common/game_code.h"

GAME_SCRIPT_ENTRY(scr_isonscreen)

// 1 when the caller lies outside the band; the vertical tests use the width as well.
GAME_SCRIPT(scr_checkborders) {
    const double half_w = sprite_width(self).real() / 2;
    const double at_x = x(self).real();
    const double at_y = y(self).real();
    const double view_x = global[var::xview].real();
    if (ScriptValue(at_x) < view_x - half_w || ScriptValue(at_x) > view_x + 360 + half_w) return 1;
    const double view_y = global[var::yview].real();
    return ScriptValue(at_y) < view_y - half_w || ScriptValue(at_y) > view_y + 480 + half_w ? 1 : 0;
}
