// A small saucer of stage 4: two volleys of one to three bullets close together, each aimed anew.

#include "game/stage456_enemies/saucer.h"

namespace {

// The level 2 pair has no middle bullet: with an aim of 270 it leaves at 269 and 271, either side
// of the target.
constexpr double kPopufo4Turns1[] = {0}, kPopufo4Turns2[] = {-1, 1}, kPopufo4Turns3[] = {-2, 0, 2};
constexpr saucer::Group kVolley1[] = {{obj_bullet3, 4, kPopufo4Turns1}};
constexpr saucer::Group kVolley2[] = {{obj_bullet3, 4, kPopufo4Turns2}};
constexpr saucer::Group kVolley3[] = {{obj_bullet3, 4, kPopufo4Turns3}};

// Reads `aim` afresh at each volley with no `lock_aim`, so the second can take another direction
// than the first. That is why Create sets neither `lock` nor `made`.
void aimed(Inst self) {
    if (global[var::threatlevel] == 1) saucer::fire(self, kVolley1, volley::aim);
    if (global[var::threatlevel] == 2) saucer::fire(self, kVolley2, volley::aim);
    if (global[var::threatlevel] == 3) saucer::fire(self, kVolley3, volley::aim);
}

}  // namespace

GAME_EVENT(obj_popufo4, Create, 0) {
    saucer::create(self, 10, 3);
    self[var::mode] = 1;
    self[var::num_of_shots] = 2;
    for (const int32_t v : {var::shot_timer, var::movement, var::thr_timer}) self[v] = 0;
}

GAME_EVENT(obj_popufo4, Step, 0) {
    saucer::small_step(self, aimed);
}

GAME_EVENT(obj_popufo4, Other, 25) {
    saucer::small_air_death(self, obj_popufofried);
}
