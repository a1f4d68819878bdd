// The ship's collision body and the point the enemies aim at. It outlives the ship: while no ship
// exists it waits hidden at the in-game controller.

#include <cmath>

#include "game/common/game_code.h"

static_assert(obj_en_parent == 0 && obj_bullettarget == 172);

namespace {

// The hitbox colours of the options: white, red, green, blue, yellow, magenta (0xBBGGRR).
constexpr double kColours[6] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};

bool hurtable(Inst self) {
    return self[var::invincible] <= 0.5 && instance_exists(obj_player);
}

}  // namespace

GAME_EVENT(obj_hitbox, Create, 0) {
    self[var::invincible] = 180;
}

GAME_EVENT(obj_hitbox, Step, 2) {
    const bool ship = instance_exists(obj_player);
    visible(self) = ship ? ScriptValue(global[var::hitbox_visible]) : ScriptValue(0);
    const int32_t anchor = ship ? int32_t(obj_player) : int32_t(obj_ctrl_game);
    if (instance_exists(anchor)) {
        x(self) = x(on(anchor));
        y(self) = y(on(anchor));
    }
    if (self[var::invincible] > 0) self[var::invincible] -= 1;
    if (self[builtin_var::lives] == 0) self[var::invincible] = -1000;
    // The ship blinks while it cannot be hurt.
    const ScriptValue invincible = self[var::invincible];
    WITH(obj_player) {
        if (invincible > 0)
            image_alpha(self) = call(builtin_fn::frac, invincible / 8) < 0.5 ? 0.4 : 1;
        else
            image_alpha(self) = 1;
    }
    const int colour = int(global[var::hitbox_color].real());
    image_blend(self) = kColours[colour < 0 ? 0 : colour > 5 ? 5 : colour];
}

// Enemy bullets.
GAME_EVENT(obj_hitbox, Collision, 172) {
    if (hurtable(self)) script(pvl_Script_playerhit_scr);
}

// Enemy bodies that hurt by touch.
GAME_EVENT(obj_hitbox, Collision, 0) {
    if (hurtable(self) && std::trunc(other[var::can_collide].real()) >= 1) script(pvl_Script_playerhit_scr);
}
