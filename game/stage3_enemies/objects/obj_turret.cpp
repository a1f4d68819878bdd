// The ground turret: placed and asleep until the view nears it; inside the top of the view its
// barrel follows the player and fires one aimed pair, low in the view it rests until it leaves.

#include "game/stage3_enemies/regular.h"

namespace {

using volley::aim;
using volley::Shot;

// Two obj_bullet4 along aim, the faster first; the speeds by threat level.
constexpr double kTurretSpeeds[3][2] = {{2, 1}, {3, 2}, {4, 3}};

void pair(Inst self) {
    const int row = regular::threat_row();
    if (row < 0) return;
    const Shot shots[] = {{.object = obj_bullet4, .speed = kTurretSpeeds[row][0], .from = aim},
                          {.object = obj_bullet4, .speed = kTurretSpeeds[row][1], .from = aim}};
    regular::fire_from_muzzle(self, shots);
}

}  // namespace

GAME_EVENT(obj_turret, Create, 0) {
    self[var::enemyHP] = 25;
    direction(self) = 270;
    for (const int32_t v : {var::mode, var::timer, var::tar, var::hardmode}) self[v] = 0;
    self[var::aim] = 270;
    speed(self) = 0;
    self[var::atk_angle] = 0;
    self[var::reverse] = choose(0, 1);
    self[var::hover] = 0;
    self[var::num_of_shots] = 1;
    image_index(self) = 0;
    image_speed(self) = 0.125;
    image_xscale(self) = 1.1;
    image_yscale(self) = 1.1;
    event_inherited();
}

GAME_EVENT(obj_turret, Step, 0) {
    image_angle(self) = direction(self);
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    x(self) += self[var::hover];
    regular::muzzle(self);
    if (!regular::turret_awake(self)) return;
    regular::track(self);
    self[var::timer] += 1;
    const ScriptValue clock = self[var::timer];
    if (clock == 20 || clock == 40 || clock == 50) {
        if (regular::target_clear(self) && self[var::num_of_shots] > 0) {
            pair(self);
            volley::shot_sound(snd_en_shot1);
            self[var::num_of_shots] -= 1;
        }
        if (self[var::timer] == 50) self[var::timer] = 0;
    }
    regular::turret_low(self);
}

GAME_EVENT(obj_turret, Other, 25) {
    regular::turret_down(self, 8);
}
