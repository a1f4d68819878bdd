// The flying tank's turret: carried by its tank, it turns its barrel to the player once inside the
// top of the view and fires four five-shot spreads, then rests low in the view until it leaves.
// It has no parent: nothing hits it.

#include "game/stage3_enemies/regular.h"

namespace {

using volley::aim;
using volley::Shot;

// Centre, inner pair, outer pair; the speeds by threat level.
constexpr double kHoverturretSpeeds[3][3] = {{3, 2, 1}, {4, 3, 2}, {5, 4, 3}};

void spread(Inst self) {
    const int row = regular::threat_row();
    if (row < 0) return;
    const double* speed = kHoverturretSpeeds[row];
    const Shot shots[] = {{.object = obj_bullet3, .speed = speed[0], .turn = 0, .from = aim},
                          {.object = obj_bullet1, .speed = speed[1], .turn = -22, .from = aim},
                          {.object = obj_bullet1, .speed = speed[1], .turn = 22, .from = aim},
                          {.object = obj_bullet1, .speed = speed[2], .turn = -44, .from = aim},
                          {.object = obj_bullet1, .speed = speed[2], .turn = 44, .from = aim}};
    regular::fire_from_muzzle(self, shots);
}

}  // namespace

GAME_EVENT(obj_hoverturret, Create, 0) {
    self[var::enemyHP] = 9999;
    direction(self) = 270;
    self[var::mode] = 0;
    self[var::timer] = 0;
    self[var::aim] = 270;
    self[var::tar] = 0;
    speed(self) = 0;
    self[var::num_of_shots] = 4;
}

GAME_EVENT(obj_hoverturret, Step, 0) {
    image_angle(self) = direction(self);
    regular::muzzle(self);
    if (!regular::turret_awake(self)) return;
    regular::track(self);
    self[var::timer] += 1;
    const ScriptValue clock = self[var::timer];
    if ((clock == 20 || clock == 25 || clock == 30 || clock == 35) && regular::target_clear(self) &&
        self[var::num_of_shots] > 0) {
        spread(self);
        volley::shot_sound(snd_en_shot1);
        self[var::num_of_shots] -= 1;
    }
    if (self[var::timer] == 50) self[var::timer] = 0;
    regular::turret_low(self);
}

GAME_EVENT(obj_hoverturret, Other, 25) {
    regular::turret_down(self, 0);
}
