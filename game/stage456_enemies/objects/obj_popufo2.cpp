// A stage-4 saucer: six rings of eight bullets every fifth counted step, all turned by the aim of
// its first ring, the same at every threat level.

#include "game/stage456_enemies/saucer.h"

namespace {

// The sixth bullet leaves at +215, not +225: the uneven ring is intended (35 degrees between the
// fifth and sixth bullets, 55 between the sixth and seventh).
constexpr double kRing[] = {0, 45, 90, 135, 180, 215, 270, 315};
constexpr saucer::Group kRings[] = {{obj_bullet2, 4, kRing}};

void ring(Inst self) {
    saucer::lock_aim(self);
    saucer::fire(self, kRings, {.aim = var::made});
}

}  // namespace

GAME_EVENT(obj_popufo2, Create, 0) {
    saucer::create(self, 40, 2.5);
    for (const int32_t v : {var::lock, var::made, var::shot_timer, var::movement, var::thr_timer})
        self[v] = 0;
    self[var::num_of_shots] = 6;
    self[var::mode] = 1;
}

GAME_EVENT(obj_popufo2, Step, 0) {
    saucer::small_step(self, ring);
}

GAME_EVENT(obj_popufo2, Other, 25) {
    saucer::small_air_death(self, obj_popufofried);
}
