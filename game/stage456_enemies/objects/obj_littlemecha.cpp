// The little mecha of stages 5 and 6: four volleys along the aim of its first, three fast bullets
// close together and a slow pair that opens 12 degrees wider each time.

#include "game/stage456_enemies/saucer.h"

namespace {

using volley::atk_angle;

struct Speeds {
    double fast, slow;
};
constexpr Speeds kSpeeds[] = {{3, 1}, {4, 2}, {5, 4}};

void volley_of_level(Inst self) {
    saucer::lock_aim(self);
    for (int level = 1; level <= 3; ++level) {
        if (global[var::threatlevel] != level) continue;
        const Speeds& s = kSpeeds[level - 1];
        constexpr volley::Point kMade{.aim = var::made};
        const volley::Shot shots[] = {
            {.object = obj_bullet4, .speed = s.fast, .turn = 0, .from = kMade},
            {.object = obj_bullet4, .speed = s.fast, .turn = -0.5, .from = kMade},
            {.object = obj_bullet4, .speed = s.fast, .turn = 0.5, .from = kMade},
            {.object = obj_bullet2, .speed = s.slow, .from = kMade, .plus = atk_angle},
            {.object = obj_bullet2, .speed = s.slow, .from = kMade, .plus = -atk_angle}};
        volley::fire(self, shots);
    }
    self[var::atk_angle] += 12;
}

}  // namespace

GAME_EVENT(obj_littlemecha, Create, 0) {
    saucer::create(self, 70, 1.5);
    for (const int32_t v :
         {var::lock, var::made, var::shot_timer, var::atk_angle, var::movement, var::thr_timer})
        self[v] = 0;
    self[var::num_of_shots] = 4;
    self[var::mode] = 1;
}

GAME_EVENT(obj_littlemecha, Step, 0) {
    saucer::small_step(self, volley_of_level);
}

GAME_EVENT(obj_littlemecha, Other, 25) {
    saucer::small_air_death(self, obj_littlemechafried);
}
