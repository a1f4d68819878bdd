// A small saucer of stages 4 and 6: two single aimed bullets, faster at the higher threat levels.

#include "game/stage456_enemies/saucer.h"

namespace {

void single(Inst self) {
    script(pvl_Script_scr_basicshot, x(self), y(self), obj_bullet1, 2 + global[var::threatlevel],
           self[var::aim]);
}

}  // namespace

GAME_EVENT(obj_popufo5, Create, 0) {
    saucer::create(self, 10, 3);
    self[var::mode] = 1;
    self[var::num_of_shots] = 2;
    for (const int32_t v : {var::shot_timer, var::movement, var::thr_timer}) self[v] = 0;
}

GAME_EVENT(obj_popufo5, Step, 0) {
    saucer::small_step(self, single);
}

GAME_EVENT(obj_popufo5, Other, 25) {
    saucer::small_air_death(self, obj_popufofried);
}
