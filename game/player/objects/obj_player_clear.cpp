// The ship flying out at a stage clear: its creator gives it the ship's sprite, frame and angle.

#include <cmath>

#include "game/common/game_code.h"

GAME_EVENT(obj_player_clear, Step, 0) {
    mp_linear_step(global[var::xview] + 120, global[var::yview] + 280, 1, 0);
    const double off = 2 - image_index(self).real();
    if (std::abs(off) <= 0.2)
        image_index(self) = 2;
    else
        image_index(self) += off > 0 ? 0.2 : -0.2;
}
