// The small saucer (no stage creates it): eight fans of four bullets at fixed angles about its own
// heading, then a dive out of the view.

#include "game/stage456_enemies/saucer.h"

namespace {

using volley::heading;

constexpr saucer::Steering kDrift{builtin_var::x, {-0.5, 0.5, -1, 1}};

constexpr volley::Shot kFan[] = {
    {.object = obj_bullet1, .speed = 5, .turn = -45, .from = {.dx = -3}, .plus = heading},
    {.object = obj_bullet4, .speed = 5, .turn = 0, .from = {.dx = -3}, .plus = heading},
    {.object = obj_bullet4, .speed = 5, .turn = 0, .from = {.dx = 3}, .plus = heading},
    {.object = obj_bullet1, .speed = 5, .turn = 45, .from = {.dx = 3}, .plus = heading}};

}  // namespace

GAME_EVENT(obj_smallufo, Create, 0) {
    saucer::create(self, 65, 2.5);
    self[var::shot_timer] = 0;
    self[var::num_of_shots] = 8;
    self[var::mode] = 1;
    self[var::movement] = 0;
    self[var::thr_timer] = 0;
}

GAME_EVENT(obj_smallufo, Step, 0) {
    saucer::head_and_puff(self);
    saucer::leave_below(self);
    saucer::steer(self, kDrift);
    const int mode = saucer::mode(self);
    if (mode == 1) {
        saucer::count_step(self, sprite_width(self));
        if (self[var::shot_timer] >= 5) {
            volley::fire(self, kFan);
            saucer::close_volley(self);
        }
        saucer::end_run_when_spent(self);
    } else if (mode == 2) {
        vspeed(self) += 0.03;
    }
}

GAME_EVENT(obj_smallufo, Other, 25) {
    saucer::small_air_death(self, obj_smallufofried);
}
