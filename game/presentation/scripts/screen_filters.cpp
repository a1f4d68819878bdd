// The screen filter in room background slot 7: the brightness layer, or the legacy renderer's
// scanlines.

#include "game/presentation/scripts/screen_filters.h"

namespace {

constexpr int kFilterSlot = 7;

}  // namespace

// scr_brightness(): slot 7 becomes the black layer that dims the scenery.
GAME_SCRIPT(scr_brightness) {
    const ScriptValue brightness = global[var::brightness];
    background_visible(self)[kFilterSlot] = game::is_number(brightness) && brightness == 100 ? 0 : 1;
    background_index(self)[kFilterSlot] = bkg_black;
    background_alpha(self)[kFilterSlot] = game::brightness_layer_alpha();
    return 0;
}

// scr_scanline(mode): slot 7 becomes the tiled scanline pattern (1 rows, 2 columns), or is
// hidden; its opacity is the setting as a fraction.
GAME_SCRIPT(scr_scanline) {
    const ScriptValue mode = argument[0];
    if (mode < 0 || mode > 3) show_message("Error in scr_scanline: mode number not available");
    self[var::scanline_layer] = kFilterSlot;
    const int layer = int(self[var::scanline_layer].real());
    const int whole = int(std::trunc(game::real_of(mode)));
    if (whole == 1 || whole == 2) {
        background_index(self)[layer] = whole == 1 ? bkg_scanline1 : bkg_scanline2;
        self[builtin_var::background_foreground][layer] = 1;
    } else {
        background_index(self)[layer] = bkg_scanline1;
        background_visible(self)[layer] = 0;
        self[builtin_var::background_foreground][layer] = 0;
    }
    background_vspeed(self)[layer] = 0;
    background_hspeed(self)[layer] = 0;
    script(pvl_Script_scr_view_vars);
    self[builtin_var::background_x][layer] = global[var::xview];
    self[builtin_var::background_y][layer] = global[var::yview];
    background_alpha(self)[layer] = global[var::scanline_alpha] / 100.0;
    return 0;
}
