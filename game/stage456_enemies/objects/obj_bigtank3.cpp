// The heavy tank of stages 5 and 6 with the fan of three or five fast bullets.

#include "game/stage456_enemies/heavy_tank.h"

namespace {

constexpr double kAt[] = {15, 20, 25, 30, 35, 40};
constexpr double kTurns1[] = {0, -1, 1}, kTurns2[] = {0, -2, 2}, kTurns3[] = {0, -1, 1, -3, 3};
constexpr heavy_tank::Design kDesign{.shots = 6,
                                     .cycle = 75,
                                     .at = kAt,
                                     .bullet = obj_bullet3,
                                     .levels = {{5, kTurns1}, {5, kTurns2}, {5, kTurns3}},
                                     .sound = snd_en_shot2};

}  // namespace

GAME_EVENT(obj_bigtank3, Create, 0) {
    heavy_tank::create(self, kDesign);
}

// Intended: the logic runs in a with over every obj_bigtank3, so each live tank runs it once for
// every live obj_bigtank3 (itself included) per step, and fires that many times faster.
GAME_EVENT(obj_bigtank3, Step, 0) {
    WITH(obj_bigtank3) heavy_tank::run(self, kDesign);
}

GAME_EVENT(obj_bigtank3, Other, 25) {
    heavy_tank::die(self);
}
