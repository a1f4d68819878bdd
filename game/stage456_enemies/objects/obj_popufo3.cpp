// A small saucer of stages 4 and 6: three fans of fast bullets, all along the aim of its first.

#include "game/stage456_enemies/saucer.h"

namespace {

constexpr double kPopufo3Fan1[] = {0, 33, -33}, kPopufo3Fan2[] = {0, 22, -22},
                 kPopufo3Fan3[] = {0, 22, -22, 45, -45};
constexpr saucer::Group kFans1[] = {{obj_bullet3, 5, kPopufo3Fan1}};
constexpr saucer::Group kFans2[] = {{obj_bullet3, 5, kPopufo3Fan2}};
constexpr saucer::Group kFans3[] = {{obj_bullet3, 5, kPopufo3Fan3}};

// `lock_aim` has to come before the fans, which take their direction from `made` and not from the
// current aim. With 270 locked at level 1, the bullets leave at 270, 303 and 237. At a threat
// level outside 1 to 3 no bullet is fired.
void aimed_fan(Inst self) {
    saucer::lock_aim(self);
    constexpr volley::Point kMade{.aim = var::made};
    if (global[var::threatlevel] == 1) saucer::fire(self, kFans1, kMade);
    if (global[var::threatlevel] == 2) saucer::fire(self, kFans2, kMade);
    if (global[var::threatlevel] == 3) saucer::fire(self, kFans3, kMade);
}

}  // namespace

GAME_EVENT(obj_popufo3, Create, 0) {
    saucer::create(self, 10, 2.5);
    self[var::mode] = 1;
    self[var::num_of_shots] = 3;
    // `lock` and `made` are cleared along with the timers because `aimed_fan` locks its aim
    // through them.
    for (const int32_t v : {var::shot_timer, var::movement, var::thr_timer, var::lock, var::made})
        self[v] = 0;
}

GAME_EVENT(obj_popufo3, Step, 0) {
    saucer::small_step(self, aimed_fan);
}

GAME_EVENT(obj_popufo3, Other, 25) {
    saucer::small_air_death(self, obj_popufofried);
}
