#pragma once
// What the renderers share with the screen-filter scripts.

#include <cmath>

#include "game/common/game_code.h"

namespace game {

// The alpha scr_brightness gives the darkening layer for the brightness setting.
inline double brightness_layer_alpha() {
    return 1.0 - std::fmin(0.9, global[var::brightness].real() / 100.0);
}

// Whether slot 7 holds the darkening layer as scr_brightness last left it for this setting.
inline bool brightness_layer_current(code::Inst self) {
    const ScriptValue brightness = global[var::brightness];
    const bool hidden = is_number(brightness) && brightness == 100;
    return background_index(self)[7] == bkg_black && background_visible(self)[7] == (hidden ? 0.0 : 1.0) &&
           background_alpha(self)[7] == brightness_layer_alpha();
}

}  // namespace game
